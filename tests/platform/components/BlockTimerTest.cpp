/*
 * Checks when a block timer ticks and who keeps it alive, on a virtual clock that each test sets
 * to 0 before scheduling. The run loop holds a scheduled timer together with its block, and either
 * an invalidation or the loss of the owner ends that hold.
 */
#include "components/BlockTimer.h"

#include <gtest/gtest.h>

namespace {

void run(NSTimeInterval seconds) { NSRunLoop::mainRunLoop().runFor(seconds); }

TEST(BlockTimerTest, RepeatsEveryIntervalFromOneIntervalAfterScheduling) {
  useVirtualClock(0);
  int ticks = 0;
  auto timer = BlockTimer::scheduledTimerWithTimeInterval(1.0, true, [&](BlockTimer&) { ++ticks; });
  run(0.99);
  EXPECT_EQ(ticks, 0);
  // The clock now stands at 0.99 + 2.5 = 3.49 s, past the ticks due at 1, 2 and 3 s but short of
  // the fourth.
  run(2.5);
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(timer->isValid());
  timer->invalidate();
  run(5);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(timer->isValid());
}

TEST(BlockTimerTest, TheRunLoopKeepsItUntilInvalidatedFromItsBlock) {
  useVirtualClock(0);
  int ticks = 0;
  std::weak_ptr<BlockTimer> weak;
  {
    auto timer = BlockTimer::scheduledTimerWithTimeInterval(0.5, true, [&](BlockTimer& t) {
      // Invalidating from inside the running block must work. Ticks fall at 0.5 and 1.0 s, and the
      // remaining two seconds add none.
      if (++ticks == 2) t.invalidate();
    });
    weak = timer;
  }
  run(3);
  EXPECT_EQ(ticks, 2);
  EXPECT_TRUE(weak.expired());  // released with its block once invalidated
}

TEST(BlockTimerTest, AnOwnedTimerStopsAtItsFirstTickAfterTheOwnerHasGone) {
  useVirtualClock(0);
  auto owner = std::make_shared<Object>(Object::staticClass());
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> heldWeak = held;
  auto timer = BlockTimer::scheduledTimerWithTimeInterval(1.0, true, owner, [held](BlockTimer&) { ++*held; });
  // The raw pointer stays valid after the reset because the block shares the integer. It may not
  // be read once the timer has let the block go.
  int* count = held.get();
  held.reset();
  run(2.5);
  EXPECT_EQ(*count, 2);
  owner.reset();
  EXPECT_FALSE(heldWeak.expired());  // nothing happens until the next tick
  run(1);
  EXPECT_FALSE(timer->isValid());
  EXPECT_TRUE(heldWeak.expired());  // the block and what it held are released
}

TEST(BlockTimerTest, OneShotAndTheMessageForm) {
  useVirtualClock(0);
  int ticks = 0;
  // In the message form the block takes no timer argument, unlike the C++ form.
  auto once = send<std::shared_ptr<BlockTimer>>(BlockTimer::staticClass(), "scheduledTimerWithTimeInterval:repeats:block:"_sel,
                                                0.2, false, std::function<void()>([&] { ++ticks; }));
  ASSERT_NE(once, nullptr);
  EXPECT_FALSE(once->repeats());
  run(1);
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(send<bool>(once, "isValid"_sel));
}

}  // namespace
