// The information alert a double tap on a downloading icon opens: titled with the app's name, its
// message lists the download's status, size, time left, speed, percent and developer, and below
// it the app's artwork and a progress bar. Every second alertTimer hands the figures to a global
// queue and the result back to the main queue; the three buttons close the alert ("Dismiss"),
// open the app's App Store page ("App page") or cancel the download ("Cancel"), and the alert
// closes by itself (index -1) when a tick finds the download at 100 percent.
//
// Ownership: the alert view keeps the alert while it is shown; the run loop keeps alertTimer,
// whose ticks hold this object (the icon view, the alert and the bar); the alert's completion
// holds it too (and so the timer) and stops the timer, so everything goes once the alert has
// closed and the last step in flight has run. Every step that touches a view runs on the main
// thread; blocks handed to a global queue hand their references back to the main queue, so no
// view is ever released on another thread.
#pragma once

#include "components/BlockTimer.h"
#include "components/ThemedAlertView.h"
#include "uikit/UIColor.h"
#include "uikit/UIImage.h"
#include "uikit/UIImageView.h"
#include "uikit/UIProgressView.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The web host of the App Store page that "App page" opens: https://HOST/us/app/idNUMBER.
inline constexpr const char* kDefaultAppStoreHost = "apps.apple.com";
std::string appStoreHost();
// Another host (a regional store, a test's); an empty host restores the default. Any thread.
void setAppStoreHost(std::string host);

// The text of a store item number as the page address takes it: only a whole decimal number (an
// integer number that is not negative, or a string of digits alone) gives one; anything else,
// nil included, gives none. The metadata comes from outside, so nothing else may reach the
// address.
std::optional<std::string> storeItemNumber(const id& value);

class DownloadInfoAlert : public std::enable_shared_from_this<DownloadInfoAlert> {
 public:
  // The settings that shape one alert, read once at the double tap.
  struct Look {
    bool iconOnAlert = true;
    std::int32_t alertSelected = 0;
    UIColorRef alertColor;
    float alertAlpha = 0.65f;
    std::int32_t alertTextColor = 0;

    static Look fromSettings();
  };

  // Opens an alert for `iconView` (main thread). With the artwork asked for, its address is
  // looked up and read on a global queue and the alert is built on the main queue once the read
  // has ended, so the home screen goes on while the network answers; without it the alert is
  // built at once.
  static void open(const id& iconView, Look look);

  DownloadInfoAlert(const DownloadInfoAlert&) = delete;
  DownloadInfoAlert& operator=(const DownloadInfoAlert&) = delete;

 private:
  explicit DownloadInfoAlert(id iconView) : iconView_(std::move(iconView)) {}

  static void build(const id& iconView, const Look& look, const UIImageRef& artwork);
  void startTimer();
  void tick();
  static void figuresStep(std::shared_ptr<DownloadInfoAlert> self);
  void displayStep(const std::string& message);
  void dismissAutomatically();
  void closed(NSInteger buttonIndex);
  void openAppPage() const;
  void cancelDownload() const;

  // Written before the first step is queued and never again; the global queue's steps read
  // only iconView_ and dismissRequested_.
  const id iconView_;
  ThemedAlertViewRef alert_;
  UIProgressViewRef bar_;
  BlockTimerRef alertTimer_;
  std::atomic<bool> dismissRequested_{false};
};
