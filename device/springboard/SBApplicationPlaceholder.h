// The home screen's stand-in for an app that is being downloaded or installed.
//
// Messages: "applicationBundleID", "applicationDisplayName" (NSString); "isDownloading",
// "isInstalling", "isPaused", "isCancelable" (bool); "cancel", "pause", "resume"; and
// "_progressChanged", which the home screen sends (through the runtime) whenever the
// placeholder's progress or state changes, and whose own handling updates the icon.
//
// Identity never changes; state and fraction are atomics, since the home screen's background work
// reads them beside the main thread. The handler belongs to the main thread.
#pragma once

#include "foundation/Values.h"

#include <atomic>
#include <functional>
#include <string>

class SBApplicationPlaceholder : public Object {
 public:
  enum class State { Downloading, Paused, Installing, Cancelled, Finished };
  enum class Event { ProgressChanged, Cancelled, Paused, Resumed };
  using Handler = std::function<void(Event, SBApplicationPlaceholder&)>;

  explicit SBApplicationPlaceholder(Class cls) : Object(cls) {}
  static Class staticClass();
  static std::shared_ptr<SBApplicationPlaceholder> make(const std::string& bundleIdentifier, const std::string& displayName);

  id applicationBundleID() const { return bundleIdentifier_; }
  id applicationDisplayName() const { return displayName_; }
  const std::string& bundleID() const { return bundleIdentifier_->value(); }
  const std::string& displayName() const { return displayName_->value(); }

  bool isDownloading() const { return state() == State::Downloading; }
  bool isInstalling() const { return state() == State::Installing; }
  bool isPaused() const { return state() == State::Paused; }
  // While the bytes are still coming (or waiting to), not once installing has begun.
  bool isCancelable() const { return state() == State::Downloading || state() == State::Paused; }

  // The user's requests. Each changes the state when it applies (cancel when cancelable, pause
  // while downloading, resume while paused) and then tells the handler; otherwise nothing happens.
  void cancel();
  void pause();
  void resume();
  // "_progressChanged": the host's own handling hands the change to the handler.
  void progressChanged();

  // The home screen's side.
  State state() const { return state_.load(std::memory_order_relaxed); }
  void setState(State state) { state_.store(state, std::memory_order_relaxed); }
  double fraction() const { return fraction_.load(std::memory_order_relaxed); }
  void setFraction(double fraction) { fraction_.store(fraction, std::memory_order_relaxed); }
  void setHandler(Handler handler) { handler_ = std::move(handler); }  // main thread

 private:
  void notify(Event event);

  NSStringRef bundleIdentifier_;
  NSStringRef displayName_;
  std::atomic<State> state_{State::Downloading};
  std::atomic<double> fraction_{0};
  Handler handler_;
};
using SBApplicationPlaceholderRef = std::shared_ptr<SBApplicationPlaceholder>;
