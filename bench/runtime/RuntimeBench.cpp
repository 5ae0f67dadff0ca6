// A warm message send against its floor, a virtual call the compiler cannot see through; a hooked
// send, whose hook calls the saved implementation, against an unhooked one and against the same
// shape in plain C++ (a virtual call whose override calls a saved function pointer); and one call
// site that sends to eight classes in turn, against eight classes called through one virtual call.
#include "BenchSupport.h"
#include "VirtualFloor.h"
#include "runtime/ClassBuilder.h"

#include <array>
#include <string>

namespace {

using zk::bench::kVirtualCounterKinds;

class Probe : public Object {
 public:
  explicit Probe(Class cls) : Object(cls) {}
  static Class staticClass() {
    static const Class cls = ClassBuilder<Probe>("Probe", Object::staticClass()).method<&Probe::next>("next").done();
    return cls;
  }
  int next() { return ++counter_; }

 private:
  int counter_ = 0;
};

Class hookedProbeClass() {
  static const Class cls = ClassBuilder<Probe>("HookedProbe", Probe::staticClass()).done();
  return cls;
}

// Subclasses that inherit "next", for the call site that sees many classes.
Class probeSubclass(int kind) {
  static const auto classes = [] {
    std::array<Class, kVirtualCounterKinds> made{};
    for (int k = 0; k < kVirtualCounterKinds; ++k)
      made[k] = ClassBuilder<Probe>("ProbeKind" + std::to_string(k), Probe::staticClass()).done();
    return made;
  }();
  return classes[kind];
}

int (*g_slot)(Object*, SEL) = nullptr;
int hook(Object* self, SEL sel) { return g_slot(self, sel) + 1; }

// The loop of the one-class benchmarks: the receiver is hidden from the optimiser at every turn,
// so nothing about the call can be worked out once for the whole loop.
template <class T, class Call>
void callRepeatedly(benchmark::State& state, T* receiver, Call call) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(receiver);
    benchmark::DoNotOptimize(call(receiver));
  }
}

int callNext(zk::bench::VirtualCounter* counter) { return counter->next(); }

void BM_VirtualCall(benchmark::State& state) {
  auto counter = zk::bench::makeVirtualCounter(0);
  callRepeatedly(state, counter.get(), &callNext);
}
ZK_BENCHMARK(BM_VirtualCall);

void BM_HookedVirtualCall(benchmark::State& state) {
  auto counter = zk::bench::makeHookedVirtualCounter();
  callRepeatedly(state, counter.get(), &callNext);
}
ZK_BENCHMARK(BM_HookedVirtualCall);

void BM_MessageSend(benchmark::State& state) {
  id probe = class_createInstance(Probe::staticClass());
  callRepeatedly(state, probe.get(), [](Object* p) { return send<int>(p, "next"_sel); });
}
ZK_BENCHMARK(BM_MessageSend);

void BM_HookedMessageSend(benchmark::State& state) {
  Class cls = hookedProbeClass();
  if (g_slot == nullptr) MSHookMessageEx(cls, "next"_sel, &hook, &g_slot);
  id probe = class_createInstance(cls);
  callRepeatedly(state, probe.get(), [](Object* p) { return send<int>(p, "next"_sel); });
}
ZK_BENCHMARK(BM_HookedMessageSend);

void BM_VirtualCallManyClasses(benchmark::State& state) {
  std::array<std::unique_ptr<zk::bench::VirtualCounter>, kVirtualCounterKinds> counters;
  for (int k = 0; k < kVirtualCounterKinds; ++k) counters[k] = zk::bench::makeVirtualCounter(k);
  unsigned i = 0;
  for (auto _ : state) {
    zk::bench::VirtualCounter* p = counters[i++ % kVirtualCounterKinds].get();
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(p->next());
  }
}
ZK_BENCHMARK(BM_VirtualCallManyClasses);

void BM_MessageSendManyClasses(benchmark::State& state) {
  std::array<id, kVirtualCounterKinds> probes;
  for (int k = 0; k < kVirtualCounterKinds; ++k) probes[k] = class_createInstance(probeSubclass(k));
  unsigned i = 0;
  for (auto _ : state) {
    Object* p = probes[i++ % kVirtualCounterKinds].get();
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(send<int>(p, "next"_sel));
  }
}
ZK_BENCHMARK(BM_MessageSendManyClasses);

}  // namespace
