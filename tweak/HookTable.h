// The tweak's hook table: what it adds to and replaces on the host's classes, as data, in the order
// it is installed.
//
// Entries of one class stand together; installation looks each class up by name once, at the
// first of its entries, and a class the process lacks is skipped with all of its entries. An
// added method goes in with class_addMethod (a method the class already has stays); a replacement
// with MSHookMessageEx and its own slot (a selector the class does not answer leaves the slot
// empty).
#pragma once

#include "runtime/Runtime.h"

#include <span>

// Type encoding of every added method: returns an object, takes only the receiver and selector.
inline constexpr const char* kAddedMethodTypes = "@@:";

struct HookEntry {
  const char* className;
  const char* selector;
  IMP implementation;  // the added method, or the hook
  IMP* previous;       // a replacement's slot; null for an added method
  void (*install)(Class cls, SEL sel);

  bool replaces() const { return previous != nullptr; }
};

namespace hook_table_detail {
template <auto Method>
void addMethod(Class cls, SEL sel) {
  class_addMethod(cls, sel, Method, kAddedMethodTypes);
}
template <auto Hook, auto Slot>
void replaceMethod(Class cls, SEL sel) {
  // Hook and slot must have the same type: MSHookMessageEx deduces one signature from both.
  MSHookMessageEx(cls, sel, Hook, Slot);
}
}  // namespace hook_table_detail

// An entry that adds `Method` (an `id f(Object*, SEL)`).
template <auto Method>
HookEntry addedMethod(const char* className, const char* selector) {
  return {className, selector, reinterpret_cast<IMP>(Method), nullptr, &hook_table_detail::addMethod<Method>};
}

// An entry that replaces the host's method with `Hook`, keeping the previous one in `*Slot`.
template <auto Hook, auto Slot>
HookEntry replacedMethod(const char* className, const char* selector) {
  return {className, selector, reinterpret_cast<IMP>(Hook), reinterpret_cast<IMP*>(Slot),
          &hook_table_detail::replaceMethod<Hook, Slot>};
}

// The tweak's table, in installation order.
std::span<const HookEntry> hookTable();

// Installs `entries` in their order, class by class.
void installHooks(std::span<const HookEntry> entries);
