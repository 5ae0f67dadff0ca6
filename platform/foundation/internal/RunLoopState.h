// Private to the foundation module: the state the main run loop, timers, dispatch queues and the
// device-wide notification centre share.
#pragma once

#include "foundation/RunLoop.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace zk::foundation {

// Fire dates within this much of the current time count as due, so that a fire date computed
// as start + n * interval, or a dispatch time rounded to nanoseconds, is not missed by a rounding
// error when the virtual clock steps exactly to it.
inline constexpr double kDueTolerance = 1e-6;

using ScheduleKey = std::pair<double, std::uint64_t>;  // fire date, then order of scheduling

struct ScheduledItem {
  NSTimerRef timer;                  // a timer's next fire, or
  dispatch_block_t block;            // a delayed block for
  dispatch_queue_t queue = nullptr;  // this queue
};

struct LoopState {
  std::mutex m;
  std::condition_variable cv;
  std::deque<dispatch_block_t> mainQueue;
  std::map<ScheduleKey, ScheduledItem> schedule;
  std::uint64_t nextSeq = 0;
  int globalInFlight = 0;  // handed to the pool and not finished
  bool signalled = false;  // something was handed over since the loop last looked
  bool stopRequested = false;
};

// Every access takes `m`; the object is replaced only in a forked child.
LoopState& loopState();

// Any thread.
void enqueueMain(dispatch_block_t block);
void submitGlobal(dispatch_block_t block);
void wakeMain();

// The global queues' pool, around a fork (see NSRunLoop.cpp).
void poolPrepareFork();
void poolParentAfterFork();
void poolChildAfterFork();

// Worker threads of the global queue and the notification receiver never become the main thread.
void markHelperThread();
bool isHelperThread();

// Device-wide deliveries (DarwinNotify.cpp): whether any are waiting, for the run loop's waits.
bool darwinHasPending();

}  // namespace zk::foundation

struct NSTimer::State {
  NSTimeInterval interval = 0;
  bool repeats = false;
  std::atomic<bool> valid{true};
  // Guarded by the loop state's mutex.
  std::shared_ptr<NSTimer::Block> block;  // released when the timer ends
  double start = 0;                       // when it was added to the run loop
  std::uint64_t fires = 0;                // fires so far
  double fireDate = 0;
  std::uint64_t seq = 0;                  // order of scheduling, kept for every fire
  bool scheduled = false;                 // in the schedule now
};
