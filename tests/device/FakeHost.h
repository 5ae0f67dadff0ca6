// A host app made inside the test binary: the registry finds it by name, so HostProcess runs it
// without loading a module.
#pragma once

#include "foundation/Calendar.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "host/DumpFormat.h"
#include "host/HostApp.h"

#include <atomic>
#include <stdexcept>

// Its counters are moved by the timer, the queues and the notification center, and dump() shows
// them, so a test can tell from one line which work has run.
class FakeHostApp : public zk::device::HostApp {
 public:
  std::string name() const override { return "fakehost"; }
  std::string bundleIdentifier() const override { return "com.example.fake"; }
  std::string executableName() const override { return "Fake"; }
  std::vector<std::string> commandWords() const override { return {"fake"}; }

  void start() override {
    started_ = true;
    // The block keeps a bare pointer to this object, so the app must outlive any delivery of the
    // notification.
    timeChange_ = NSNotificationCenter::defaultCenter()->addObserverForName(
        "UIApplicationSignificantTimeChangeNotification", nullptr, [this](const NSNotification&) { ++timeChanges_; });
  }

  zk::device::CommandResult handleCommand(const std::vector<std::string>& words) override {
    // words[0] is the command word itself. Without a second word, sub is empty and the call ends
    // in the failure at the bottom.
    const std::string sub = words.size() > 1 ? words[1] : "";
    if (sub == "timer") {
      timer_ = NSTimer::scheduledTimerWithTimeInterval(1.0, true, [this](NSTimer&) { ++ticks_; });
      return zk::device::CommandResult::success({"timer on"});
    }
    if (sub == "later") {
      // Work on the global queue that hands its result back to the main queue.
      dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [this] {
        // The count is raised on the main queue, not on the worker, so handed_ needs no lock.
        dispatch_async(dispatch_get_main_queue(), [this] { ++handed_; });
      });
      return zk::device::CommandResult::success();
    }
    // Leaves by an exception, which the host has to turn into a failed reply.
    if (sub == "throw") throw std::runtime_error("boom");
    return zk::device::CommandResult::failure("fake: unknown command");
  }

  std::vector<std::string> dump() override {
    return {zk::device::DumpLine("fake")
                .yesNo("started", started_)
                .field("ticks", std::to_string(ticks_))
                .field("handed", std::to_string(handed_))
                .field("time-changes", std::to_string(timeChanges_))
                .string("zone", NSTimeZone::defaultTimeZoneName())};
  }

 private:
  bool started_ = false;
  int ticks_ = 0;
  int handed_ = 0;
  int timeChanges_ = 0;
  NSTimerRef timer_;
  id timeChange_;
};
