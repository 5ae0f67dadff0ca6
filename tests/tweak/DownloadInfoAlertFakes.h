// Small stand-ins for the host objects the information alert reaches by name and message: the
// home screen's icon view, icons and placeholder, and the store's downloads and software download
// manager. They answer only what the alert sends, with the host's C++ types. Whatever the alert's
// per-second step reads on a global queue is atomic or fixed before the alert opens, so a test may
// change it on the main thread while that step runs.
#pragma once

#include "DownloadInfoAlert.h"
#include "Hooks.h"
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

// --- The store -------------------------------------------------------------------------------------

class Metadata : public Object {
 public:
  explicit Metadata(Class cls) : Object(cls) {}
  static Class staticClass() {
    static const Class cls =
        ClassBuilder<Metadata>("SSDownloadMetadata", Object::staticClass())
            .method<&Metadata::dictionary>("dictionary")
            .done();
    return cls;
  }
  id dictionary() const { return dictionary_; }
  id dictionary_;
};

class Download : public Object {
 public:
  explicit Download(Class cls) : Object(cls) {}
  static Class staticClass() {
    static const Class cls = ClassBuilder<Download>("SSDownload", Object::staticClass())
                                 .method<&Download::percentComplete>("percentComplete")
                                 .method<&Download::bytesDownloaded>("bytesDownloaded")
                                 .method<&Download::bytesTotal>("bytesTotal")
                                 .method<&Download::metadata>("metadata")
                                 .done();
    return cls;
  }
  double percentComplete() const { return fraction.load(); }
  std::int64_t bytesDownloaded() const {
    if (onBytesRead) onBytesRead();
    return done.load();
  }
  std::int64_t bytesTotal() const { return total.load(); }
  id metadata() const { return metadata_; }

  std::atomic<double> fraction{0};
  std::atomic<std::int64_t> done{0}, total{0};
  id metadata_;
  std::function<void()> onBytesRead;  // set before the alert opens
};
using DownloadRef = std::shared_ptr<Download>;

struct DownloadSpec {
  double fraction = 0;
  std::int64_t done = 0, total = 0;
  std::optional<double> startedAt = {};  // "purchaseDate", in seconds since the reference date
  std::optional<std::string> developer = {};
  id itemId = {};
  std::optional<std::string> thumbnailURL = {};
};

inline DownloadRef makeDownload(const DownloadSpec& spec) {
  auto metadata = std::static_pointer_cast<Metadata>(class_createInstance(Metadata::staticClass()));
  NSDictionary::Storage entries;
  if (spec.startedAt) entries["purchaseDate"] = NSDate::withTimeIntervalSinceReferenceDate(*spec.startedAt);
  if (spec.developer) entries["playlistArtistName"] = NSStr(*spec.developer);
  if (spec.itemId) entries["itemId"] = spec.itemId;
  if (spec.thumbnailURL) entries["thumbnail-url"] = NSStr(*spec.thumbnailURL);
  metadata->dictionary_ = NSDictionary::make(std::move(entries));
  auto download = std::static_pointer_cast<Download>(class_createInstance(Download::staticClass()));
  download->fraction = spec.fraction;
  download->done = spec.done;
  download->total = spec.total;
  download->metadata_ = metadata;
  return download;
}

// What the alert asked of the store and the placeholder, in order (main thread).
inline std::vector<std::string> g_requests;

// The software download manager; it records each cancel request (main thread).
class DownloadManager : public Object {
 public:
  struct Cancel {
    std::vector<id> downloads;
    bool hadCompletion;
  };
  explicit DownloadManager(Class cls) : Object(cls) {}
  static Class staticClass() {
    static const Class cls = ClassBuilder<DownloadManager>("SSDownloadManager", Object::staticClass())
                                 .classMethod<&shared>("softwareDownloadManager")
                                 .method<&DownloadManager::cancelDownloads>("cancelDownloads:completionBlock:")
                                 .done();
    return cls;
  }
  static std::shared_ptr<DownloadManager> software() {
    static const auto manager = std::static_pointer_cast<DownloadManager>(class_createInstance(staticClass()));
    return manager;
  }
  static id shared(Class) { return software(); }
  void cancelDownloads(id downloads, std::function<void()> completion) {
    g_requests.push_back("manager cancel");
    const auto array = std::dynamic_pointer_cast<NSArray>(downloads);
    cancels.push_back({array ? array->items() : std::vector<id>{}, static_cast<bool>(completion)});
  }
  std::vector<Cancel> cancels;
};

// --- The home screen -------------------------------------------------------------------------------

class Placeholder : public Object {
 public:
  explicit Placeholder(Class cls) : Object(cls) {}
  static Class staticClass() {
    static const Class cls = ClassBuilder<Placeholder>("SBApplicationPlaceholder", Object::staticClass())
                                 .method<&Placeholder::applicationDisplayName>("applicationDisplayName")
                                 .method<&Placeholder::isDownloading>("isDownloading")
                                 .method<&Placeholder::isInstalling>("isInstalling")
                                 .method<&Placeholder::isPaused>("isPaused")
                                 .method<&Placeholder::isCancelable>("isCancelable")
                                 .method<&Placeholder::cancel>("cancel")
                                 .done();
    return cls;
  }
  id applicationDisplayName() const { return name_; }
  bool isDownloading() const { return downloading.load(); }
  bool isInstalling() const { return installing.load(); }
  bool isPaused() const { return paused.load(); }
  bool isCancelable() const { return cancelable.load(); }
  void cancel() {
    g_requests.push_back("placeholder cancel");
    cancelled.fetch_add(1);
  }

  id name_;
  std::atomic<bool> downloading{true}, installing{false}, paused{false}, cancelable{true};
  std::atomic<int> cancelled{0};
};
using PlaceholderRef = std::shared_ptr<Placeholder>;

inline PlaceholderRef makePlaceholder(std::optional<std::string> name = "Maps Pro") {
  auto placeholder = std::static_pointer_cast<Placeholder>(class_createInstance(Placeholder::staticClass()));
  if (name) placeholder->name_ = NSStr(*name);
  return placeholder;
}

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

// The replacement installed as the start-up installs it, on the fake's own method.
inline void installDoubleTapHook() {
  MSHookMessageEx(IconView::staticClass(), "touchesEnded:withEvent:"_sel, &iconViewTouchesEnded,
                  &previousIconViewTouchesEnded);
}

inline std::vector<std::uint8_t> fixtureBytes(const std::string& name) {
  std::ifstream in(std::string(ZK_ALERT_FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline constexpr const char* kArtworkURL = "https://art.example/maps-pro.png";

// Each test: a virtual clock, this thread as the main one, a phone, no network, and the double
// tap's hook on the fake icon view.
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
    installDoubleTapHook();
  }
  void TearDown() override {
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
