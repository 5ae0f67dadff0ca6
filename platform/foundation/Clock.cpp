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
  static auto* r = new ClockRegistry;
  return *r;
}

}  // namespace

Clock& Clock::current() {
  ClockRegistry& r = registry();
  if (Clock* c = r.current.load(std::memory_order_acquire)) return *c;
  install(std::make_shared<RealClock>());
  return *r.current.load(std::memory_order_acquire);
}

void Clock::install(std::shared_ptr<Clock> clock) {
  if (!clock) clock = std::make_shared<RealClock>();
  ClockRegistry& r = registry();
  std::lock_guard guard(r.lock);
  r.installed.push_back(clock);
  r.current.store(clock.get(), std::memory_order_release);
}

NSTimeInterval RealClock::now() const {
  using namespace std::chrono;
  const auto sinceUnixEpoch = duration<double>(system_clock::now().time_since_epoch()).count();
  return sinceUnixEpoch - 978307200.0;
}

VirtualClock::VirtualClock(NSTimeInterval start) : now_(start) {}

NSTimeInterval VirtualClock::now() const { return now_.load(std::memory_order_acquire); }

void VirtualClock::set(NSTimeInterval t) { now_.store(t, std::memory_order_release); }

std::shared_ptr<VirtualClock> useVirtualClock(NSTimeInterval start) {
  auto clock = std::make_shared<VirtualClock>(start);
  Clock::install(clock);
  return clock;
}
