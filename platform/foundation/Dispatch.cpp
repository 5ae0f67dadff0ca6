#include "foundation/RunLoop.h"

#include "foundation/internal/RunLoopState.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

struct dispatch_queue_s {
  bool main;
  long priority;
};

namespace {

dispatch_queue_s g_mainQueue{true, 0};
dispatch_queue_s g_globalQueues[] = {{false, DISPATCH_QUEUE_PRIORITY_HIGH},
                                     {false, DISPATCH_QUEUE_PRIORITY_DEFAULT},
                                     {false, DISPATCH_QUEUE_PRIORITY_LOW},
                                     {false, DISPATCH_QUEUE_PRIORITY_BACKGROUND}};

// The global queues share one pool of threads. It grows, up to a limit, whenever work arrives and
// no thread is idle, so work that blocks (a URL read) does not hold up the work behind it.
struct Pool {
  std::mutex m;
  std::condition_variable cv;
  std::deque<dispatch_block_t> work;
  int threads = 0;
  int idle = 0;
};
constexpr int kMaxThreads = 16;

Pool* g_pool = new Pool;  // never freed: idle workers wait on it until the process ends

void workerLoop(Pool* pool) {
  zk::foundation::markHelperThread();
  for (;;) {
    dispatch_block_t block;
    {
      std::unique_lock lock(pool->m);
      ++pool->idle;
      pool->cv.wait(lock, [&] { return !pool->work.empty(); });
      --pool->idle;
      block = std::move(pool->work.front());
      pool->work.pop_front();
    }
    if (block) block();
    // What the block holds goes before the main thread hears the work is done: otherwise a
    // run loop that returns at once may drop its own references first, and the last one of an
    // object the block captured would go here, off the main thread.
    block = nullptr;
    zk::foundation::LoopState& st = zk::foundation::loopState();
    {
      std::lock_guard guard(st.m);
      --st.globalInFlight;
    }
    st.cv.notify_all();
  }
}

// A dispatch time is a point of the process clock's uptime in nanoseconds, offset so that no real
// point is DISPATCH_TIME_NOW (0) or DISPATCH_TIME_FOREVER.
constexpr std::int64_t kTimeBias = std::int64_t{1} << 62;

dispatch_time_t encode(double seconds) {
  const double ns = std::nearbyint(seconds * 1e9);
  const double lo = -static_cast<double>(kTimeBias) + 1, hi = static_cast<double>(kTimeBias) - 1;
  return static_cast<dispatch_time_t>(static_cast<std::int64_t>(std::clamp(ns, lo, hi)) + kTimeBias);
}

double decode(dispatch_time_t when) {
  if (when == DISPATCH_TIME_NOW) return Clock::current().uptime();
  return static_cast<double>(static_cast<std::int64_t>(when) - kTimeBias) / 1e9;
}

}  // namespace

namespace zk::foundation {

// A forked child has none of the workers: it starts with an empty pool, and the work in flight at
// the fork stays with the parent (the run loop's fork handlers call these).
void poolPrepareFork() { g_pool->m.lock(); }
void poolParentAfterFork() { g_pool->m.unlock(); }
void poolChildAfterFork() {
  g_pool->m.unlock();
  g_pool = new Pool;  // the old pool is left behind on purpose
}

void submitGlobal(dispatch_block_t block) {
  {
    LoopState& st = loopState();
    std::lock_guard guard(st.m);
    ++st.globalInFlight;
  }
  Pool* pool = g_pool;
  bool spawn = false;
  {
    std::lock_guard guard(pool->m);
    pool->work.push_back(std::move(block));
    // An idle worker counts as idle until it wakes and takes a block, so several blocks queued
    // before it wakes would all wait for that one worker: a thread is added for every block that
    // no idle worker is left to take.
    if (static_cast<int>(pool->work.size()) > pool->idle && pool->threads < kMaxThreads) {
      ++pool->threads;
      spawn = true;
    }
  }
  if (spawn) std::thread(workerLoop, pool).detach();
  else pool->cv.notify_one();
}

}  // namespace zk::foundation

dispatch_queue_t dispatch_get_main_queue() { return &g_mainQueue; }

dispatch_queue_t dispatch_get_global_queue(long priority, unsigned long) {
  for (auto& q : g_globalQueues)
    if (q.priority == priority) return &q;
  return &g_globalQueues[1];
}

void dispatch_async(dispatch_queue_t queue, dispatch_block_t block) {
  if (queue == nullptr || !block) return;
  if (queue->main) zk::foundation::enqueueMain(std::move(block));
  else zk::foundation::submitGlobal(std::move(block));
}

dispatch_time_t dispatch_time(dispatch_time_t when, std::int64_t deltaNanoseconds) {
  if (when == DISPATCH_TIME_FOREVER) return DISPATCH_TIME_FOREVER;
  const std::int64_t base = static_cast<std::int64_t>(when == DISPATCH_TIME_NOW ? encode(Clock::current().uptime()) : when);
  std::int64_t sum;
  if (__builtin_add_overflow(base, deltaNanoseconds, &sum)) return deltaNanoseconds > 0 ? static_cast<dispatch_time_t>(std::numeric_limits<std::int64_t>::max()) : 1;
  return static_cast<dispatch_time_t>(std::max<std::int64_t>(sum, 1));
}

void dispatch_after(dispatch_time_t when, dispatch_queue_t queue, dispatch_block_t block) {
  if (queue == nullptr || !block || when == DISPATCH_TIME_FOREVER) return;
  using namespace zk::foundation;
  LoopState& st = loopState();
  {
    std::lock_guard guard(st.m);
    const double fireDate = decode(when);
    st.schedule.emplace(ScheduleKey{fireDate, st.nextSeq++}, ScheduledItem{nullptr, std::move(block), queue});
    st.signalled = true;
  }
  st.cv.notify_all();
}
