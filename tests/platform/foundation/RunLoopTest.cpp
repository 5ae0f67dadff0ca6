/*
 * Drives the main run loop through timers, dispatch queues, before-waiting observers and threads,
 * and checks what ran, in which order and at what time. The fixture puts a virtual clock at 1000,
 * so runFor moves time without any waiting, while runUntilIdle runs what is due and leaves the
 * time alone. Callbacks append to a log or a counter, which the test compares once the run has
 * returned. The main loop is shared by the whole process, so the tests take back their observers
 * and repeating timers. The last test installs a real clock and has a worker thread end the run.
 */
#include "foundation/RunLoop.h"

#include "foundation/Values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

class RunLoopTest : public testing::Test {
 protected:
  // Every test starts at date 1000, so an expected 1001.5 means 1.5 s into the test.
  void SetUp() override { clock_ = useVirtualClock(1000); }
  double now() const { return clock_->now(); }
  NSRunLoop& loop() { return NSRunLoop::mainRunLoop(); }
  std::shared_ptr<VirtualClock> clock_;
  std::vector<std::string> log_;
};

TEST_F(RunLoopTest, TimersFireInOrderOfFireDateThenOfScheduling) {
  // b and c both fall on 1002 and a on 1001, so the expected order needs the sort by date and, for
  // the tie, the order of scheduling. d is a delayed block for the same moment, scheduled last and
  // therefore run last.
  NSTimer::scheduledTimerWithTimeInterval(2.0, false, [&](NSTimer&) { log_.push_back("b@" + std::to_string(int(now()))); });
  NSTimer::scheduledTimerWithTimeInterval(1.0, false, [&](NSTimer&) { log_.push_back("a@" + std::to_string(int(now()))); });
  NSTimer::scheduledTimerWithTimeInterval(2.0, false, [&](NSTimer&) { log_.push_back("c@" + std::to_string(int(now()))); });
  dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 2 * NSEC_PER_SEC), dispatch_get_main_queue(), [&] { log_.push_back("d"); });
  // Ends between the two due dates: the clock still goes to 1001.5, although no work falls there.
  loop().runFor(1.5);
  EXPECT_EQ(log_, (std::vector<std::string>{"a@1001"}));
  EXPECT_DOUBLE_EQ(now(), 1001.5);
  loop().runFor(10);
  EXPECT_EQ(log_, (std::vector<std::string>{"a@1001", "b@1002", "c@1002", "d"}));
  EXPECT_DOUBLE_EQ(now(), 1011.5);
}

TEST_F(RunLoopTest, ARepeatingTimerFiresEveryIntervalFromItsStartUntilInvalidated) {
  std::vector<double> fires;
  // The block refers to the local vector, so the timer must be invalid before the test returns;
  // the fifth call sees to that.
  auto timer = NSTimer::scheduledTimerWithTimeInterval(0.1, true, [&](NSTimer& t) {
    fires.push_back(now() - 1000);
    if (fires.size() == 5) t.invalidate();  // from inside its own block
  });
  EXPECT_TRUE(timer->isValid());
  EXPECT_DOUBLE_EQ(timer->fireDate(), 1000.1);
  loop().runFor(0.3);
  ASSERT_EQ(fires.size(), 3u);  // 0.1, 0.2 and 0.3, the last exactly at the end of the run
  loop().runFor(5);
  ASSERT_EQ(fires.size(), 5u);
  // 0.1 has no exact binary form and the subtraction of 1000 adds rounding, hence a tolerance in
  // place of equality.
  for (std::size_t i = 0; i < fires.size(); ++i) EXPECT_NEAR(fires[i], 0.1 * double(i + 1), 1e-9);
  EXPECT_FALSE(timer->isValid());
}

TEST_F(RunLoopTest, InvalidateReleasesTheBlockAndAOneShotTimerEndsAfterFiring) {
  auto held = std::make_shared<int>(0);
  // After the reset below, the block's copy is the only owner, so this weak pointer tells whether
  // the timer still holds its block.
  std::weak_ptr<int> watch = held;
  auto timer = NSTimer::scheduledTimerWithTimeInterval(1, true, [held](NSTimer&) { ++*held; });
  held.reset();
  loop().runFor(2);
  EXPECT_EQ(*watch.lock(), 2);
  timer->invalidate();
  // The timer object is still alive here, so it is invalidate() that let go of the block, not the
  // timer's destruction.
  EXPECT_TRUE(watch.expired());
  loop().runFor(5);

  int shots = 0;
  auto once = NSTimer::scheduledTimerWithTimeInterval(1, false, [&](NSTimer&) { ++shots; });
  loop().runFor(5);
  EXPECT_EQ(shots, 1);
  EXPECT_FALSE(once->isValid());
}

TEST_F(RunLoopTest, ATimerStartsWhenAddedAndOnlyInTheModesThatRun) {
  int fired = 0;
  auto timer = NSTimer::timerWithTimeInterval(1, false, [&](NSTimer&) { ++fired; });
  loop().runFor(5);
  EXPECT_EQ(fired, 0);  // not added yet
  loop().addTimer(timer, NSDefaultRunLoopMode);
  // The interval counts from the adding, not from the creation: made at 1000, added at 1005, due
  // at 1006.
  EXPECT_DOUBLE_EQ(timer->fireDate(), now() + 1);
  // Adds 100, so a firing in the wrong mode would show as 101 instead of 1.
  auto tracking = NSTimer::timerWithTimeInterval(1, false, [&](NSTimer&) { fired += 100; });
  loop().addTimer(tracking, "UITrackingRunLoopMode");
  loop().runFor(1);
  EXPECT_EQ(fired, 1);
}

TEST_F(RunLoopTest, MainQueueRunsInOrderAndBlocksQueuedByBlocksRunInTheSamePass) {
  // Block 1 queues 3 while 2 is already waiting, so 3 goes behind it. The same runUntilIdle call
  // still reaches it, because the run lasts until the queue is empty.
  dispatch_async(dispatch_get_main_queue(), [&] {
    log_.push_back("1");
    dispatch_async(dispatch_get_main_queue(), [&] { log_.push_back("3"); });
  });
  dispatch_async(dispatch_get_main_queue(), [&] { log_.push_back("2"); });
  EXPECT_TRUE(loop().runUntilIdle());
  EXPECT_EQ(log_, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_FALSE(loop().runUntilIdle());
  EXPECT_DOUBLE_EQ(now(), 1000);  // running until idle does not move time
}

TEST_F(RunLoopTest, WorkDueAtTheSameMomentRunsInTheOrderItWasScheduled) {
  // A 0.1 s ticker and a 1.0 s end step scheduled after it: the tenth tick comes first.
  int ticks = 0;
  auto ticker = NSTimer::scheduledTimerWithTimeInterval(0.1, true, [&](NSTimer&) { ++ticks; });
  // This falls on 1.0 s together with the tenth tick. Run first, it would leave the count at 9;
  // without it three seconds would give about 30.
  dispatch_after(dispatch_time(DISPATCH_TIME_NOW, NSEC_PER_SEC), dispatch_get_main_queue(), [&] { ticker->invalidate(); });
  loop().runFor(3);
  EXPECT_EQ(ticks, 10);
}

TEST_F(RunLoopTest, TimersAddedByTimersAndDelaysQueuedByDelaysRunWithinTheSameRun) {
  // The delay ends at 0.5 s and the timer it starts counts from there, so it is due at 1.5 s, the
  // very end of the run, which still belongs to it.
  dispatch_after(dispatch_time(DISPATCH_TIME_NOW, NSEC_PER_SEC / 2), dispatch_get_main_queue(), [&] {
    log_.push_back("after@" + std::to_string(now() - 1000));
    NSTimer::scheduledTimerWithTimeInterval(1, false, [&](NSTimer&) { log_.push_back("timer@" + std::to_string(now() - 1000)); });
  });
  loop().runFor(1.5);
  EXPECT_EQ(log_, (std::vector<std::string>{"after@0.500000", "timer@1.500000"}));
}

TEST_F(RunLoopTest, DispatchTimesFollowTheProcessClock) {
  const dispatch_time_t in2 = dispatch_time(DISPATCH_TIME_NOW, 2 * NSEC_PER_SEC);
  EXPECT_LT(dispatch_time(DISPATCH_TIME_NOW, 0), in2);
  // The virtual clock stands still between the two calls, so separate readings of the present can
  // be compared for equality.
  EXPECT_EQ(dispatch_time(in2, -2 * NSEC_PER_SEC), dispatch_time(DISPATCH_TIME_NOW, 0));
  bool ran = false;
  // Forever is not merely a long delay: the run of a million seconds below must not reach it
  // either.
  dispatch_after(DISPATCH_TIME_FOREVER, dispatch_get_main_queue(), [&] { ran = true; });
  dispatch_after(DISPATCH_TIME_NOW, dispatch_get_main_queue(), [&] { log_.push_back("now"); });
  loop().runUntilIdle();
  EXPECT_EQ(log_, (std::vector<std::string>{"now"}));
  loop().runFor(1e6);
  EXPECT_FALSE(ran);
}

// The user sets the date back 70 s, or ahead a day: a repeating timer, a one-shot timer and a
// delayed block keep their intervals on the uptime, and only the date moves.
TEST_F(RunLoopTest, SettingTheDateLeavesTimersAndDelaysOnTheirIntervals) {
  // The second round starts from whatever date the first one left, so every expectation is
  // relative to uptime0 or setTo.
  for (const double jump : {-70.0, 86400.0}) {
    SCOPED_TRACE(jump);
    const double uptime0 = clock_->uptime();
    std::vector<double> ticks;  // uptime of each tick, from the start
    auto ticker = NSTimer::scheduledTimerWithTimeInterval(1, true, [&](NSTimer&) { ticks.push_back(clock_->uptime() - uptime0); });
    double shotDate = 0, delayDate = 0;
    NSTimer::scheduledTimerWithTimeInterval(2.5, false, [&](NSTimer&) { shotDate = now(); });
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 3 * NSEC_PER_SEC), dispatch_get_main_queue(), [&] { delayDate = now(); });
    loop().runFor(1.5);
    const double setTo = now() + jump;
    clock_->set(setTo);
    EXPECT_DOUBLE_EQ(now(), setTo);
    EXPECT_DOUBLE_EQ(clock_->uptime(), uptime0 + 1.5);
    // At uptime 1.5 the next tick is due at uptime 2, half a second away, whatever the date says.
    EXPECT_DOUBLE_EQ(ticker->fireDate(), setTo + 0.5);  // as a date, read against the date set
    loop().runFor(2);
    EXPECT_EQ(ticks, (std::vector<double>{1, 2, 3}));
    // Due at uptime 2.5, one second after the date was set at 1.5; the delayed block follows at
    // uptime 3, hence 1.5 below.
    EXPECT_DOUBLE_EQ(shotDate, setTo + 1);
    EXPECT_DOUBLE_EQ(delayDate, setTo + 1.5);
    EXPECT_DOUBLE_EQ(now(), setTo + 2);
    // The block refers to variables of this round, so it must not fire in the next one.
    ticker->invalidate();
  }
}

TEST_F(RunLoopTest, DatesComeFromTheClock) {
  EXPECT_DOUBLE_EQ(NSDate::date()->timeIntervalSinceReferenceDate(), 1000);
  auto soon = NSDate::withTimeIntervalSinceReferenceDate(1030);
  EXPECT_DOUBLE_EQ(soon->timeIntervalSinceNow(), 30);
  loop().runFor(30);
  // The date object is a fixed instant; the interval is worked out against the clock at each call,
  // here 1030 - 1030.
  EXPECT_DOUBLE_EQ(soon->timeIntervalSinceNow(), 0);
  EXPECT_DOUBLE_EQ(NSDate::withTimeIntervalSince1970(NSDate::kUnixEpochOffset)->timeIntervalSinceReferenceDate(), 0);
}

// Before-waiting observers, each removed again when its test ends: the list is the process's.
class BeforeWaitingTest : public RunLoopTest {
 protected:
  // The observers refer to the finished test's variables, so none may stay for a later run. A test
  // may have removed some itself, so removing a token twice has to be harmless.
  void TearDown() override {
    for (const auto token : tokens_) loop().removeBeforeWaitingObserver(token);
  }
  // The observer returns whether it did any work; the token is kept for TearDown.
  std::uint64_t observe(std::function<bool()> observer) {
    tokens_.push_back(loop().addBeforeWaitingObserver(std::move(observer)));
    return tokens_.back();
  }
  void logAt(const std::string& what) { log_.push_back(what + "@" + std::to_string(int(now() - 1000))); }
  std::vector<std::uint64_t> tokens_;
};

TEST_F(BeforeWaitingTest, ObserversRunOnceEverythingDueNowHasRun) {
  // The block queued by a runs before b, although b was already due: the main queue is emptied
  // between two timers.
  NSTimer::scheduledTimerWithTimeInterval(1.0, false, [&](NSTimer&) {
    logAt("a");
    dispatch_async(dispatch_get_main_queue(), [&] { logAt("block"); });
  });
  NSTimer::scheduledTimerWithTimeInterval(1.0, false, [&](NSTimer&) { logAt("b"); });
  dispatch_after(dispatch_time(DISPATCH_TIME_NOW, NSEC_PER_SEC), dispatch_get_main_queue(), [&] { logAt("after"); });
  NSTimer::scheduledTimerWithTimeInterval(2.0, false, [&](NSTimer&) { logAt("c"); });
  observe([&] {
    logAt("observer");
    return false;
  });
  // Moves the time without running anything, so a, b and the delayed block are all waiting when
  // the loop is asked to run.
  clock_->advanceTo(1001);
  EXPECT_TRUE(loop().runUntilIdle());
  EXPECT_EQ(log_, (std::vector<std::string>{"a@1", "block@1", "b@1", "after@1", "observer@1"}));
  log_.clear();
  clock_->advanceTo(1002);
  loop().runUntilIdle();
  EXPECT_EQ(log_, (std::vector<std::string>{"c@2", "observer@2"}));
  log_.clear();
  EXPECT_FALSE(loop().runUntilIdle()) << "an observer that did nothing is no work";
  EXPECT_EQ(log_, (std::vector<std::string>{"observer@2"}));
}

TEST_F(BeforeWaitingTest, AnObserverThatWorksRunsAgainAfterWhatItLeftDue) {
  int rounds = 0;
  observe([&] {
    logAt("observer");
    // Round 0 queues a block and returns true, so the loop runs the block and asks again; round 1
    // returns false and ends the run.
    if (rounds++ > 0) return false;
    dispatch_async(dispatch_get_main_queue(), [&] { logAt("left"); });
    return true;
  });
  EXPECT_TRUE(loop().runUntilIdle());
  EXPECT_EQ(log_, (std::vector<std::string>{"observer@0", "left@0", "observer@0"}));
}

TEST_F(BeforeWaitingTest, ObserversCanBeRemovedEvenFromInsideOne) {
  std::uint64_t first = 0;
  // The token is captured by reference because it is only assigned once observe returns, which is
  // before the loop first calls the observer.
  first = observe([&] {
    logAt("first");
    loop().removeBeforeWaitingObserver(first);
    return false;
  });
  const auto second = observe([&] {
    logAt("second");
    return false;
  });
  loop().runUntilIdle();
  loop().runUntilIdle();
  EXPECT_EQ(log_, (std::vector<std::string>{"first@0", "second@0", "second@0"}));
  loop().removeBeforeWaitingObserver(second);
  loop().runUntilIdle();
  EXPECT_EQ(log_.size(), 3u);

  std::uint64_t elsewhere = 1;
  // join() comes before the read of elsewhere, which the worker writes. Its start value 1 tells
  // the refused token 0 from no answer.
  std::thread([&] { elsewhere = NSRunLoop::currentRunLoop().addBeforeWaitingObserver([] { return true; }); }).join();
  EXPECT_EQ(elsewhere, 0u) << "a loop nobody runs keeps no observer";
}

TEST(RunLoopThreads, TheFirstThreadToUseTheMainRunLoopIsTheMainThread) {
  NSRunLoop& main = NSRunLoop::mainRunLoop();
  EXPECT_TRUE(isMainThread());
  EXPECT_EQ(&NSRunLoop::currentRunLoop(), &main);
  // Starts as true, so the check below passes only if the worker wrote its answer.
  bool otherIsMain = true;
  NSRunLoop* otherLoop = nullptr;
  std::thread([&] {
    otherIsMain = isMainThread();
    otherLoop = &NSRunLoop::currentRunLoop();
  }).join();
  EXPECT_FALSE(otherIsMain);
  EXPECT_NE(otherLoop, &main);
}

TEST(RunLoopThreads, RunningTheMainLoopOffTheMainThreadIsAProgrammingError) {
  // Names the owner first; when this test runs alone, the worker could otherwise be the first to
  // use the loop and become its main thread.
  setMainThreadToCurrent();
  EXPECT_DEATH(std::thread([] { NSRunLoop::mainRunLoop().runUntilIdle(); }).join(), "main thread");
}

TEST(RealClock, RunEndsWhenStoppedAndWorkHandedOverFromAThreadWakesIt) {
  // No time needs to pass: the loop sleeps until a worker hands it the block that stops it.
  Clock::install(std::make_shared<RealClock>());  // whatever clock an earlier test installed
  int ran = 0;
  // The stop sits in a main queue block, which only the loop runs, so it cannot take effect before
  // run() has begun.
  dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [&] {
    dispatch_async(dispatch_get_main_queue(), [&] {
      ++ran;
      NSRunLoop::mainRunLoop().stop();
    });
  });
  NSRunLoop::mainRunLoop().run();
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(Clock::current().isVirtual());
}

}  // namespace
