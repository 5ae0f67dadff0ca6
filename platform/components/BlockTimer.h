// A repeating (or one-shot) timer that runs a block on the main run loop, in its default mode.
// The first tick comes one interval after it is scheduled.
//
// The run loop keeps a scheduled timer until it is invalidated. A timer given an owner refers to
// it without keeping it alive and stops for good at its first tick after the owner has gone,
// releasing its block then; that is how a timer serves a view or a screen without holding it.
#pragma once

#include "foundation/RunLoop.h"
#include "runtime/ClassBuilder.h"

#include <functional>
#include <memory>

class BlockTimer : public Object {
 public:
  using Block = std::function<void(BlockTimer& timer)>;
  explicit BlockTimer(Class cls);
  ~BlockTimer() override;
  static Class staticClass();

  // Message "scheduledTimerWithTimeInterval:repeats:block:" (class; the block is a
  // std::function<void()>).
  static std::shared_ptr<BlockTimer> scheduledTimerWithTimeInterval(NSTimeInterval interval, bool repeats, Block block);
  static std::shared_ptr<BlockTimer> scheduledTimerWithTimeInterval(NSTimeInterval interval, bool repeats,
                                                                    std::weak_ptr<Object> owner, Block block);

  // Messages "invalidate", "isValid", "timeInterval", "repeats".
  void invalidate();  // safe from inside the block; the block is released
  bool isValid() const;
  NSTimeInterval timeInterval() const { return interval_; }
  bool repeats() const { return repeats_; }
  // Ticks so far.
  unsigned long fireCount() const { return fires_; }

 private:
  void fire();

  NSTimerRef timer_;
  Block block_;
  std::weak_ptr<Object> owner_;
  bool hasOwner_ = false;
  NSTimeInterval interval_ = 0;
  bool repeats_ = false;
  unsigned long fires_ = 0;
};
using BlockTimerRef = std::shared_ptr<BlockTimer>;
