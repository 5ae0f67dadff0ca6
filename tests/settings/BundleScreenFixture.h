// What the tests of the bundle's panes start from: a device root holding the bundle's files as a
// device does (both bundle folders), the settings notifications counted, a command runner that
// runs nothing, the device profile and the process-wide appearances at their defaults, and the
// Settings app's way of showing a pane: created by class name with init, given the bundle, pushed.
//
// The Settings app of iOS 8 pushes a pane's own navigation controller onto its main one, so
// "the navigation controller holding the pane's navigation controller" is the app's: show()
// builds that nesting; showOnOneStack() pushes the pane straight onto the app's controller.
#pragma once

#include "BundleFolders.h"
#include "RecordingShell.h"
#include "SettingsFixture.h"

#include "foundation/Bundle.h"
#include "foundation/URL.h"
#include "preferences/PSListController.h"
#include "services/DeviceProfile.h"
#include "uikit/UIAlertView.h"
#include "uikit/UIApplication.h"
#include "uikit/UINavigationBar.h"
#include "uikit/UINavigationController.h"
#include "uikit/UIScreen.h"
#include "uikit/UISwitch.h"
#include "uikit/UIWindow.h"

#include <filesystem>
#include <string>

class BundleScreenFixture : public SettingsFixture {
 public:
  static constexpr const char* kBundle = "/Library/PreferenceBundles/ZentakSettings.bundle";
  static constexpr const char* kBindle = "/Library/PreferenceBundles/BindleSettings.bundle";

  void SetUp() override {
    SettingsFixture::SetUp();
    clock_ = useVirtualClock(0);
    setMainThreadToCurrent();
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 320, 3000));  // every row in view
    installBundleFolders();
    resetProcess();
  }
  void TearDown() override {
    window_.reset();
    app_.reset();
    settingsList_.reset();
    NSRunLoop::mainRunLoop().runUntilIdle();
    for (const auto& alert : UIAlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(-1, false);
    resetProcess();
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 320, 568));
    SettingsFixture::TearDown();
  }

  // A pane as the Settings app makes it from a row of its list: by class name, with init, then
  // given the bundle.
  template <class T = UIViewController>
  std::shared_ptr<T> makePane(const char* className) {
    const Class cls = objc_getClass(className);
    EXPECT_NE(cls, nullptr) << className;
    const id pane = send<id>(send<id>(cls, "alloc"_sel), "init"_sel);
    if (respondsToSelector(pane, "setBundle:"_sel)) send(pane, "setBundle:"_sel, id(NSBundle::bundleWithPath(kBundle)));
    return std::dynamic_pointer_cast<T>(pane);
  }

  // The Settings app's window with its own list, and the pane pushed on a navigation controller
  // of its own above it.
  void show(const UIViewControllerRef& pane) {
    openApp();
    paneNavigation_ = UINavigationController::withRoot(pane);
    app_->pushViewController(paneNavigation_, false);
    NSRunLoop::mainRunLoop().runUntilIdle();
  }
  void showOnOneStack(const UIViewControllerRef& pane) {
    openApp();
    app_->pushViewController(pane, false);
    NSRunLoop::mainRunLoop().runUntilIdle();
  }
  // The user goes back to the Settings app's own list.
  void backToSettings() {
    app_->popViewControllerAnimated(false);
    paneNavigation_.reset();
    NSRunLoop::mainRunLoop().runUntilIdle();
  }
  void runFor(NSTimeInterval seconds) { NSRunLoop::mainRunLoop().runFor(seconds); }
  void settle() { NSRunLoop::mainRunLoop().runUntilIdle(); }

  const UINavigationControllerRef& app() const { return app_; }
  UINavigationBarRef appBar() const { return app_->navigationBar(); }

  // The tap of a row with that identifier, as the user makes it.
  static bool tapRow(PSListController& list, const std::string& identifier) {
    const auto indexPath = list.indexPathForIdentifier(identifier);
    EXPECT_NE(indexPath, nullptr) << identifier;
    return indexPath && list.table()->tapRowAtIndexPath(indexPath);
  }

  // The pane's rows as its "specifiers" answers them: at least `atLeast` of them, the same list
  // at every ask. Answers how many.
  static std::size_t expectListKept(const id& pane, std::size_t atLeast) {
    const id first = send<id>(pane, "specifiers"_sel);
    const auto rows = std::dynamic_pointer_cast<NSArray>(first);
    EXPECT_NE(rows, nullptr);
    if (!rows) return 0;
    EXPECT_GE(rows->count(), atLeast);
    EXPECT_EQ(send<id>(pane, "specifiers"_sel), first);
    return rows->count();
  }

  static std::string described(const UIColorRef& color) { return color ? color->describe() : "none"; }
  // What a view or bar shows without a tint of its own or of its holders: the platform's.
  static std::string defaultTint() { return described(UIView::make()->tintColor()); }

 private:
  void openApp() {
    settingsList_ = UIViewController::make();
    settingsList_->setTitle(std::string("Settings"));
    app_ = UINavigationController::withRoot(settingsList_);
    window_ = UIWindow::make();
    window_->setRootViewController(app_);
    window_->makeKeyAndVisible();
  }
  // What one test leaves in the process must not reach the next when a binary runs whole.
  static void resetProcess() {
    zk::services::setDeviceProfile({});
    UISwitch::resetAppearances();
    UINavigationBar::appearance()->setTintColor(nullptr);
    UIApplication::sharedApplication()->setURLSchemes({});
    UIApplication::sharedApplication()->clearURLRequests();
    setURLReader({});
  }

  std::shared_ptr<VirtualClock> clock_;
  UIViewControllerRef settingsList_;
  UINavigationControllerRef app_;
  UINavigationControllerRef paneNavigation_;
  UIWindowRef window_;
};
