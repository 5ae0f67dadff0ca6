/*
 * Keeps a timer's block, interval and fire time in a State object of its own. One factory only
 * builds the timer; the other also adds it to the current run loop in the default mode.
 * Invalidating and reading the fire date both take the run loop's lock, since the schedule is
 * keyed by that fire time.
 */
#include "foundation/RunLoop.h"

#include "foundation/internal/RunLoopState.h"
#include "runtime/ClassBuilder.h"

using zk::foundation::loopState;

NSTimer::NSTimer(Class cls) : Object(cls), state_(std::make_shared<State>()) {}

Class NSTimer::staticClass() {
  static const Class cls = ClassBuilder<NSTimer>("NSTimer", Object::staticClass())
                               .method<&NSTimer::invalidate>("invalidate")
                               .method<&NSTimer::isValid>("isValid")
                               .method<&NSTimer::timeInterval>("timeInterval")
                               .method<&NSTimer::repeats>("repeats")
                               .method<&NSTimer::fireDate>("fireDate")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(NSTimer)

NSTimerRef NSTimer::timerWithTimeInterval(NSTimeInterval interval, bool repeats, Block block) {
  auto timer = std::make_shared<NSTimer>(staticClass());
  State& s = *timer->state_;
  // As on the platform, an interval that is not positive becomes 0.1 ms.
  s.interval = interval > 0 ? interval : 0.0001;
  s.repeats = repeats;
  s.block = std::make_shared<Block>(std::move(block));
  s.fireDate = Clock::current().uptime() + s.interval;
  return timer;
}

NSTimerRef NSTimer::scheduledTimerWithTimeInterval(NSTimeInterval interval, bool repeats, Block block) {
  NSTimerRef timer = timerWithTimeInterval(interval, repeats, std::move(block));
  NSRunLoop::currentRunLoop().addTimer(timer, NSDefaultRunLoopMode);
  return timer;
}

void NSTimer::invalidate() {
  auto& st = loopState();
  NSTimerRef scheduledRef;  // released after the lock: the last reference may be the schedule's
  std::shared_ptr<Block> block;
  {
    std::lock_guard guard(st.m);
    state_->valid.store(false);
    if (state_->scheduled) {
      // The key must still equal the one the entry was added under, or the entry is not found.
      auto it = st.schedule.find({state_->fireDate, state_->seq});
      if (it != st.schedule.end()) {
        scheduledRef = std::move(it->second.timer);
        st.schedule.erase(it);
      }
      state_->scheduled = false;
    }
    // Moved out so that, if this is the last reference, the block's captures are destroyed after
    // the guard is gone: their destructors may run code that needs this lock.
    block = std::move(state_->block);
  }
}

bool NSTimer::isValid() const { return state_->valid.load(); }

NSTimeInterval NSTimer::timeInterval() const { return state_->interval; }

bool NSTimer::repeats() const { return state_->repeats; }

NSTimeInterval NSTimer::fireDate() const {
  double onUptime;
  {
    std::lock_guard guard(loopState().m);
    onUptime = state_->fireDate;
  }
  const Clock& clock = Clock::current();
  // Shifts uptime to a date by the present gap between the two: fire time 105 at uptime 100 and
  // date 1000 gives 1005.
  return onUptime + (clock.now() - clock.uptime());
}
