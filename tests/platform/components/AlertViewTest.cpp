/*
 * Drives an alert view through its whole life: built by make, shown with a completion, tapped or
 * dismissed, then run on virtual time until it has closed. The fixture sets the clock before a
 * test makes its alert, and recorder() appends what the completion receives to a list that the
 * tests read after running the main loop. Closing is asynchronous, so a test must run the loop
 * before it expects a record. Many calls go through send with a selector while others call the C++
 * method directly, which exercises both ways into the same object. The remaining tests check
 * theme, layout and text dumps without closing anything.
 */
#include "components/ThemedAlertView.h"

#include "uikit/UITouch.h"
#include "uikit/UIWindow.h"
#include "uikit/ViewDescription.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Closed {
  // One entry per completion call, so the vector's size tells how often completions ran and its
  // order tells in which sequence.
  id alert;
  NSInteger index;
  bool onMainThread;
};

struct AlertFixture : ::testing::Test {
  void SetUp() override { clock = useVirtualClock(0); }
  // The completion captures the fixture itself, so it may only run while the test is still alive.
  // The thread is noted inside the callback, because afterwards it could no longer be told.
  ThemedAlertView::Completion recorder() {
    return [this](id alert, NSInteger index) { closed.push_back({alert, index, isMainThread()}); };
  }
  void run(NSTimeInterval seconds) { NSRunLoop::mainRunLoop().runFor(seconds); }
  std::shared_ptr<ThemedAlertView> infoAlert() {
    return ThemedAlertView::make(std::string("Some App"), "Loading...", std::string("Dismiss"), {"App page", "Cancel"});
  }
  std::shared_ptr<VirtualClock> clock;
  std::vector<Closed> closed;
};

TEST_F(AlertFixture, CancelIsIndexZeroAndTheOthersFollowInOrder) {
  auto alert = infoAlert();
  EXPECT_EQ(send<NSInteger>(alert, "numberOfButtons"_sel), 3);
  EXPECT_EQ(alert->cancelButtonIndex(), 0);
  EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
  EXPECT_EQ(stringOf(send<id>(alert, "buttonTitleAtIndex:"_sel, 0L)), "Dismiss");
  EXPECT_EQ(alert->buttonTitleAtIndex(1), "App page");
  EXPECT_EQ(alert->buttonTitleAtIndex(2), "Cancel");
  // An index one past the last button gives no title at all, which differs from a button whose
  // title is empty.
  EXPECT_EQ(alert->buttonTitleAtIndex(3), std::nullopt);

  auto noCancel = ThemedAlertView::make(std::nullopt, "m", std::nullopt, {"A", "B"});
  // Without a cancel button the index is -1 and the other buttons start at 0 instead of 1. A and B
  // therefore take 0 and 1, and the added C answers its own new index, 2.
  EXPECT_EQ(noCancel->cancelButtonIndex(), -1);
  EXPECT_EQ(noCancel->buttonTitleAtIndex(0), "A");
  EXPECT_EQ(noCancel->addButtonWithTitle("C"), 2);
  EXPECT_TRUE(noCancel->titleLabel()->isHidden());
}

TEST_F(AlertFixture, CompletionRunsOnceOnTheMainThreadAfterTheCloseAnimation) {
  auto alert = infoAlert();
  send(alert, "showWithCompletion:"_sel, recorder());
  EXPECT_TRUE(alert->isVisible());
  ASSERT_EQ(ThemedAlertView::visibleAlerts().size(), 1u);
  EXPECT_EQ(ThemedAlertView::topAlert(), alert);

  // Index 2 is the button titled "Cancel", yet it is an ordinary one here: the cancel button is
  // "Dismiss" at 0.
  EXPECT_TRUE(send<bool>(alert, "tapButtonAtIndex:"_sel, 2L));
  EXPECT_EQ(alert->state(), ThemedAlertView::State::Closing);
  EXPECT_TRUE(ThemedAlertView::visibleAlerts().empty());  // closing alerts take no more taps
  EXPECT_FALSE(alert->tapButtonAtIndex(0));
  alert->dismissWithClickedButtonIndex(1, true);  // too late: the alert closes once
  // Stops 0.01 s short of the close duration, where nothing may have been reported. The next 0.02
  // s carry the clock 0.01 s past the end, so the completion is pinned to the end of the animation
  // from both sides.
  run(ThemedAlertView::kCloseDuration - 0.01);
  EXPECT_TRUE(closed.empty());
  run(0.02);
  ASSERT_EQ(closed.size(), 1u);
  // The index is that of the first tap. Neither the refused tap on 0 nor the late dismissal with 1
  // replaced it.
  EXPECT_EQ(closed[0].index, 2);
  EXPECT_EQ(closed[0].alert, alert);
  EXPECT_TRUE(closed[0].onMainThread);
  EXPECT_EQ(alert->state(), ThemedAlertView::State::Closed);
  // Five more seconds would bring out a second completion, had the late dismissal queued one.
  run(5);
  EXPECT_EQ(closed.size(), 1u);
}

TEST_F(AlertFixture, DismissalWithMinusOne) {
  auto alert = infoAlert();
  alert->showWithCompletion(recorder());
  send(alert, "dismissWithClickedButtonIndex:animated:"_sel, -1L, true);
  run(1);
  ASSERT_EQ(closed.size(), 1u);
  // No button has the index -1. It reaches the completion unchanged, so a receiver must not use it
  // to look up a button without checking.
  EXPECT_EQ(closed[0].index, -1);

  // Without animation the completion still comes from the main queue, not from inside the call.
  auto plain = infoAlert();
  plain->showWithCompletion(recorder());
  plain->dismissWithClickedButtonIndex(0, false);
  // The one record is still that of the first alert. It shows that the call returned before its
  // own completion ran, so callers may finish their work after dismissing.
  EXPECT_EQ(closed.size(), 1u);
  NSRunLoop::mainRunLoop().runUntilIdle();
  ASSERT_EQ(closed.size(), 2u);
  EXPECT_EQ(closed[1].index, 0);
}

TEST_F(AlertFixture, MessageChangesWhileShown) {
  auto alert = infoAlert();
  alert->show();
  // Taken while the message is the single line "Loading...", as the base for the height check
  // below.
  const float before = alert->bounds().size.height;
  send(alert, "setMessage:"_sel, id(NSStr("Status: Downloading...\nSize: 1.00 MB/2.00 MB\nTime: 00:00:10")));
  EXPECT_EQ(alert->messageLabel()->textOrEmpty(), "Status: Downloading...\nSize: 1.00 MB/2.00 MB\nTime: 00:00:10");
  EXPECT_EQ(stringOf(send<id>(alert, "message"_sel)), alert->message());
  // The message went from one line to three, so the panel has to grow by exactly two line heights
  // while it stays on screen.
  EXPECT_FLOAT_EQ(alert->bounds().size.height, before + 2 * AlertTheme::messageFont()->lineHeight());
}

TEST_F(AlertFixture, ThemeStartsFromTheAlertViewsOwnLook) {
  auto theme = AlertTheme::make();
  // One row per theme colour. The name goes into the failure trace, since the colours are compared
  // in one shared loop.
  struct Field {
    const char* name;
    UIColorRef actual;
    UIColorRef expected;
  };
  const Field fields[] = {
      {"background", theme->backgroundColor(), UIColor::colorWithWhite(0.9f, 1)},
      {"separator", theme->separatorColor(), UIColor::colorWithWhite(0, 0.15f)},
      {"title", theme->titleColor(), UIColor::darkTextColor()},
      {"message", theme->messageColor(), UIColor::darkTextColor()},
      {"button", theme->buttonTitleColor(), UIColor::colorWithHue(0.608f, 0.92f, 0.97f, 1)},
      {"disabled button", theme->disabledButtonTitleColor(), UIColor::grayColor()},
      {"text field", theme->textFieldTextColor(), UIColor::darkTextColor()},
  };
  for (const auto& f : fields) {
    SCOPED_TRACE(f.name);
    // Has to be fatal: the next line dereferences the colour.
    ASSERT_NE(f.actual, nullptr);
    EXPECT_TRUE(f.actual->isEqual(*f.expected)) << f.actual->describe();
  }
  // A new alert wears that look.
  auto alert = infoAlert();
  EXPECT_TRUE(alert->backgroundColor()->isEqual(*UIColor::colorWithWhite(0.9f, 1)));
  EXPECT_TRUE(alert->titleLabel()->textColor()->isEqual(*UIColor::darkTextColor()));
  EXPECT_TRUE(alert->buttonAtIndex(1)->currentTitleColor()->isEqual(*UIColor::colorWithHue(0.608f, 0.92f, 0.97f, 1)));
  // The separator colour is nearly transparent black, 0.15 alpha, so the test compares it with its
  // alpha and not as a plain grey.
  EXPECT_TRUE(alert->separators()[0]->backgroundColor()->isEqual(*UIColor::colorWithWhite(0, 0.15f)));
  EXPECT_EQ(alert->layer()->cornerRadius(), 8);
  EXPECT_EQ(alert->layer()->shadowOpacity(), 0.5f);
  EXPECT_EQ(alert->layer()->shadowRadius(), 20);
  EXPECT_EQ(alert->layer()->shadowOffset(), CGSizeZero);
}

TEST_F(AlertFixture, AppliedThemeIsACopy) {
  auto alert = infoAlert();
  // The theme handed out starts with the alert's current values but is a separate object. Changing
  // it has no effect until it is applied.
  auto dark = send<std::shared_ptr<AlertTheme>>(alert, "theme"_sel);
  ASSERT_NE(dark, nullptr);
  send(dark, "setBackgroundColor:"_sel, id(UIColor::colorWithWhite(0, 0.65f)));
  dark->setTitleColor(UIColor::lightTextColor());
  dark->setDisabledButtonTitleColor(UIColor::colorWithWhite(1, 0.5f));
  EXPECT_TRUE(alert->backgroundColor()->isEqual(*UIColor::colorWithWhite(0.9f, 1)));  // nothing applied yet
  send(alert, "applyTheme:animated:"_sel, id(dark), false);
  EXPECT_TRUE(alert->backgroundColor()->isEqual(*UIColor::colorWithWhite(0, 0.65f)));
  EXPECT_TRUE(alert->titleLabel()->textColor()->isEqual(*UIColor::lightTextColor()));
  // The disabled colour only shows on a disabled button, so one is disabled after the theme was
  // applied. This also shows that the alert kept the colour for later state changes.
  alert->setButtonEnabled(false, 2);
  EXPECT_TRUE(alert->buttonAtIndex(2)->currentTitleColor()->isEqual(*UIColor::colorWithWhite(1, 0.5f)));
  // Clearing the colour on the same object would empty the panel at once if the alert still
  // referred to it. It takes the second applyTheme call below to bring the null across.
  dark->setBackgroundColor(nullptr);  // later changes to the theme object do not reach the alert
  EXPECT_NE(alert->backgroundColor(), nullptr);
  // A theme without a background leaves the panel transparent.
  alert->applyTheme(dark);
  EXPECT_EQ(alert->backgroundColor(), nullptr);
}

TEST_F(AlertFixture, TwoButtonsSideBySideThreeStackedInIndexOrder) {
  auto two = ThemedAlertView::make(std::string("T"), "m", std::string("No"), {"Yes"});
  const CGRect no = two->buttonAtIndex(0)->frame();
  const CGRect yes = two->buttonAtIndex(1)->frame();
  // Equal y values put the two on one row. The cancel button is at the left edge and the other
  // starts at half the width, so they fill the row without a gap.
  EXPECT_EQ(no.origin.y, yes.origin.y);
  EXPECT_EQ(no.origin.x, 0);
  EXPECT_EQ(yes.origin.x, ThemedAlertView::kWidth / 2);
  EXPECT_EQ(no.size, CGSizeMake(ThemedAlertView::kWidth / 2, AlertTheme::kButtonHeight));

  auto three = infoAlert();
  for (NSInteger i = 0; i < 3; ++i) {
    const CGRect f = three->buttonAtIndex(i)->frame();
    EXPECT_EQ(f.origin.x, 0);
    EXPECT_EQ(f.size.width, ThemedAlertView::kWidth);
    if (i > 0) {
      // Each button starts exactly one button height below the one before it, so index order is
      // also the order from top to bottom.
      EXPECT_EQ(f.origin.y, three->buttonAtIndex(i - 1)->frame().origin.y + AlertTheme::kButtonHeight);
    }
  }
  // The last button ends flush with the bottom of the panel, so no padding follows the stack.
  EXPECT_EQ(CGRectGetMaxY(three->buttonAtIndex(2)->frame()), three->bounds().size.height);
}

TEST_F(AlertFixture, ContentViewSitsBelowTheMessage) {
  auto alert = infoAlert();
  auto content = UIView::make(CGRectMake(0, 0, 200, 150));
  send(alert, "setContentView:"_sel, id(content));
  EXPECT_EQ(content->superview(), alert);
  EXPECT_EQ(content->frame().size, CGSizeMake(200, 150));
  // The content keeps its own size and is centred, so equal margins remain on both sides. Its
  // original x of 0 is not used.
  EXPECT_EQ(content->frame().origin.x, (ThemedAlertView::kWidth - 200) / 2);
  EXPECT_GT(content->frame().origin.y, CGRectGetMaxY(alert->messageLabel()->frame()));
  EXPECT_LT(CGRectGetMaxY(content->frame()), alert->buttonAtIndex(0)->frame().origin.y);
}

TEST_F(AlertFixture, OnlyButtonsAndDismissalsCloseIt) {
  auto window = UIWindow::make();
  window->makeKeyAndVisible();
  auto alert = infoAlert();
  alert->showWithCompletion(recorder());
  ASSERT_NE(alert->backdrop(), nullptr);
  EXPECT_EQ(alert->backdrop()->superview(), window);
  // Half of a 320 by 568 point screen.
  EXPECT_EQ(alert->center(), CGPointMake(160, 284));  // centred on the screen
  simulateTap(alert->backdrop());  // a tap outside
  alert->setButtonEnabled(false, 1);
  EXPECT_FALSE(alert->tapButtonAtIndex(1));  // a disabled button
  // An index with no button is refused just like a disabled one: false, and the alert stays open.
  EXPECT_FALSE(alert->tapButtonAtIndex(7));
  run(1);
  EXPECT_TRUE(alert->isVisible());
  EXPECT_TRUE(closed.empty());
  // A weak reference, since a strong one would itself keep the backdrop alive and the expiry check
  // below could never hold.
  std::weak_ptr<AlertBackdropView> backdrop = alert->backdrop();
  // The alert still closes normally after all the refused taps, which shows that they left it in
  // its shown state.
  EXPECT_TRUE(alert->tapButtonAtIndex(0));
  run(1);
  EXPECT_TRUE(backdrop.expired());  // gone from the window
  EXPECT_EQ(alert->superview(), nullptr);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].index, 0);
}

TEST_F(AlertFixture, SummaryAndTreeForDumps) {
  auto alert = infoAlert();
  alert->show();
  EXPECT_EQ(alert->summary(),
            "alert title=\"Some App\" message=\"Loading...\" buttons=[\"Dismiss\",\"App page\",\"Cancel\"] state=shown");
  // Only fragments are looked up in the tree, so the test does not depend on exact frames or on
  // the order of subviews.
  const std::string tree = describeViewTree(alert);
  EXPECT_NE(tree.find("ThemedAlertView frame="), std::string::npos) << tree;
  EXPECT_NE(tree.find("text=\"Loading...\""), std::string::npos) << tree;
  EXPECT_NE(tree.find("AlertButton frame="), std::string::npos) << tree;
}

}  // namespace
