#include "runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

class Cell : public Object {
 public:
  explicit Cell(Class cls) : Object(cls) {}
  static Class staticClass() {
    static const Class cls = ClassBuilder<Cell>("Cell", Object::staticClass()).method<&Cell::value>("value").done();
    return cls;
  }
  int value() const { return 1; }
};

int (*g_slot)(Object*, SEL) = nullptr;
int hookedValue(Object* self, SEL sel) { return g_slot(self, sel) + 1; }
int answer(Object*, SEL) { return 3; }

// One call site for every thread, so the entry it keeps is shared and replaced under them.
int valueAtOneSite(const id& cell) { return send<int>(cell, "value"_sel); }

// Senders on many threads while another thread registers classes, adds methods and installs a
// hook: every send sees either the old or the new implementation, never a torn table, and a send
// that starts after the hook is installed sees the hook.
TEST(RuntimeConcurrency, SendsRaceRegistrationAddsAndHooks) {
  Class cellClass = Cell::staticClass();
  Class subclass = ClassBuilder<Cell>("SubCell", cellClass).done();
  std::vector<id> cells;
  for (int i = 0; i < 4; ++i) cells.push_back(class_createInstance(i % 2 ? subclass : cellClass));

  std::atomic<bool> stop{false};
  std::atomic<bool> hooked{false};
  std::atomic<long> bad{0};
  std::vector<std::thread> senders;
  for (int t = 0; t < 6; ++t) {
    senders.emplace_back([&, t] {
      const id& cell = cells[t % cells.size()];
      const bool ofSubclass = object_getClass(cell) == subclass;
      while (!stop.load(std::memory_order_relaxed)) {
        const bool afterHook = hooked.load(std::memory_order_acquire);
        int v = valueAtOneSite(cell);
        if (v != 1 && v != 2) bad.fetch_add(1);
        if (afterHook && ofSubclass && v != 2) bad.fetch_add(1);
        if (respondsToSelector(cell, "extra0"_sel) && send<int>(cell, "extra0"_sel) != 3) bad.fetch_add(1);
        (void)objc_getClass("Cell");
      }
    });
  }
  std::thread writer([&] {
    for (int i = 0; i < 200; ++i) {
      Class c = ClassBuilder<Cell>("Registered" + std::to_string(i), cellClass).done();
      class_addMethod(c, sel_registerName("m" + std::to_string(i)), &answer);
      class_addMethod(subclass, sel_registerName("extra" + std::to_string(i)), &answer);
      if (i == 100) {
        MSHookMessageEx(subclass, "value"_sel, &hookedValue, &g_slot);
        hooked.store(true, std::memory_order_release);
      }
    }
    stop.store(true);
  });
  writer.join();
  for (auto& s : senders) s.join();
  EXPECT_EQ(bad.load(), 0);
  EXPECT_EQ(valueAtOneSite(cells[1]), 2);
  EXPECT_EQ(valueAtOneSite(cells[0]), 1);
}

}  // namespace
