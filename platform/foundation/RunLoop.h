// Time, the main run loop, timers and dispatch queues.
//
// A clock object decides time for the whole process: real in the device demo, virtual in tests
// and scenario runs. On a virtual clock nothing waits: advancing the clock fires the due timers in
// order of their fire dates (and of their scheduling, for equal dates; a repeating timer keeps the
// place it got when it was added), runs the main queue and waits for global-queue work in flight,
// until the process is idle at the new time. Fire dates within a microsecond of a step count as
// due at that step.
//
// A clock keeps two times: the date, which the user (or a scenario) may set, and the uptime, which
// only moves forward. Timers and dispatch times run on the uptime, so a date set back or ahead
// leaves every interval as it was; only what reads the date sees the change.
#pragma once

#include "runtime/Runtime.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

using NSTimeInterval = double;

class Clock {
 public:
  virtual ~Clock() = default;
  // The date: seconds since the platform's reference date (2001-01-01 00:00:00 UTC).
  virtual NSTimeInterval now() const = 0;
  // Seconds on the monotonic clock, from a start of its own; never goes back.
  virtual NSTimeInterval uptime() const = 0;
  virtual bool isVirtual() const = 0;

  // The process's clock; a real clock until another is installed.
  static Clock& current();
  static void install(std::shared_ptr<Clock> clock);
};

class RealClock : public Clock {
 public:
  NSTimeInterval now() const override;
  NSTimeInterval uptime() const override;
  bool isVirtual() const override { return false; }
};

// Starts with the uptime equal to the date, so that until the date is set a fire date reads the
// same on both.
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(NSTimeInterval start = 0);
  NSTimeInterval now() const override;
  NSTimeInterval uptime() const override;
  bool isVirtual() const override { return true; }
  // Sets the date, as the user does in Settings, without running anything; the uptime stays.
  void set(NSTimeInterval date);
  // Moves time forward to the uptime `uptime` (never back), the date by as much, without running
  // anything: the run loop steps the clock so.
  void advanceTo(NSTimeInterval uptime);

 private:
  mutable std::mutex lock_;  // the two move together for readers on any thread
  NSTimeInterval uptime_;
  // The date last set and the uptime it was set at; until then the date is the uptime itself.
  bool dateSet_ = false;
  NSTimeInterval setDate_ = 0;
  NSTimeInterval setAtUptime_ = 0;
};

// Installs a virtual clock for the process and answers it (tests call this first).
std::shared_ptr<VirtualClock> useVirtualClock(NSTimeInterval start = 0);

class NSTimer;
using NSTimerRef = std::shared_ptr<NSTimer>;

inline const std::string NSDefaultRunLoopMode = "kCFRunLoopDefaultMode";
// Timers added in the common modes fire in the default mode too; other modes never run here.
inline const std::string NSRunLoopCommonModes = "kCFRunLoopCommonModes";

class NSRunLoop {
 public:
  static NSRunLoop& mainRunLoop();
  // The main run loop on the main thread; another thread gets a loop of its own that nobody
  // runs, so a timer added to it never fires (as on the platform).
  static NSRunLoop& currentRunLoop();
  void addTimer(const NSTimerRef& timer, const std::string& mode);

  // Main thread only.
  // Runs what is due now: main-queue blocks, device-wide deliveries, due timers, then the
  // before-waiting observers; repeats until nothing is left at the current time, waiting for
  // global-queue work in flight. Answers whether anything ran.
  bool runUntilIdle();
  // Virtual clock: moves time forward to `now + seconds` step by step, each step to the next
  // timer fire date or queued delay, running everything due at each step. Real clock: runs for
  // that long, sleeping between events. stop() does not end it.
  void runFor(NSTimeInterval seconds);
  // Runs until stop() is called from any thread (a stop requested before is honoured at once).
  // Real clock: sleeps between events. Virtual clock: jumps from one fire date to the next, and
  // sleeps only when nothing is scheduled, until work is handed over.
  void run();
  void stop();
  // Wakes the main run loop (any thread) because work has been handed to it.
  void wake();

  // Work the main run loop does once it has run everything due at the current time, before it
  // waits or moves the clock on: the platform commits its layout and drawing from such an
  // observer, once per turn however many changes the turn made. An observer answers whether it
  // did any work; the loop then runs what that work left due now, and its observers again, before
  // it waits. Observers run on the main thread in the order they were added; any thread may add
  // or remove one. Another thread's loop never runs its observers (and answers 0).
  using BeforeWaitingObserver = std::function<bool()>;
  std::uint64_t addBeforeWaitingObserver(BeforeWaitingObserver observer);
  void removeBeforeWaitingObserver(std::uint64_t token);
};

// Identifies the main thread of this process: the one that first touched the main run loop, or
// the one a host names explicitly.
void setMainThreadToCurrent();
bool isMainThread();

class NSTimer : public Object {
 public:
  using Block = std::function<void(NSTimer&)>;
  NSTimer(Class cls);
  static Class staticClass();

  // Not yet scheduled; add it to a run loop to start it. The first fire is one interval after it
  // is added.
  static NSTimerRef timerWithTimeInterval(NSTimeInterval interval, bool repeats, Block block);
  // Made and added to the current (main) run loop in the default mode.
  static NSTimerRef scheduledTimerWithTimeInterval(NSTimeInterval interval, bool repeats, Block block);

  void invalidate();  // the run loop releases the timer and its block; safe from inside the block
  bool isValid() const;
  NSTimeInterval timeInterval() const;
  bool repeats() const;
  NSTimeInterval fireDate() const;  // a date: the next fire on the uptime, read against the date now

  struct State;
  std::shared_ptr<State> state() const { return state_; }

 private:
  std::shared_ptr<State> state_;
};

// Grand Central Dispatch, as the system uses it.
struct dispatch_queue_s;
using dispatch_queue_t = dispatch_queue_s*;
using dispatch_block_t = std::function<void()>;
using dispatch_time_t = std::uint64_t;
inline constexpr long DISPATCH_QUEUE_PRIORITY_HIGH = 2;
inline constexpr long DISPATCH_QUEUE_PRIORITY_DEFAULT = 0;
inline constexpr long DISPATCH_QUEUE_PRIORITY_LOW = -2;
inline constexpr long DISPATCH_QUEUE_PRIORITY_BACKGROUND = -32768;
inline constexpr dispatch_time_t DISPATCH_TIME_NOW = 0;
inline constexpr dispatch_time_t DISPATCH_TIME_FOREVER = ~0ull;  // dispatch_after drops the block
inline constexpr std::int64_t NSEC_PER_SEC = 1000000000;

dispatch_queue_t dispatch_get_main_queue();
// A real thread pool, shared by every priority: its work runs beside the main thread. A delayed
// block for it (dispatch_after) is handed to the pool by the main run loop when it is due.
dispatch_queue_t dispatch_get_global_queue(long priority, unsigned long flags);
void dispatch_async(dispatch_queue_t queue, dispatch_block_t block);
// Times are the process clock's uptime (virtual in tests), so delays follow the clock that decides
// time and keep their length when the date is set.
dispatch_time_t dispatch_time(dispatch_time_t when, std::int64_t deltaNanoseconds);
void dispatch_after(dispatch_time_t when, dispatch_queue_t queue, dispatch_block_t block);
