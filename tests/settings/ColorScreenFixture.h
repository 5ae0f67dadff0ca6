// What the tests of the colour pickers, the alert style screen and the colour cells start from:
// the settings fixture (a device root of its own, the settings notifications posted) on the
// virtual clock, a window with a navigation controller into which a screen is pushed as the
// Settings app pushes it, a record of the in-process notifications, and the user's taps on rows.
#pragma once

#include "SettingsFixture.h"

#include "components/ThemedAlertView.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "uikit/NSIndexPath.h"
#include "uikit/UINavigationController.h"
#include "uikit/UITableView.h"
#include "uikit/UIWindow.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// A colour as the tests compare it: "r,g,b,a", or "none".
inline std::string colorOf(const UIColorRef& color) { return color ? color->describe() : "none"; }

class ColorScreenFixture : public SettingsFixture {
 public:
  void SetUp() override {
    SettingsFixture::SetUp();
    useVirtualClock(0);
    inProcess_ =
        NSNotificationCenter::defaultCenter()->addObserverForName("", nullptr, [this](const NSNotification& n) {
          // Only the names the bundle posts; the platform may post its own.
          if (n.name().rfind("didChange", 0) != 0) return;
          takeSettingsPosts();
          log_.push_back(n.name());
        });
    window_ = UIWindow::make();
    navigation_ = UINavigationController::withRoot(UIViewController::make());
    window_->setRootViewController(navigation_);
    window_->makeKeyAndVisible();
  }
  void TearDown() override {
    for (const auto& alert : ThemedAlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    run(1);
    inProcess_.reset();
    window_.reset();
    navigation_.reset();
    SettingsFixture::TearDown();
  }

  static void run(NSTimeInterval seconds) { NSRunLoop::mainRunLoop().runFor(seconds); }

  // A screen made by class name with init, as the Settings app makes it, pushed and laid out.
  template <class T>
  std::shared_ptr<T> push(const char* className) {
    auto controller = makeController<T>(objc_getClass(className));
    EXPECT_NE(controller, nullptr) << className;
    if (!controller) return nullptr;
    send(navigation_, "pushViewController:animated:"_sel, id(controller), true);
    run(UIViewController::kTransitionDuration);
    if (auto table = std::dynamic_pointer_cast<UITableView>(controller->viewIfLoaded())) table->layoutIfNeeded();
    return controller;
  }
  void pop() {
    send<id>(navigation_, "popViewControllerAnimated:"_sel, true);
    run(UIViewController::kTransitionDuration);
  }
  const UINavigationControllerRef& navigation() const { return navigation_; }

  // The row brought into view, as a user scrolls to it, then its cell (nil when there is none).
  static UITableViewCellRef rowCell(UITableView& table, NSInteger section, NSInteger row) {
    const NSIndexPathRef path = NSIndexPath::indexPathForRow(row, section);
    table.layoutIfNeeded();
    if (!table.cellForRowAtIndexPath(path)) {
      const CGFloat maxOffset = std::max(0.0f, table.contentSize().height - table.bounds().size.height);
      table.setContentOffset(CGPointMake(0, std::min(table.rectForRowAtIndexPath(path).origin.y, maxOffset)));
      table.layoutIfNeeded();
    }
    return table.cellForRowAtIndexPath(path);
  }
  // A user's tap on a row, scrolled into view first.
  static bool tapRow(UITableView& table, NSInteger section, NSInteger row) {
    if (!rowCell(table, section, row)) return false;
    return table.tapRowAtIndexPath(NSIndexPath::indexPathForRow(row, section));
  }

  // The notifications posted since the last call, in order: the settings notification's name for
  // each settings notification, the name of each in-process one of the bundle.
  std::vector<std::string> postLog() {
    takeSettingsPosts();
    return std::exchange(log_, {});
  }
  static std::size_t settingsPostsIn(const std::vector<std::string>& log) {
    return static_cast<std::size_t>(std::count(log.begin(), log.end(), std::string(kSettingsChangedNotification)));
  }

 private:
  void takeSettingsPosts() {
    for (std::string& name : posts()) log_.push_back(std::move(name));
  }

  id inProcess_;
  std::vector<std::string> log_;
  UIWindowRef window_;
  UINavigationControllerRef navigation_;
};
