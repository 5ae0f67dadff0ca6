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
int hooked(Object* self, SEL sel) { return g_slot(self, sel) + 1; }
int answer(Object*, SEL) { return 3; }

// Senders on many threads while another thread registers classes, adds methods and installs a
// hook: every send sees either the old or the new implementation, never a torn table.
TEST(RuntimeConcurrency, SendsRaceRegistrationAddsAndHooks) {
  Class cellClass = Cell::staticClass();
  Class subclass = ClassBuilder<Cell>("SubCell", cellClass).done();
  std::vector<id> cells;
  for (int i = 0; i < 4; ++i) cells.push_back(class_createInstance(i % 2 ? subclass : cellClass));

  std::atomic<bool> stop{false};
  std::atomic<long> bad{0};
  std::vector<std::thread> senders;
  for (int t = 0; t < 6; ++t) {
    senders.emplace_back([&, t] {
      const id& cell = cells[t % cells.size()];
      while (!stop.load(std::memory_order_relaxed)) {
        int v = send<int>(cell, "value"_sel);
        if (v != 1 && v != 2) bad.fetch_add(1);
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
      if (i == 100) MSHookMessageEx(subclass, "value"_sel, &hooked, &g_slot);
    }
    stop.store(true);
  });
  writer.join();
  for (auto& s : senders) s.join();
  EXPECT_EQ(bad.load(), 0);
  EXPECT_EQ(send<int>(cells[1], "value"_sel), 2);
  EXPECT_EQ(send<int>(cells[0], "value"_sel), 1);
}

}  // namespace
