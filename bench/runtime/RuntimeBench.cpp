// A warm message send against the calls it stands beside: a C++ virtual call and a std::function
// call; and a hooked send that calls its saved implementation against an unhooked one.
#include "runtime/ClassBuilder.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

class Probe : public Object {
 public:
  explicit Probe(Class cls) : Object(cls) {}
  virtual ~Probe() = default;
  static Class staticClass() {
    static const Class cls = ClassBuilder<Probe>("Probe", Object::staticClass()).method<&Probe::next>("next").done();
    return cls;
  }
  // The message implementation is an ordinary member function, as the stand-in's classes have;
  // the virtual twin is what a plain C++ class would offer instead.
  int next() { return ++counter_; }
  virtual int nextVirtual() { return ++counter_; }

 private:
  int counter_ = 0;
};

class HookedProbe : public Probe {
 public:
  using Probe::Probe;
  static Class staticClass() {
    static const Class cls = ClassBuilder<HookedProbe>("HookedProbe", Probe::staticClass()).done();
    return cls;
  }
};

int (*g_slot)(Object*, SEL) = nullptr;
int hook(Object* self, SEL sel) { return g_slot(self, sel) + 1; }

void BM_VirtualCall(benchmark::State& state) {
  auto probe = std::make_shared<Probe>(Probe::staticClass());
  Probe* p = probe.get();
  benchmark::DoNotOptimize(p);
  for (auto _ : state) benchmark::DoNotOptimize(p->nextVirtual());
}
BENCHMARK(BM_VirtualCall);

void BM_StdFunctionCall(benchmark::State& state) {
  auto probe = std::make_shared<Probe>(Probe::staticClass());
  std::function<int()> fn = [p = probe.get()] { return p->next(); };
  benchmark::DoNotOptimize(fn);
  for (auto _ : state) benchmark::DoNotOptimize(fn());
}
BENCHMARK(BM_StdFunctionCall);

void BM_MessageSend(benchmark::State& state) {
  id probe = class_createInstance(Probe::staticClass());
  Object* p = probe.get();
  benchmark::DoNotOptimize(p);
  send<int>(p, "next"_sel);
  for (auto _ : state) benchmark::DoNotOptimize(send<int>(p, "next"_sel));
}
BENCHMARK(BM_MessageSend);

void BM_HookedMessageSend(benchmark::State& state) {
  Class cls = HookedProbe::staticClass();
  if (g_slot == nullptr) MSHookMessageEx(cls, "next"_sel, &hook, &g_slot);
  id probe = class_createInstance(cls);
  Object* p = probe.get();
  benchmark::DoNotOptimize(p);
  send<int>(p, "next"_sel);
  for (auto _ : state) benchmark::DoNotOptimize(send<int>(p, "next"_sel));
}
BENCHMARK(BM_HookedMessageSend);

}  // namespace
