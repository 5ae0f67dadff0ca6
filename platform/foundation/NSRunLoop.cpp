#include "foundation/RunLoop.h"

#include "foundation/DarwinNotify.h"
#include "foundation/internal/RunLoopState.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zk::foundation {
namespace {

LoopState* g_state = new LoopState;  // never freed: blocks may still be handed over during exit
std::atomic<std::thread::id> g_mainThread{};
thread_local bool t_helperThread = false;

// The main loop's before-waiting observers. Each is shared so that one running may remove
// itself, or add another, without pulling the function from under its own call.
struct BeforeWaiting {
  std::uint64_t token;
  std::shared_ptr<const NSRunLoop::BeforeWaitingObserver> observer;
};
std::mutex g_observersLock;
std::vector<BeforeWaiting> g_observers;
std::uint64_t g_nextObserverToken = 1;

// A fork keeps only the forking thread: the child takes the loop's queue and timers over into a
// fresh state (the old mutex and condition variable may still be owned by threads that are gone),
// and global work that was in flight stays with the parent.
void lockForFork() {
  g_observersLock.lock();
  g_state->m.lock();
  poolPrepareFork();
}
void unlockAfterFork() {
  poolParentAfterFork();
  g_state->m.unlock();
  g_observersLock.unlock();
}
void takeOverInChild() {
  poolChildAfterFork();
  g_observersLock.unlock();  // locked by this very thread, the only one the child has
  LoopState* old = g_state;
  auto* fresh = new LoopState;
  fresh->mainQueue = std::move(old->mainQueue);
  fresh->schedule = std::move(old->schedule);
  fresh->nextSeq = old->nextSeq;
  old->m.unlock();
  g_state = fresh;  // the old state is left behind on purpose
}
[[maybe_unused]] const int g_forkHandlers = pthread_atfork(&lockForFork, &unlockAfterFork, &takeOverInChild);

}  // namespace

LoopState& loopState() { return *g_state; }

void markHelperThread() { t_helperThread = true; }
bool isHelperThread() { return t_helperThread; }

void wakeMain() {
  LoopState& st = loopState();
  {
    std::lock_guard guard(st.m);
    st.signalled = true;
  }
  st.cv.notify_all();
}

void enqueueMain(dispatch_block_t block) {
  LoopState& st = loopState();
  {
    std::lock_guard guard(st.m);
    st.mainQueue.push_back(std::move(block));
    st.signalled = true;
  }
  st.cv.notify_all();
}

}  // namespace zk::foundation

using namespace zk::foundation;

namespace {

NSRunLoop g_mainLoop;

void claimMainThreadIfUnset() {
  if (isHelperThread()) return;
  std::thread::id none;
  g_mainThread.compare_exchange_strong(none, std::this_thread::get_id());
}

bool isTheMainLoop(const NSRunLoop* loop) { return loop == &g_mainLoop; }

void requireMainThread(const char* what) {
  claimMainThreadIfUnset();
  if (!isMainThread())
    rt_fatal(std::string("NSRunLoop::") + what + " runs the main run loop and must be called on the main thread");
}

bool modeRunsHere(const std::string& mode) {
  return mode == NSDefaultRunLoopMode || mode == NSRunLoopCommonModes;
}

// Runs the main queue until it is empty, one block at a time, unlocked.
bool drainMainQueue() {
  bool ran = false;
  for (;;) {
    dispatch_block_t block;
    {
      LoopState& st = loopState();
      std::lock_guard guard(st.m);
      if (st.mainQueue.empty()) return ran;
      block = std::move(st.mainQueue.front());
      st.mainQueue.pop_front();
    }
    if (block) block();
    ran = true;
  }
}

// Fire dates here are points of the clock's uptime, which a date set back or ahead leaves alone.
// The next fire date of a repeating timer that has just fired: start plus a whole number of
// intervals, the first one after `now` (a run loop that was late skips the fires it missed, as
// the platform's does). Counting from the start keeps fire dates free of accumulated rounding.
double nextFireDate(NSTimer::State& s, double now) {
  ++s.fires;
  std::uint64_t n = s.fires + 1;
  double next = s.start + static_cast<double>(n) * s.interval;
  if (next <= now) {
    n = static_cast<std::uint64_t>((now - s.start) / s.interval) + 1;
    next = s.start + static_cast<double>(n) * s.interval;
    while (next <= now) next = s.start + static_cast<double>(++n) * s.interval;
  }
  s.fires = n - 1;
  return next;
}

// Fires the earliest item that is due at `now`, if any.
bool fireOneDue(double now) {
  LoopState& st = loopState();
  std::unique_lock lock(st.m);
  auto it = st.schedule.begin();
  if (it == st.schedule.end() || it->first.first > now + kDueTolerance) return false;
  ScheduledItem item = std::move(it->second);
  st.schedule.erase(it);
  if (!item.timer) {
    lock.unlock();
    if (item.queue == dispatch_get_main_queue()) {
      if (item.block) item.block();
    } else {
      submitGlobal(std::move(item.block));
    }
    return true;
  }
  NSTimer::State& s = *item.timer->state();
  s.scheduled = false;
  if (!s.valid.load()) return true;
  std::shared_ptr<NSTimer::Block> block = s.block;  // keeps the block alive if it invalidates its timer
  lock.unlock();
  if (block && *block) (*block)(*item.timer);
  lock.lock();
  if (s.repeats && s.valid.load() && !s.scheduled) {
    const double next = nextFireDate(s, std::max(Clock::current().uptime(), s.fireDate));
    s.fireDate = next;
    st.schedule.emplace(ScheduleKey{next, s.seq}, ScheduledItem{item.timer, nullptr, nullptr});
    s.scheduled = true;
  } else if (!s.repeats && !s.scheduled) {
    s.valid.store(false);
    s.block.reset();
  }
  return true;
}

// Runs every observer once, unlocked, from a copy of the list: one may remove itself or add
// another, and the others still run in this round. Answers whether any did work.
bool runBeforeWaitingObservers() {
  std::vector<std::shared_ptr<const NSRunLoop::BeforeWaitingObserver>> round;
  {
    std::lock_guard guard(g_observersLock);
    if (g_observers.empty()) return false;
    round.reserve(g_observers.size());
    for (const auto& entry : g_observers) round.push_back(entry.observer);
  }
  bool worked = false;
  for (const auto& observer : round)
    if (*observer && (*observer)()) worked = true;
  return worked;
}

std::optional<double> earliestFireDate() {
  LoopState& st = loopState();
  std::lock_guard guard(st.m);
  if (st.schedule.empty()) return std::nullopt;
  return st.schedule.begin()->first.first;
}

bool anythingHandedOver(LoopState& st) {
  return st.signalled || st.stopRequested || !st.mainQueue.empty() || darwinHasPending();
}

// Real clock: sleeps until the next fire date, `deadline`, or a hand-over, whichever is first.
void sleepUntilNextEvent(std::optional<double> deadline) {
  LoopState& st = loopState();
  std::unique_lock lock(st.m);
  if (anythingHandedOver(st)) {
    st.signalled = false;
    return;
  }
  std::optional<double> wakeAt = deadline;
  if (!st.schedule.empty()) {
    const double next = st.schedule.begin()->first.first;
    wakeAt = wakeAt ? std::min(*wakeAt, next) : next;
  }
  if (wakeAt) {
    const double seconds = std::max(0.0, *wakeAt - Clock::current().uptime());
    st.cv.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return anythingHandedOver(st); });
  } else {
    st.cv.wait(lock, [&] { return anythingHandedOver(st); });
  }
  st.signalled = false;
}

bool consumeStop() {
  LoopState& st = loopState();
  std::lock_guard guard(st.m);
  return std::exchange(st.stopRequested, false);
}

}  // namespace

void setMainThreadToCurrent() { g_mainThread.store(std::this_thread::get_id()); }

bool isMainThread() { return g_mainThread.load() == std::this_thread::get_id(); }

NSRunLoop& NSRunLoop::mainRunLoop() {
  claimMainThreadIfUnset();
  return g_mainLoop;
}

NSRunLoop& NSRunLoop::currentRunLoop() {
  claimMainThreadIfUnset();
  if (isMainThread()) return g_mainLoop;
  // Another thread's run loop: nobody runs it, so what is added to it never fires, as on the
  // platform for a thread that does not run its loop.
  thread_local NSRunLoop threadLoop;
  return threadLoop;
}

void NSRunLoop::addTimer(const NSTimerRef& timer, const std::string& mode) {
  if (!timer || !isTheMainLoop(this) || !modeRunsHere(mode)) return;
  NSTimer::State& s = *timer->state();
  LoopState& st = loopState();
  {
    std::lock_guard guard(st.m);
    if (!s.valid.load() || s.scheduled) return;
    s.start = Clock::current().uptime();
    s.fires = 0;
    s.fireDate = s.start + s.interval;
    s.seq = st.nextSeq++;
    st.schedule.emplace(ScheduleKey{s.fireDate, s.seq}, ScheduledItem{timer, nullptr, nullptr});
    s.scheduled = true;
    st.signalled = true;
  }
  st.cv.notify_all();
}

bool NSRunLoop::runUntilIdle() {
  if (!isTheMainLoop(this)) return false;
  requireMainThread("runUntilIdle");
  bool ran = false;
  for (;;) {
    if (drainMainQueue()) {
      ran = true;
      continue;
    }
    if (DarwinNotify::deliverPending() > 0) {
      ran = true;
      continue;
    }
    if (fireOneDue(Clock::current().uptime())) {
      ran = true;
      continue;
    }
    // Nothing else is due now: the observers' turn, before the loop waits or the clock moves.
    if (runBeforeWaitingObservers()) {
      ran = true;
      continue;
    }
    // Idle at this time, unless global-queue work is still running: it may hand work back.
    LoopState& st = loopState();
    std::unique_lock lock(st.m);
    if (st.globalInFlight == 0 && st.mainQueue.empty()) break;
    st.cv.wait(lock, [&] { return st.globalInFlight == 0 || !st.mainQueue.empty() || darwinHasPending(); });
  }
  return ran;
}

void NSRunLoop::runFor(NSTimeInterval seconds) {
  if (!isTheMainLoop(this)) return;
  requireMainThread("runFor");
  Clock& clock = Clock::current();
  const double target = clock.uptime() + std::max(0.0, seconds);
  if (clock.isVirtual()) {
    auto* virtualClock = dynamic_cast<VirtualClock*>(&clock);
    runUntilIdle();
    if (virtualClock == nullptr) return;  // a clock that cannot be moved: nothing more to run
    for (;;) {
      const std::optional<double> next = earliestFireDate();
      if (!next || *next > target + kDueTolerance) break;
      virtualClock->advanceTo(std::min(*next, target));
      runUntilIdle();
    }
    virtualClock->advanceTo(target);
    runUntilIdle();
    return;
  }
  for (;;) {
    runUntilIdle();
    if (clock.uptime() >= target) return;
    sleepUntilNextEvent(target);
  }
}

void NSRunLoop::run() {
  if (!isTheMainLoop(this)) return;
  requireMainThread("run");
  Clock& clock = Clock::current();
  auto* virtualClock = dynamic_cast<VirtualClock*>(&clock);
  for (;;) {
    runUntilIdle();
    if (consumeStop()) return;
    if (clock.isVirtual() && virtualClock != nullptr) {
      const std::optional<double> next = earliestFireDate();
      if (next) {
        virtualClock->advanceTo(*next);
        continue;
      }
    }
    sleepUntilNextEvent(std::nullopt);
  }
}

void NSRunLoop::stop() {
  LoopState& st = loopState();
  {
    std::lock_guard guard(st.m);
    st.stopRequested = true;
  }
  st.cv.notify_all();
}

void NSRunLoop::wake() { wakeMain(); }

std::uint64_t NSRunLoop::addBeforeWaitingObserver(BeforeWaitingObserver observer) {
  if (!isTheMainLoop(this)) return 0;
  std::lock_guard guard(g_observersLock);
  const std::uint64_t token = g_nextObserverToken++;
  g_observers.push_back({token, std::make_shared<const BeforeWaitingObserver>(std::move(observer))});
  return token;
}

void NSRunLoop::removeBeforeWaitingObserver(std::uint64_t token) {
  std::lock_guard guard(g_observersLock);
  std::erase_if(g_observers, [token](const BeforeWaiting& entry) { return entry.token == token; });
}
