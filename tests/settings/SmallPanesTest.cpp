/*
 * Checks five small settings panes made by class name: creating one gives the accent tint to
 * navigation bars made later and to switches inside that pane, and showing one loads its own list
 * from the bundle. The table of class names and titles drives the first two tests. The tints live
 * in appearance state that outlasts a pane, so each pass of the tint test clears it before
 * creating the next one. The last test reaches panes by tapping rows of the root pane.
 */
#include "BundleScreenFixture.h"
#include "BundleUI.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SmallPane {
  const char* cls;
  const char* title;  // the list's own title
};
const SmallPane kSmallPanes[] = {
    {"ClassicProgressController", "Progress Indicator"},
    {"DefaultProgressController", "Default Progress"},
    {"DoubleTapController", "Double Tap"},
    {"AlarmETAViewController", "Alarm ETA"},
    {"LabelOnIconController", "Label On Icon"},
};

class SmallPanesTest : public BundleScreenFixture {
 protected:
  static std::string accent() { return accentColor()->describe(); }
  static std::string laterBarTint() { return described(UINavigationBar::make()->tintColor()); }
  static std::string switchTintInside(const char* cls) {
    const id proxy = send<id>(UISwitch::staticClass(), "appearanceWhenContainedIn:"_sel, objc_getClass(cls));
    return described(std::dynamic_pointer_cast<UIColor>(send<id>(proxy, "onTintColor"_sel)));
  }
};

TEST_F(SmallPanesTest, CreatingOneTintsEveryLaterNavigationBarOfTheProcess) {
  for (const SmallPane& small : kSmallPanes) {
    SCOPED_TRACE(small.cls);
    // The tint left by the previous pane would otherwise make the checks before creation see the
    // accent already.
    UINavigationBar::appearance()->setTintColor(nullptr);
    UISwitch::resetAppearances();
    const auto before = UINavigationBar::make();
    EXPECT_EQ(laterBarTint(), defaultTint());
    EXPECT_EQ(switchTintInside(small.cls), "none");

    const auto pane = makePane<PSListController>(small.cls);
    ASSERT_NE(pane, nullptr);
    // With the view not loaded yet, the tint checked below can only have been set by the creation
    // itself.
    EXPECT_FALSE(pane->isViewLoaded());
    EXPECT_EQ(laterBarTint(), accent());
    EXPECT_EQ(described(before->tintColor()), defaultTint()) << "a bar made before keeps its own";
    EXPECT_EQ(switchTintInside(small.cls), accent());
    // A pane shown later in a new window gets a bar in the accent colour, and nothing takes it back.
    show(pane);
    EXPECT_EQ(described(appBar()->tintColor()), accent());
    backToSettings();
    EXPECT_EQ(laterBarTint(), accent());
  }
}

TEST_F(SmallPanesTest, EachShowsItsOwnListLoadedOnce) {
  for (const SmallPane& small : kSmallPanes) {
    SCOPED_TRACE(small.cls);
    const auto pane = makePane<PSListController>(small.cls);
    show(pane);
    expectListKept(pane, 2);
    EXPECT_EQ(pane->title(), small.title);
    EXPECT_GE(pane->sectionCount(), 2);
    // Every list ends with the way to the Configuration screen.
    EXPECT_NE(pane->indexPathForIdentifier("configuration"), nullptr);
  }
}

TEST_F(SmallPanesTest, ThePanesOfTheRootPaneOpenFromTheirRows) {
  const auto root = makePane<PSListController>("ZentakSettingsController");
  show(root);
  struct Row {
    const char* identifier;
    const char* pane;
  };
  const Row rows[] = {{"classicProgress", "ClassicProgressController"}, {"labelOnIcon", "LabelOnIconController"},
                      {"defaultProgress", "DefaultProgressController"}, {"doubleTap", "DoubleTapController"},
                      {"alarmETA", "AlarmETAViewController"},          {"about", "ZentakAboutViewController"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.identifier);
    ASSERT_TRUE(tapRow(*root, row.identifier));
    settle();
    const auto top = root->navigationController()->topViewController();
    ASSERT_NE(top, nullptr);
    EXPECT_STREQ(class_getName(object_getClass(top)), row.pane);
    EXPECT_NE(std::dynamic_pointer_cast<PSListController>(top)->sectionCount(), 0) << "its list loaded from the bundle";
    // Returns to the root pane, so that each row is tapped from the same starting point. Both the
    // push and the pop are settled before anything is looked at.
    root->navigationController()->popViewControllerAnimated(false);
    settle();
  }
}

}  // namespace
