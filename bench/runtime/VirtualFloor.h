// The floor a message send is measured against: a C++ virtual call that the compiler cannot see
// through. The classes live in a library of their own, so the call site knows only this interface
// and must load the vtable and call through it, as a send loads its cache and calls the
// implementation.
#pragma once

#include <memory>
#include <utility>

namespace zk::bench {

class VirtualCounter {
 public:
  virtual ~VirtualCounter();
  virtual int next() = 0;
};

// kind 0 to 7: eight classes that share one implementation of next(), as subclasses that inherit a
// method do.
std::unique_ptr<VirtualCounter> makeVirtualCounter(int kind);
inline constexpr int kVirtualCounterKinds = 8;

// A counter whose next() is "hooked" the way a hook is written: it calls the implementation it
// replaced through a saved function pointer, then adds its own work. The floor of a hooked send.
std::unique_ptr<VirtualCounter> makeHookedVirtualCounter();

}  // namespace zk::bench
