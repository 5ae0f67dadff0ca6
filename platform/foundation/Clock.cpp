/*
 * Keeps the process's current clock and implements a real and a virtual one. Readers load an
 * atomic pointer without the lock; installing takes the lock, stores the clock in a list that
 * keeps it alive, then publishes it. The virtual clock moves only when told to.
 */
#include "foundation/RunLoop.h"

#include <chrono>
#include <mutex>
#include <vector>

namespace {

// Every clock ever installed stays alive until the process ends: Clock::current() hands out a
// reference, and a thread may still hold one when a test installs the next clock.
struct ClockRegistry {
  std::mutex lock;
  std::vector<std::shared_ptr<Clock>> installed;
  std::atomic<Clock*> current{nullptr};
};

ClockRegistry& registry() {
  // Never freed, so clocks stay usable while statics are destroyed at exit.
  static auto* r = new ClockRegistry;
  return *r;
}

}  // namespace

Clock& Clock::current() {
  ClockRegistry& r = registry();
  if (Clock* c = r.current.load(std::memory_order_acquire)) return *c;
  // Threads racing here may each install a clock; the load below returns whichever is current by
  // then.
  install(std::make_shared<RealClock>());
  return *r.current.load(std::memory_order_acquire);
}

void Clock::install(std::shared_ptr<Clock> clock) {
  if (!clock) clock = std::make_shared<RealClock>();
  ClockRegistry& r = registry();
  std::lock_guard guard(r.lock);
  // Stored first, so the published pointer already has an owner.
  r.installed.push_back(clock);
  r.current.store(clock.get(), std::memory_order_release);
}

NSTimeInterval RealClock::now() const {
  using namespace std::chrono;
  const auto sinceUnixEpoch = duration<double>(system_clock::now().time_since_epoch()).count();
  return sinceUnixEpoch - 978307200.0;
}

NSTimeInterval RealClock::uptime() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

VirtualClock::VirtualClock(NSTimeInterval start) : uptime_(start) {}

NSTimeInterval VirtualClock::now() const {
  std::lock_guard guard(lock_);
  // After set(5000) at uptime 100, advancing to 130 gives 5000 + (130 - 100) = 5030.
  return dateSet_ ? setDate_ + (uptime_ - setAtUptime_) : uptime_;
}

NSTimeInterval VirtualClock::uptime() const {
  std::lock_guard guard(lock_);
  return uptime_;
}

void VirtualClock::set(NSTimeInterval date) {
  std::lock_guard guard(lock_);
  dateSet_ = true;
  setDate_ = date;
  setAtUptime_ = uptime_;
}

void VirtualClock::advanceTo(NSTimeInterval uptime) {
  std::lock_guard guard(lock_);
  // An earlier uptime is ignored, so uptime never runs backwards.
  if (uptime > uptime_) uptime_ = uptime;
}

std::shared_ptr<VirtualClock> useVirtualClock(NSTimeInterval start) {
  auto clock = std::make_shared<VirtualClock>(start);
  Clock::install(clock);
  return clock;
}
