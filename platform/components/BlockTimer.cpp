#include "components/BlockTimer.h"

namespace {
id msgSchedule(Class, NSTimeInterval interval, bool repeats, std::function<void()> block) {
  return BlockTimer::scheduledTimerWithTimeInterval(interval, repeats, [block = std::move(block)](BlockTimer&) {
    if (block) block();
  });
}
}  // namespace

BlockTimer::BlockTimer(Class cls) : Object(cls) {}

BlockTimer::~BlockTimer() {
  if (timer_) timer_->invalidate();
}

Class BlockTimer::staticClass() {
  static const Class cls = ClassBuilder<BlockTimer>("BlockTimer", Object::staticClass())
                               .classMethod<&msgSchedule>("scheduledTimerWithTimeInterval:repeats:block:")
                               .method<&BlockTimer::invalidate>("invalidate")
                               .method<&BlockTimer::isValid>("isValid")
                               .method<&BlockTimer::timeInterval>("timeInterval")
                               .method<&BlockTimer::repeats>("repeats")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(BlockTimer)

std::shared_ptr<BlockTimer> BlockTimer::scheduledTimerWithTimeInterval(NSTimeInterval interval, bool repeats, Block block) {
  auto t = std::make_shared<BlockTimer>(staticClass());
  t->interval_ = interval;
  t->repeats_ = repeats;
  t->block_ = std::move(block);
  // The run loop's timer holds this object, so a scheduled timer lives until it is invalidated.
  t->timer_ = NSTimer::scheduledTimerWithTimeInterval(interval, repeats, [t](NSTimer&) { t->fire(); });
  return t;
}

std::shared_ptr<BlockTimer> BlockTimer::scheduledTimerWithTimeInterval(NSTimeInterval interval, bool repeats,
                                                                       std::weak_ptr<Object> owner, Block block) {
  auto t = scheduledTimerWithTimeInterval(interval, repeats, std::move(block));
  t->owner_ = std::move(owner);
  t->hasOwner_ = true;
  return t;
}

void BlockTimer::fire() {
  if (!timer_) return;
  if (hasOwner_ && owner_.expired()) {
    invalidate();
    return;
  }
  ++fires_;
  auto keep = std::static_pointer_cast<BlockTimer>(shared_from_this());
  Block block = block_;  // the block may invalidate the timer and so release block_
  if (block) block(*this);
  if (!repeats_) invalidate();
}

void BlockTimer::invalidate() {
  if (!timer_) return;
  // Dropping our reference first: the run loop releases the NSTimer, its block and, through it,
  // this object once the current tick has returned.
  auto timer = std::move(timer_);
  block_ = nullptr;
  timer->invalidate();
}

bool BlockTimer::isValid() const { return timer_ && timer_->isValid(); }
