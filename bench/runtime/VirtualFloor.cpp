/*
 * Both factories hand out counters starting at zero; the hooked kind reaches the shared counting
 * code through one static pointer, which its factory fills first.
 */
#include "VirtualFloor.h"

namespace zk::bench {

VirtualCounter::~VirtualCounter() = default;

namespace {

class CountingCounter : public VirtualCounter {
 public:
  int next() override { return ++counter_; }

 private:
  int counter_ = 0;
};

// Each Kind is a distinct type with the same inherited next().
template <int Kind>
class KindOfCounter final : public CountingCounter {};

// The qualified call skips virtual dispatch; a plain next() would re-enter HookedCounter::next()
// and recurse without end.
int original(VirtualCounter* counter) { return static_cast<CountingCounter*>(counter)->CountingCounter::next(); }

class HookedCounter final : public CountingCounter {
 public:
  // The first call counts to 1 and returns 2.
  int next() override { return previous(this) + 1; }
  static inline int (*previous)(VirtualCounter*) = nullptr;  // set when the first one is made
};

template <int... Kinds>
std::unique_ptr<VirtualCounter> make(int kind, std::integer_sequence<int, Kinds...>) {
  // Stays null when no Kind matches, as for kind 8.
  std::unique_ptr<VirtualCounter> made;
  ((kind == Kinds ? (made = std::make_unique<KindOfCounter<Kinds>>(), 0) : 0), ...);
  return made;
}

}  // namespace

std::unique_ptr<VirtualCounter> makeHookedVirtualCounter() {
  HookedCounter::previous = &original;
  return std::make_unique<HookedCounter>();
}

std::unique_ptr<VirtualCounter> makeVirtualCounter(int kind) {
  return make(kind, std::make_integer_sequence<int, kVirtualCounterKinds>{});
}

}  // namespace zk::bench
