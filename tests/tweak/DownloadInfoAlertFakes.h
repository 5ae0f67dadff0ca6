// Small stand-ins for the host objects the information alert reaches by name and message: the
// home screen's icon view and icons here, its placeholder and the store's downloads and software
// download manager from StoreFakes.h. They answer with the host's C++ types. Whatever the alert's
// per-second step reads on a global queue is atomic or fixed before the alert opens, so a test may
// change it on the main thread while that step runs.
#pragma once

#include "DownloadInfoAlert.h"
#include "Hooks.h"
#include "StoreFakes.h"
#include "TweakSettings.h"
#include "foundation/RunLoop.h"
#include "foundation/URL.h"
#include "foundation/Values.h"
#include "runtime/ClassBuilder.h"
#include "uikit/UIApplication.h"
#include "uikit/UIDevice.h"
#include "uikit/UITouch.h"
#include "uikit/UIView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace alertfakes {

// --- The store and the placeholder (StoreFakes.h) -------------------------------------------------

using storefakes::Download;
using storefakes::DownloadManager;
using storefakes::DownloadRef;
using storefakes::DownloadSpec;
using storefakes::g_requests;
using storefakes::makeDownload;
using storefakes::Metadata;
using storefakes::Placeholder;
using storefakes::PlaceholderRef;

inline PlaceholderRef makePlaceholder(std::optional<std::string> name = "Maps Pro") {
  auto placeholder = std::static_pointer_cast<Placeholder>(class_createInstance(Placeholder::staticClass()));
  if (name) placeholder->name_ = NSStr(*name);
  return placeholder;
}

// --- The home screen -------------------------------------------------------------------------------

class Icon : public Object {
 public:
  explicit Icon(Class cls) : Object(cls) {}
  static Class baseClass() {
    static const Class cls = ClassBuilder<Icon>("SBIcon", Object::staticClass()).done();
    return cls;
  }
  static Class applicationIconClass() {
    static const Class cls = ClassBuilder<Icon>("SBApplicationIcon", baseClass()).done();
    return cls;
  }
  // The class of downloading icons; a test that never calls this has a home screen without it.
  static Class downloadingIconClass() {
    static const Class cls =
        ClassBuilder<Icon>("SBDownloadingIcon", baseClass()).method<&Icon::appPlaceholder>("appPlaceholder").done();
    return cls;
  }
  id appPlaceholder() const { return placeholder_; }
  id placeholder_;
};

inline id makeDownloadingIcon(const PlaceholderRef& placeholder) {
  auto icon = std::static_pointer_cast<Icon>(class_createInstance(Icon::downloadingIconClass()));
  icon->placeholder_ = placeholder;
  return icon;
}
inline id makeApplicationIcon() { return class_createInstance(Icon::applicationIconClass()); }

// The icon view: its icon, the download the tweak's lookup would find (the real lookup walks the
// manager's list; here the test says what it finds) and the home screen's own touch handling.
class IconView : public UIView {
 public:
  explicit IconView(Class cls) : UIView(cls) {}
  ~IconView() override { (isMainThread() ? destroyedOnMain : destroyedElsewhere).fetch_add(1); }
  static Class staticClass() {
    static const Class cls = ClassBuilder<IconView>("SBIconView", UIView::staticClass())
                                 .method<&IconView::icon>("icon")
                                 .method<&IconView::currentDownload>("currentDownload")
                                 .method<&IconView::hostTouchesEnded>("touchesEnded:withEvent:")
                                 .done();
    return cls;
  }
  id icon() const {
    std::lock_guard hold(lock_);
    return icon_;
  }
  void setIcon(id icon) {
    std::lock_guard hold(lock_);
    icon_ = std::move(icon);
  }
  id currentDownload() const {
    lookups.fetch_add(1);
    std::lock_guard hold(lock_);
    return download_;
  }
  void setDownload(id download) {
    std::lock_guard hold(lock_);
    download_ = std::move(download);
  }
  void hostTouchesEnded(id touches, id) {
    const id touch = send<id>(touches, "anyObject"_sel);
    handledTaps.push_back(send<NSUInteger>(touch, "tapCount"_sel));
    if (onHostTouch) onHostTouch();
  }

  static inline std::atomic<int> destroyedOnMain{0}, destroyedElsewhere{0};
  mutable std::atomic<int> lookups{0};
  std::vector<NSUInteger> handledTaps;  // main thread
  std::function<void()> onHostTouch;    // main thread

 private:
  mutable std::mutex lock_;
  id icon_, download_;
};
using IconViewRef = std::shared_ptr<IconView>;

inline IconViewRef makeIconView(id icon, id download) {
  auto view = makeView<IconView>(IconView::staticClass(), CGRectMake(0, 0, 60, 74));
  view->setIcon(std::move(icon));
  view->setDownload(std::move(download));
  return view;
}

// The replacement installed as the start-up installs it, on the fake's own method: once in a
// process, as on the device. A second install would hook the hook, and the previous
// implementation it calls would be itself.
inline void installDoubleTapHook() {
  static const bool installed = [] {
    MSHookMessageEx(IconView::staticClass(), "touchesEnded:withEvent:"_sel, &iconViewTouchesEnded,
                    &previousIconViewTouchesEnded);
    return true;
  }();
  (void)installed;
}

inline std::vector<std::uint8_t> fixtureBytes(const std::string& name) {
  std::ifstream in(std::string(ZK_ALERT_FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline constexpr const char* kArtworkURL = "https://art.example/maps-pro.png";

// Each test: a virtual clock, this thread as the main one, a phone, no network, and the double
// tap's hook on the fake icon view. What a test leaves in the process (settings changed, alerts
// still open, requests recorded by the store) is put back, so a run of the whole binary starts
// every test as a process of its own would.
class AlertTest : public ::testing::Test {
 public:
  static constexpr NSTimeInterval kStart = 432639660;  // 2014-09-17 09:41:00 UTC

 protected:
  void SetUp() override {
    clock_ = useVirtualClock(kStart);
    setMainThreadToCurrent();
    UIDevice::currentDevice()->setUserInterfaceIdiom(UIUserInterfaceIdiomPhone);
    setURLReader([](const std::string&) { return std::optional<std::vector<std::uint8_t>>{}; });
    UIApplication::sharedApplication()->clearURLRequests();
    DownloadManager::staticClass();  // the store is there; its software manager answers by name
    DownloadManager::forgetRequests();
    fillSettings(settings(), nullptr);
    installDoubleTapHook();
  }
  void TearDown() override {
    for (const auto& alert : ThemedAlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(-1, false);
    runUntilIdle();
    setURLReader({});
    setAppStoreHost({});
  }

  void runFor(NSTimeInterval seconds) { NSRunLoop::mainRunLoop().runFor(seconds); }
  void runUntilIdle() { NSRunLoop::mainRunLoop().runUntilIdle(); }

  // A downloading icon's view, with `download` as what the lookup finds.
  IconViewRef downloadingView(const id& download, PlaceholderRef placeholder = makePlaceholder()) {
    placeholder_ = placeholder;
    return makeIconView(makeDownloadingIcon(placeholder), download);
  }

  // A tap that ends with this count, then everything it started that is due now (the artwork's
  // read included).
  void tap(const IconViewRef& view, NSUInteger count) {
    simulateTap(view, count);
    runUntilIdle();
  }

  static std::shared_ptr<ThemedAlertView> shownAlert() { return ThemedAlertView::topAlert(); }

  // Once an alert has closed: no tick follows, and nothing holds the alert any more.
  void expectStoppedAndGone(const IconViewRef& view, const std::weak_ptr<ThemedAlertView>& alert) {
    runFor(0.5);
    const int lookups = view->lookups.load();
    runFor(3);
    EXPECT_EQ(view->lookups.load(), lookups) << "a tick ran after the close";
    EXPECT_TRUE(alert.expired()) << "something still holds the closed alert";
  }

  std::shared_ptr<VirtualClock> clock_;
  PlaceholderRef placeholder_;
};

}  // namespace alertfakes
