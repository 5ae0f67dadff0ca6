/*
 * Takes the root pane of the settings bundle through creation, showing, covering and popping, and
 * checks what the user would see of it: titles, tints, the stored master switch, the restart
 * question and the share sheet. SetUp gives the tests a fresh pane that is not yet shown, so a
 * test decides itself when the view loads. Work the pane puts off is brought on with settle and
 * runFor, and checks placed between these calls pin down when it happens. Commands go to a
 * recorder, so answering Yes restarts nothing.
 */
#include "BundleScreenFixture.h"
#include "BundleUI.h"
#include "ZentakSettingsController.h"

#include "services/SLComposeViewController.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UIImageView.h"
#include "uikit/UINavigationItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Commands = std::vector<std::string>;

class RootPaneTest : public BundleScreenFixture {
 protected:
  void SetUp() override {
    BundleScreenFixture::SetUp();
    pane_ = makePane<ZentakSettingsController>("ZentakSettingsController");
    // A fatal failure here makes googletest skip the test body, so the tests use pane_ without
    // checking it again.
    ASSERT_NE(pane_, nullptr);
  }

  std::string viewTint() { return described(pane_->view()->tintColor()); }
  // Finds the row by its identifier, so moving it in the list breaks nothing here. A missing row
  // gives "no row", which fails the comparison with readable text instead of dereferencing null.
  std::string killswitchOnTint() {
    const auto indexPath = pane_->indexPathForIdentifier("isEnabled");
    return indexPath ? described(pane_->switchAt(indexPath->section(), indexPath->row())->onTintColor()) : "no row";
  }
  static std::string accent() { return accentColor()->describe(); }
  // Takes the tints away, as something else might, to see when the pane applies them again.
  void clearTints() {
    // With a null tint both read back as defaultTint(), the value the tests look for until the
    // pane applies its accent. The switch's own on-tint stays as it is.
    appBar()->setTintColor(nullptr);
    pane_->view()->setTintColor(nullptr);
  }

  // Installed during construction, before SetUp makes the pane. Members go in reverse order, so
  // the fixture lets go of the pane while the recorder is still in place.
  ShellInstalled shell_;
  std::shared_ptr<ZentakSettingsController> pane_;
};

TEST_F(RootPaneTest, CreationNamesThePaneAndLoadsNothingYet) {
  EXPECT_EQ(pane_->title(), "Zentak Settings");
  EXPECT_TRUE(pane_->reusesCells());
  // Has to come before anything asks for view(), since that call would load it.
  EXPECT_FALSE(pane_->isViewLoaded());
  const auto titleView = std::dynamic_pointer_cast<UIImageView>(pane_->navigationItem()->titleView());
  ASSERT_NE(titleView, nullptr);
  ASSERT_NE(titleView->image(), nullptr);
  // The product's title image keeps its own colours.
  EXPECT_EQ(titleView->image()->renderingMode(), UIImageRenderingModeAutomatic);
  EXPECT_NE(titleView->image()->describe().find("ZentakSettingsIcon.png"), std::string::npos);
  // Equal sizes mean the image is shown unscaled.
  EXPECT_EQ(titleView->frame().size, titleView->image()->size());
}

TEST_F(RootPaneTest, TheListIsLoadedOnceWithCentredTitlesAndTheTitleKept) {
  show(pane_);
  expectListKept(pane_, 10);
  EXPECT_EQ(pane_->title(), "Zentak Settings");
  // Keeps the loop below from passing because it had hardly a section to visit.
  ASSERT_GT(pane_->sectionCount(), 1);
  for (NSInteger s = 0; s < pane_->sectionCount(); ++s) {
    // Sent by selector, as a table view asks its delegate; the accessors below must give the same
    // answer for the section.
    EXPECT_EQ(send<NSInteger>(pane_, "tableView:titleAlignmentForHeaderInSection:"_sel, id(pane_->table()), s),
              PSListController::kTitleAlignmentCentered);
    EXPECT_EQ(send<NSInteger>(pane_, "tableView:titleAlignmentForFooterInSection:"_sel, id(pane_->table()), s),
              PSListController::kTitleAlignmentCentered);
    EXPECT_EQ(pane_->headerAlignment(s), PSListController::kTitleAlignmentCentered) << s;
    EXPECT_EQ(pane_->footerAlignment(s), PSListController::kTitleAlignmentCentered) << s;
  }
}

TEST_F(RootPaneTest, TheLoadedViewTakesTheAccentAndTheShareButton) {
  show(pane_);
  EXPECT_EQ(described(appBar()->tintColor()), accent());
  EXPECT_EQ(viewTint(), accent());
  EXPECT_EQ(killswitchOnTint(), accent());
  const auto love = pane_->navigationItem()->rightBarButtonItem();
  ASSERT_NE(love, nullptr);
  EXPECT_EQ(love->style(), UIBarButtonItemStylePlain);
  EXPECT_EQ(love->target(), pane_);
  EXPECT_EQ(love->action(), "loveTapped:"_sel);
  ASSERT_NE(love->image(), nullptr);
  // A template image is drawn in the tint colour, unlike the title image, which keeps its own.
  EXPECT_EQ(love->image()->renderingMode(), UIImageRenderingModeAlwaysTemplate);
  EXPECT_NE(love->image()->describe().find("love.png"), std::string::npos);
}

TEST_F(RootPaneTest, EachAppearanceReloadsTheRowsAfterATenthAndTintsAfterTwoTenths) {
  show(pane_);
  // Covering the pane and uncovering it again gives a second appearance of the same loaded view,
  // so what changes afterwards comes from appearing and not from loading.
  const auto child = UIViewController::make();
  pane_->navigationController()->pushViewController(child, false);
  settle();
  // Done while the pane is covered and its first blocks have had their turn, so an accent seen
  // later was applied by the new appearance.
  clearTints();
  const auto cellBefore = pane_->cellAt(0, 0);

  pane_->navigationController()->popViewControllerAnimated(false);
  settle();
  // settle does not reach the delayed reload, so the row is still the same cell object; a
  // different pointer later means a rebuilt row.
  EXPECT_EQ(pane_->cellAt(0, 0), cellBefore);
  runFor(0.1);
  EXPECT_NE(pane_->cellAt(0, 0), cellBefore) << "rows rebuilt 0.1 s after the appearance";
  // This makes 0.19 s since the appearance: the rows are new but the tints still default. The last
  // 0.01 s reaches the 0.2 s at which the accent returns.
  runFor(0.09);
  EXPECT_EQ(viewTint(), defaultTint());
  EXPECT_EQ(described(appBar()->tintColor()), defaultTint());
  runFor(0.01);
  EXPECT_EQ(viewTint(), accent());
  EXPECT_EQ(described(appBar()->tintColor()), accent());
  EXPECT_EQ(killswitchOnTint(), accent());
}

TEST_F(RootPaneTest, TintsAreClearedWhenThePaneIsPoppedAndKeptWhileCovered) {
  struct Layout {
    const char* name;
    bool nested;
  };
  for (const Layout layout : {Layout{"its own navigation controller", true}, Layout{"the app's stack", false}}) {
    SCOPED_TRACE(layout.name);
    // The pane from SetUp, or from the previous layout, is replaced, so neither layout starts with
    // a view that was already tinted.
    pane_ = makePane<ZentakSettingsController>("ZentakSettingsController");
    if (layout.nested) show(pane_);
    else showOnOneStack(pane_);
    runFor(0.2);
    const std::string barTint = layout.nested ? accent() : defaultTint();  // only a bar above the pane's own
    EXPECT_EQ(described(appBar()->tintColor()), barTint);
    EXPECT_EQ(viewTint(), accent());

    // Being covered also makes the pane disappear, but it stays on the stack, so both tints have
    // to survive this.
    pane_->navigationController()->pushViewController(UIViewController::make(), false);
    settle();
    EXPECT_EQ(described(appBar()->tintColor()), barTint) << "covered by a pushed pane";
    EXPECT_EQ(viewTint(), accent());
    pane_->navigationController()->popViewControllerAnimated(false);
    runFor(0.2);

    // Held here because the view must still be examined after the pop has taken the pane off the
    // screen.
    const auto view = pane_->view();
    backToSettings();
    EXPECT_EQ(described(appBar()->tintColor()), defaultTint()) << "popped";
    EXPECT_EQ(described(view->tintColor()), defaultTint());
    runFor(1);  // the pane's late blocks have run; nothing tints it again
    EXPECT_EQ(described(view->tintColor()), defaultTint());
  }
}

TEST_F(RootPaneTest, TheKillswitchRowStoresTheMasterSwitchAndPosts) {
  // The file names another key but not isEnabled. That shows the switch's default, and later that
  // the write carries the other key along.
  writePrefs({{"isAlarmEta", NSNumber::withBool(false)}}, PlistFormat::XML);
  show(pane_);
  const auto indexPath = pane_->indexPathForIdentifier("isEnabled");
  ASSERT_NE(indexPath, nullptr);
  const auto toggle = pane_->switchAt(indexPath->section(), indexPath->row());
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->isOn()) << "on when the file does not say";
  // The switch starts on, so one flip stores false.
  ASSERT_TRUE(toggle->userFlip());
  settle();
  EXPECT_EQ(fileXml(), xmlOf({{"isAlarmEta", NSNumber::withBool(false)}, {"isEnabled", NSNumber::withBool(false)}}));
  EXPECT_EQ(posts(), onePost());
}

// ---------------------------------------------------------------------------------------------
// The restart question

TEST_F(RootPaneTest, TheRestartQuestionRestartsOnlyOnYes) {
  struct Answer {
    const char* button;
    NSInteger index;
    Commands commands;
  };
  // The index is the button's place in the alert: No at 0 must leave the command list empty, Yes
  // at 1 must leave exactly one command.
  const Answer answers[] = {{"No", 0, {}}, {"Yes", 1, {ZentakSettingsController::kRespringCommand}}};
  show(pane_);
  for (const Answer& answer : answers) {
    SCOPED_TRACE(answer.button);
    // The recorder keeps adding to its list, so without this a row would also see the commands of
    // the row before.
    shell_->commands.clear();
    ASSERT_TRUE(tapRow(*pane_, "respring"));
    EXPECT_EQ(UIAlertView::topAlert(), nullptr) << "shown from the main queue";
    settle();
    const auto question = UIAlertView::topAlert();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->summary(),
              "alert title=\"Respring?\" message=\"Are you sure you want to respring?\" buttons=[\"No\",\"Yes\"] "
              "tag=2000 visible");
    EXPECT_EQ(question->delegate(), pane_);
    EXPECT_EQ(question->buttonTitleAtIndex(answer.index), answer.button);
    ASSERT_TRUE(question->tapButtonAtIndex(answer.index));
    settle();
    EXPECT_EQ(shell_->commands, answer.commands);
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
  }
  // A failed command shows nothing.
  shell_->systemStatus = 1;
  // Sends the row's action directly with a nil sender. The recorder still notes the command but
  // now answers 1, as a failing command would.
  send(pane_, "respring:"_sel, id{});
  settle();
  ASSERT_TRUE(UIAlertView::topAlert()->tapButtonAtIndex(1));
  settle();
  EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
}

TEST_F(RootPaneTest, OnlyTheRestartQuestionsYesRestarts) {
  show(pane_);
  const auto other = UIAlertView::make(std::string("Other"), std::string("?"), pane_, std::string("No"), {"Yes"});
  // Same delegate and same Yes button, but a tag one below the restart question's 2000: the title
  // of the button alone must not restart.
  other->setTag(1999);
  other->show();
  ASSERT_TRUE(other->tapButtonAtIndex(1));
  const auto question = UIAlertView::make(std::string("Respring?"), std::string("?"), pane_, std::string("No"), {"Yes"});
  question->setTag(ZentakSettingsController::kRespringAlertTag);
  // The question has two buttons, so 0 is No and -1, 2 and 5 name no button; none of the four may
  // run the command.
  for (const NSInteger index : {-1L, 0L, 2L, 5L})
    send(pane_, "alertView:clickedButtonAtIndex:"_sel, id(question), index);
  EXPECT_TRUE(shell_->commands.empty());
  send(pane_, "alertView:clickedButtonAtIndex:"_sel, id(question), 1L);
  // The list was not cleared, so exactly one entry also confirms that the earlier clicks added
  // nothing.
  EXPECT_EQ(shell_->commands, Commands{ZentakSettingsController::kRespringCommand});
}

// ---------------------------------------------------------------------------------------------
// The share sheet

TEST_F(RootPaneTest, TheShareButtonOffersTheProductWhenTheServiceIsThere) {
  for (const bool hasTwitter : {true, false}) {
    SCOPED_TRACE(hasTwitter ? "with the service" : "without it");
    zk::services::DeviceProfile profile;
    profile.hasTwitter = hasTwitter;
    // Set before the pane is made, so the pane meets the same profile at creation, on loading and
    // when the button is tapped.
    zk::services::setDeviceProfile(profile);
    pane_ = makePane<ZentakSettingsController>("ZentakSettingsController");
    show(pane_);
    // The button is there and takes the tap in both cases; without the service the tap simply
    // presents nothing.
    ASSERT_TRUE(pane_->navigationItem()->rightBarButtonItem()->tap());
    settle();
    const auto sheet = std::dynamic_pointer_cast<SLComposeViewController>(pane_->presentedViewController());
    if (!hasTwitter) {
      EXPECT_EQ(pane_->presentedViewController(), nullptr);
      continue;
    }
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->serviceType(), "com.apple.social.twitter");
    EXPECT_EQ(sheet->initialText(), "I love #Zentak by @Pellworth");
    ASSERT_EQ(sheet->urls().size(), 1u);
    EXPECT_EQ(sheet->urls()[0]->absoluteString(), "https://packages.example.org/package/com.pellworth.zentak/");
    sheet->done();
    settle();
    // Leaves time for the dismissal to finish before the pane is asked what it presents.
    runFor(1);
    EXPECT_EQ(pane_->presentedViewController(), nullptr);
  }
}

}  // namespace
