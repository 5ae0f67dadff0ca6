// What the tests of the bundle's cells start from: a device root of their own holding the
// bundle's pictures, a virtual clock on this thread as the main thread, a phone screen, and the
// rows shown as the Settings app shows them: a list pane whose specifiers name the cell classes,
// in a navigation controller in the key window.
#pragma once

#include "BundleFolders.h"
#include "PrefsFileFixture.h"

#include "BundleUI.h"
#include "foundation/Calendar.h"
#include "foundation/RunLoop.h"
#include "preferences/PSListController.h"
#include "uikit/UIDevice.h"
#include "uikit/UINavigationController.h"
#include "uikit/UIScreen.h"
#include "uikit/UIWindow.h"

#include <memory>
#include <string>
#include <vector>

class CellsFixture : public PrefsFileFixture {
 protected:
  // 2014-09-17 14:05:00 UTC, as seconds since the reference date.
  static constexpr NSTimeInterval kStart = 432655500;
  static constexpr const char* kPictures[] = {"icon.png", "Pagewell.png", "LaneRush.png"};

  void SetUp() override {
    PrefsFileFixture::SetUp();
    clock_ = useVirtualClock(kStart);
    setMainThreadToCurrent();
    ASSERT_TRUE(NSTimeZone::setDefaultTimeZone("UTC"));
    setDevice(UIUserInterfaceIdiomPhone);
    installBundleFolders();
  }
  void TearDown() override {
    closeRows();
    setDevice(UIUserInterfaceIdiomPhone);
    NSTimeZone::setDefaultTimeZone("UTC");
    PrefsFileFixture::TearDown();
  }

  // A phone of 320 points or a tablet of 768, tall enough for every row to be in view.
  static void setDevice(NSInteger idiom) {
    UIDevice::currentDevice()->setUserInterfaceIdiom(idiom);
    const CGFloat width = idiom == UIUserInterfaceIdiomPad ? 768 : 320;
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, width, 1200));
  }
  static void removePictures() {
    for (const char* picture : kPictures)
      NSFileManager::defaultManager()->removeItemAtPath(std::string(kBundlePath) + picture);
  }

  // One section with a row for each cell class, on screen.
  void showRows(const std::vector<std::string>& cellClasses) {
    closeRows();
    std::vector<id> rows;
    for (const std::string& name : cellClasses)
      rows.push_back(PSSpecifier::fromDictionary(
          *NSDictionary::make({{"cell", NSStr("PSStaticTextCell")}, {"cellClass", NSStr(name)}})));
    list_ = makeController<PSListController>(PSListController::staticClass());
    ASSERT_NE(list_, nullptr);
    send(list_, "setSpecifiers:"_sel, id(NSMutableArray::make(std::move(rows))));
    window_ = UIWindow::make();
    window_->setRootViewController(UINavigationController::withRoot(list_));
    window_->makeKeyAndVisible();
    runUntilIdle();
  }
  // The cell of a row of showRows, as the class it names.
  template <class T>
  std::shared_ptr<T> cellAt(NSInteger row) {
    return std::dynamic_pointer_cast<T>(list_->cellAt(0, row));
  }
  // Hides the window and drops the pane, and so the list's hold on its cells.
  void closeRows() {
    if (window_) window_->setHidden(true);  // the application keeps its visible windows
    window_.reset();
    list_.reset();
  }

  void runFor(NSTimeInterval seconds) { NSRunLoop::mainRunLoop().runFor(seconds); }
  void runUntilIdle() { NSRunLoop::mainRunLoop().runUntilIdle(); }
  NSTimeInterval elapsed() const { return clock_->now() - kStart; }

  std::shared_ptr<VirtualClock> clock_;
  PSListControllerRef list_;
  UIWindowRef window_;
};
