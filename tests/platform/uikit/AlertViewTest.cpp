/*
 * Covers alert views from construction through showing and tapping to dismissal, using a recording
 * delegate to see which callbacks arrive and in what order. Shown alerts sit in a list shared by
 * the process, which owns them until they are dismissed; the delegate is held only weakly. A tap
 * counts only on a visible alert with a valid button index, and reports the click before the
 * dismissal. Since the list is shared, each test that shows an alert also dismisses it.
 */
#include "ControlsRecorder.h"

#include "uikit/UIAlertView.h"

#include <gtest/gtest.h>

namespace {

// Reads the titles by message, as outside code would, and writes "nil" for a missing title so that
// a gap shows up in the comparison.
std::vector<std::string> titlesOf(const id& alert) {
  std::vector<std::string> out;
  const NSInteger n = send<NSInteger>(alert, "numberOfButtons"_sel);
  for (NSInteger i = 0; i < n; ++i) out.push_back(stringOf(send<id>(alert, "buttonTitleAtIndex:"_sel, i)).value_or("nil"));
  return out;
}

TEST(UIAlertViewTest, TheCancelButtonComesFirstAndTheOthersFollowInOrder) {
  struct Case {
    const char* name;
    std::optional<std::string> cancel;
    std::vector<std::string> others;
    std::vector<std::string> buttons;
    // The value is -1 when there is no cancel button; otherwise 0, since cancel takes the first
    // place.
    NSInteger cancelIndex;
  };
  const Case cases[] = {
      {"the restart question", "No", {"Yes"}, {"No", "Yes"}, 0},
      {"a single cancel button", "OK", {}, {"OK"}, 0},
      {"no cancel button: others from 0", std::nullopt, {"Sure!", "Later"}, {"Sure!", "Later"}, -1},
      {"no buttons at all", std::nullopt, {}, {}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto alert = UIAlertView::make("Title", "Message", nullptr, c.cancel, c.others);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(titlesOf(alert), c.buttons);
    EXPECT_EQ(send<NSInteger>(alert, "cancelButtonIndex"_sel), c.cancelIndex);
    // The button count is the first index out of range: for "No" and "Yes" that is 2, which must
    // give nil just as -1 does.
    EXPECT_EQ(send<id>(alert, "buttonTitleAtIndex:"_sel, static_cast<NSInteger>(c.buttons.size())), nullptr);
    EXPECT_EQ(send<id>(alert, "buttonTitleAtIndex:"_sel, -1L), nullptr);
  }
}

TEST(UIAlertViewTest, TitleMessageAndTagAnswerAsMessages) {
  auto alert = UIAlertView::make("Known Issues", std::nullopt, nullptr, "Sure!");
  EXPECT_EQ(stringOf(send<id>(alert, "title"_sel)), "Known Issues");
  EXPECT_EQ(send<id>(alert, "message"_sel), nullptr);
  EXPECT_EQ(send<NSInteger>(alert, "tag"_sel), 0);
  send(alert, "setTag:"_sel, 2000L);
  EXPECT_EQ(send<NSInteger>(alert, "tag"_sel), 2000);
  EXPECT_EQ(alert->summary(), "alert title=\"Known Issues\" message=nil buttons=[\"Sure!\"] tag=2000");
}

TEST(UIAlertViewTest, ShownAlertsAreListedInShowOrderAndKeptUntilDismissed) {
  // Holds only if earlier tests left no alert on the shared list.
  EXPECT_EQ(UIAlertView::topAlert(), nullptr);
  // Weak pointers watch the alerts without owning them, so expiry shows when the list has let go.
  std::weak_ptr<UIAlertView> first, second;
  {
    auto a = UIAlertView::make("First", "", nullptr, "OK");
    auto b = UIAlertView::make("Second", "", nullptr, "OK");
    first = a;
    second = b;
    send(a, "show"_sel);
    send(b, "show"_sel);
    send(a, "show"_sel);  // already shown: stays where it is
  }
  // Whoever showed them has let go; the list keeps them.
  auto list = UIAlertView::visibleAlerts();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], first.lock());
  EXPECT_EQ(UIAlertView::topAlert(), second.lock());
  EXPECT_TRUE(send<bool>(list[1], "isVisible"_sel));
  // This snapshot owns both alerts. Were it kept, second.expired() below would be false even after
  // a correct dismissal.
  list.clear();

  // The pointer made by lock() keeps the alert alive until the whole statement ends, so the
  // message can finish although the list drops its reference during it.
  send(second.lock(), "dismissWithClickedButtonIndex:animated:"_sel, 0L, true);
  EXPECT_TRUE(second.expired());
  EXPECT_EQ(UIAlertView::topAlert(), first.lock());
  EXPECT_TRUE(first.lock()->tapButtonAtIndex(0));
  EXPECT_TRUE(first.expired());
  EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
}

TEST(UIAlertViewTest, ATapTellsTheDelegateOfTheClickAndThenOfTheDismissal) {
  auto delegate = ControlsRecorder::make();
  NSInteger tagSeen = -1;
  // Asks the sender for its tag from inside the callback, the way a delegate tells several alerts
  // apart.
  delegate->onClicked = [&](const id& alert) { tagSeen = send<NSInteger>(alert, "tag"_sel); };
  auto alert = UIAlertView::make("Respring?", "Are you sure you want to respring?", delegate, "No", {"Yes"});
  alert->setTag(2000);

  EXPECT_FALSE(alert->tapButtonAtIndex(1));  // not shown yet
  alert->show();
  EXPECT_FALSE(alert->tapButtonAtIndex(2));  // no such button
  EXPECT_FALSE(alert->tapButtonAtIndex(-1));
  EXPECT_TRUE(delegate->log.empty());

  // A single tap produces both callbacks, with the same index in each.
  EXPECT_TRUE(alert->tapButtonAtIndex(1));
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"clicked 1", "didDismiss 1"}));
  EXPECT_EQ(delegate->senders[0], alert);
  EXPECT_EQ(tagSeen, 2000);
  EXPECT_FALSE(alert->isVisible());
  EXPECT_FALSE(alert->tapButtonAtIndex(0));  // gone: a second tap reaches nothing
  EXPECT_EQ(delegate->log.size(), 2u);
}

TEST(UIAlertViewTest, DismissalsHappenOnceWhoeverAsksForThem) {
  auto delegate = ControlsRecorder::make();
  auto alert = UIAlertView::make("Title", "Message", delegate, "Cancel", {"A", "B"});

  // Dismissed from code: no click, one dismissal, any index.
  alert->show();
  // The index is passed on to the delegate unchecked, even -1. The call after it finds the alert
  // already gone and logs nothing.
  alert->dismissWithClickedButtonIndex(-1, false);
  alert->dismissWithClickedButtonIndex(2, false);
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"didDismiss -1"}));

  // A delegate that dismisses from its click handler: the tap's own dismissal finds it gone.
  delegate->log.clear();
  delegate->onClicked = [](const id& a) { send(a, "dismissWithClickedButtonIndex:animated:"_sel, 0L, false); };
  alert->show();  // an alert may be shown again once dismissed
  // The tap on 2 logs the click, whose handler dismisses with 0 at once. The tap's own dismissal
  // with 2 then has no effect, yet the tap still returns true because the button was hit.
  EXPECT_TRUE(alert->tapButtonAtIndex(2));
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"clicked 2", "didDismiss 0"}));
  EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
}

TEST(UIAlertViewTest, ADelegateIsOptionalAndNotKeptAlive) {
  // "No mail accounts are set up." has no delegate; a delegate without the methods is the same.
  auto plain = UIAlertView::make("No mail accounts are set up.", "Use the Mail settings to add a new account.", nullptr, "OK");
  plain->show();
  EXPECT_TRUE(plain->tapButtonAtIndex(0));

  auto delegate = ControlsRecorder::make();
  auto alert = UIAlertView::make("Title", "", delegate, "OK");
  std::weak_ptr<ControlsRecorder> weak = delegate;
  delegate.reset();
  // Proves the alert took no ownership: the local pointer was the last one.
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(send<id>(alert, "delegate"_sel), nullptr);
  alert->show();
  // With the delegate gone the tap still succeeds and dismisses the alert; only the callbacks fall
  // away.
  EXPECT_TRUE(alert->tapButtonAtIndex(0));
  EXPECT_FALSE(alert->isVisible());
}

}  // namespace
