#include "DownloadInfoAlert.h"

#include "DownloadFigures.h"
#include "Hooks.h"
#include "TweakSettings.h"
#include "common/AlertTheme.h"
#include "foundation/URL.h"
#include "foundation/Values.h"
#include "uikit/UIApplication.h"
#include "uikit/UIDevice.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <mutex>
#include <utility>

void (*previousIconViewTouchesEnded)(Object*, SEL, id, id) = nullptr;

namespace {

constexpr NSTimeInterval kRefreshInterval = 1.0;
constexpr CGFloat kContentWidth = 200;
constexpr CGFloat kContentHeightWithArtwork = 150;
constexpr CGFloat kContentHeightWithout = 10;
constexpr CGPoint kArtworkCenter{100, 60};
constexpr CGFloat kArtworkCornerRadius = 12;
constexpr CGFloat kPhoneArtworkScale = 0.8f;
constexpr CGFloat kBarHeight = 10;
constexpr CGFloat kBarGapBelowArtwork = 50;
constexpr CGFloat kBarGapBelowContent = 5;
constexpr NSInteger kAutomaticDismissal = -1;
constexpr NSInteger kAppPageButton = 1;
constexpr NSInteger kCancelButton = 2;

dispatch_queue_t globalQueue() { return dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0); }

// A host message that the receiver may not answer: a process without it gets zero, as from nil.
template <class R, class... A>
R ask(const Object* receiver, SEL sel, A&&... args) {
  if (!respondsToSelector(receiver, sel)) return R{};
  return send<R>(receiver, sel, std::forward<A>(args)...);
}
template <class R, class... A>
R ask(const id& receiver, SEL sel, A&&... args) {
  return ask<R>(receiver.get(), sel, std::forward<A>(args)...);
}

// Looked up anew at every call: the download may change, finish or go between any two reads.
id currentDownloadOf(const id& iconView) { return ask<id>(iconView, "currentDownload"_sel); }

// The placeholder behind the icon the view shows now; none once the icon is no downloading icon.
id placeholderOf(const id& iconView) {
  const id icon = ask<id>(iconView, "icon"_sel);
  if (!isKindOfClass(icon, objc_getClass("SBDownloadingIcon"))) return nullptr;
  return ask<id>(icon, "appPlaceholder"_sel);
}

// An entry of the store's dictionary in the download's metadata.
id metadataEntry(const id& download, const char* key) {
  const auto dictionary =
      std::dynamic_pointer_cast<NSDictionary>(ask<id>(ask<id>(download, "metadata"_sel), "dictionary"_sel));
  return dictionary ? dictionary->objectForKey(key) : nullptr;
}

std::string lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The artwork of the view's current download, read whole and decoded at one point per pixel.
// Only a web address is read: a file or any other scheme named by the store's metadata could
// point the read at a device file that never ends.
UIImageRef readArtwork(const id& iconView) {
  const auto address = stringOf(metadataEntry(currentDownloadOf(iconView), "thumbnail-url"));
  if (!address) return nullptr;
  const NSURLRef url = NSURL::URLWithString(*address);
  if (!url) return nullptr;
  const std::string scheme = lowercase(url->scheme());
  if (scheme != "https" && scheme != "http") return nullptr;
  const NSDataRef data = dataWithContentsOfURL(*url);
  return data ? UIImage::imageWithData(data->bytes(), 1) : nullptr;
}

// The status line: installing wins over downloading; a placeholder that does neither is either
// paused by the user or waiting for its turn (or gone), which is what the line then says.
std::string statusOf(const id& iconView) {
  std::optional<std::string> status;
  if (ask<bool>(placeholderOf(iconView), "isDownloading"_sel)) status = "Downloading...";
  if (ask<bool>(placeholderOf(iconView), "isInstalling"_sel)) status = "Installing...";
  if (status) return *status;
  return ask<bool>(placeholderOf(iconView), "isPaused"_sel) ? "Paused" : "Waiting...";
}

// The artist name as the metadata holds it, an empty one included; "Unknown" only stands in for a
// name the metadata does not have.
std::string developerOf(const id& iconView) {
  const auto name = stringOf(metadataEntry(currentDownloadOf(iconView), "playlistArtistName"));
  return name ? *name : "Unknown";
}

// The average speed as a whole number of bytes. With no time elapsed yet the speed is infinite,
// and with the clock set back before the start it is negative: neither is a speed to show, and
// both read as none rather than as 2.00 GB/s or a negative count.
std::int64_t speedInBytes(float speed) {
  if (!std::isfinite(speed) || speed <= 0) return 0;
  return truncToInt32(speed);
}

std::string timeText(const DownloadFigures& figures) {
  char text[48];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", figures.hours, figures.minutes, figures.seconds);
  return text;
}

std::mutex& hostLock() {
  static std::mutex lock;
  return lock;
}
std::string& hostSetting() {
  static std::string host = kDefaultAppStoreHost;
  return host;
}

}  // namespace

std::string appStoreHost() {
  std::lock_guard hold(hostLock());
  return hostSetting();
}

void setAppStoreHost(std::string host) {
  std::lock_guard hold(hostLock());
  hostSetting() = host.empty() ? std::string(kDefaultAppStoreHost) : std::move(host);
}

std::optional<std::string> storeItemNumber(const id& value) {
  if (const auto number = std::dynamic_pointer_cast<NSNumber>(value)) {
    if (number->kind() != NSNumber::Kind::Integer || number->longLongValue() < 0) return std::nullopt;
    return std::to_string(number->longLongValue());
  }
  const auto text = stringOf(value);
  if (!text || text->empty()) return std::nullopt;
  if (!std::all_of(text->begin(), text->end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  return text;
}

// --- Opening ---------------------------------------------------------------------------------------

DownloadInfoAlert::Look DownloadInfoAlert::Look::fromSettings() {
  const TweakSettings& s = settings();
  Look look;
  look.iconOnAlert = s.isIconOnAlert.load();
  look.alertSelected = s.alertSelected.load();
  look.alertColor = s.alertColor.load();
  look.alertAlpha = s.alertAlpha.load();
  look.alertTextColor = s.alertTextColor.load();
  return look;
}

void DownloadInfoAlert::open(const id& iconView, Look look) {
  if (!look.iconOnAlert) {
    build(iconView, look, nullptr);
    return;
  }
  // The bar's place depends on the artwork's size, so the alert waits for the read; the main
  // thread does not. The view travels back to the main queue with the image.
  dispatch_async(globalQueue(), [iconView, look = std::move(look)]() mutable {
    UIImageRef artwork = readArtwork(iconView);
    dispatch_async(dispatch_get_main_queue(),
                   [iconView = std::move(iconView), look = std::move(look), artwork = std::move(artwork)] {
                     build(iconView, look, artwork);
                   });
  });
}

void DownloadInfoAlert::build(const id& iconView, const Look& look, const UIImageRef& artwork) {
  std::shared_ptr<DownloadInfoAlert> self(new DownloadInfoAlert(iconView));

  const auto title = stringOf(ask<id>(placeholderOf(iconView), "applicationDisplayName"_sel));
  self->alert_ = ThemedAlertView::make(title, "Loading...", "Dismiss", {"App page", "Cancel"});
  if (!self->alert_) return;

  const CGFloat contentHeight = look.iconOnAlert ? kContentHeightWithArtwork : kContentHeightWithout;
  const UIViewRef content = UIView::make(CGRectMake(0, 0, kContentWidth, contentHeight));
  CGFloat barY = contentHeight + kBarGapBelowContent;
  if (look.iconOnAlert) {
    const UIImageViewRef artworkView = UIImageView::withImage(artwork);
    artworkView->setCenter(kArtworkCenter);
    artworkView->layer()->setCornerRadius(kArtworkCornerRadius);
    artworkView->setClipsToBounds(true);
    if (UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiomPhone)
      artworkView->setTransform(CGAffineTransformMakeScale(kPhoneArtworkScale, kPhoneArtworkScale));
    content->addSubview(artworkView);
    // The frame is the scaled one: the bar sits under the artwork as it is shown.
    barY = artworkView->frame().size.height + kBarGapBelowArtwork;
  }
  self->bar_ = UIProgressView::withStyle(UIProgressViewStyleDefault);
  self->bar_->setFrame(CGRectMake(0, barY, kContentWidth, kBarHeight));

  self->startTimer();
  content->addSubview(self->bar_);
  self->alert_->setContentView(content);
  applyAlertTheme(self->alert_, look.alertSelected, look.alertColor, look.alertAlpha, look.alertTextColor);
  self->alert_->showWithCompletion([self](id, NSInteger buttonIndex) { self->closed(buttonIndex); });
}

// --- Every second ----------------------------------------------------------------------------------

void DownloadInfoAlert::startTimer() {
  alertTimer_ = BlockTimer::scheduledTimerWithTimeInterval(kRefreshInterval, true,
                                                           [self = shared_from_this()](BlockTimer&) { self->tick(); });
}

void DownloadInfoAlert::tick() {
  dispatch_async(globalQueue(), [self = shared_from_this()]() mutable { figuresStep(std::move(self)); });
}

void DownloadInfoAlert::figuresStep(std::shared_ptr<DownloadInfoAlert> self) {
  const id& view = self->iconView_;
  // Every value comes from a lookup of its own: the download may change between two reads.
  const DownloadFigures figures =
      estimateTimeLeft(downloadFractionDone(currentDownloadOf(view)), downloadBytesDone(currentDownloadOf(view)),
                       downloadBytesTotal(currentDownloadOf(view)), downloadStartDate(currentDownloadOf(view)),
                       Clock::current().now());
  const std::string status = statusOf(view);

  if (figures.percent == 100 && settings().isAutoDismissAfterComplete.load() &&
      !self->dismissRequested_.exchange(true)) {
    dispatch_async(dispatch_get_main_queue(), [self] { self->dismissAutomatically(); });
  }

  std::string message = "Status: " + status;
  message += "\nSize: " + stringWithBytes(downloadBytesDone(currentDownloadOf(view))) + "/" +
             stringWithBytes(downloadBytesTotal(currentDownloadOf(view)));
  message += "\nTime: " + timeText(figures);
  message += "\nSpeed: " + stringWithBytes(speedInBytes(figures.speed)) + "/s";
  message += "\nPercent: " + std::to_string(figures.percent) + "%";
  message += "\nDeveloper: " + developerOf(view);

  // The last reference this step holds goes back with the message, so the alert and its views
  // are never released here.
  dispatch_async(dispatch_get_main_queue(), [self = std::move(self), message = std::move(message)] {
    self->displayStep(message);
  });
}

void DownloadInfoAlert::displayStep(const std::string& message) {
  // The bar follows the download's own fraction as it is now, not the message's whole percent.
  const auto progress = static_cast<float>(downloadFractionDone(currentDownloadOf(iconView_)));
  send(bar_, "setProgress:animated:"_sel, progress, false);
  send(alert_, "setMessage:"_sel, id(NSStr(message)));
}

void DownloadInfoAlert::dismissAutomatically() {
  send(alert_, "dismissWithClickedButtonIndex:animated:"_sel, kAutomaticDismissal, true);
}

// --- Once closed -----------------------------------------------------------------------------------

void DownloadInfoAlert::closed(NSInteger buttonIndex) {
  alertTimer_->invalidate();
  if (buttonIndex == kAppPageButton) openAppPage();
  else if (buttonIndex == kCancelButton) cancelDownload();
}

void DownloadInfoAlert::openAppPage() const {
  const auto item = storeItemNumber(metadataEntry(currentDownloadOf(iconView_), "itemId"));
  if (!item) return;
  if (const NSURLRef url = NSURL::URLWithString("https://" + appStoreHost() + "/us/app/id" + *item))
    UIApplication::sharedApplication()->openURL(url);
}

void DownloadInfoAlert::cancelDownload() const {
  const id placeholder = placeholderOf(iconView_);
  if (!ask<bool>(placeholder, "isCancelable"_sel)) return;
  if (const id download = currentDownloadOf(iconView_)) {
    const id manager = ask<id>(objc_getClass("SSDownloadManager"), "softwareDownloadManager"_sel);
    if (respondsToSelector(manager, "cancelDownloads:completionBlock:"_sel))
      send(manager, "cancelDownloads:completionBlock:"_sel, id(NSArray::make({download})), std::function<void()>{});
  }
  if (respondsToSelector(placeholder, "cancel"_sel)) send(placeholder, "cancel"_sel);
}

// --- The replacement of SBIconView's touchesEnded:withEvent: ---------------------------------------

void iconViewTouchesEnded(Object* self, SEL sel, id touches, id event) {
  // The home screen handles every tap first, the double tap's two included.
  callSlot(previousIconViewTouchesEnded, self, sel, touches, event);
  // The platform counts the taps; the third of a triple tap is no double tap.
  if (ask<NSUInteger>(ask<id>(touches, "anyObject"_sel), "tapCount"_sel) != 2) return;
  if (!isKindOfClass(ask<id>(self, "icon"_sel), objc_getClass("SBDownloadingIcon"))) return;
  const TweakSettings& s = settings();
  if (!s.isIconDoubleTap.load()) return;
  // Read again at every tap: turning the master switch off stops the alert at once, although
  // the hook stays installed until the next load.
  if (!s.isEnabled.load()) return;
  DownloadInfoAlert::open(retain(self), DownloadInfoAlert::Look::fromSettings());
}
