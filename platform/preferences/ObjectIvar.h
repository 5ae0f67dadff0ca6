// Instance variables that hold an object (type "@"), found by name like any other ivar.
//
// The runtime's typed ivar calls carry plain values copied in and out of the object's ivar
// storage. An object ivar is a strong reference living in that storage: the class that declares
// it builds it when an instance is made and destroys it with the instance, and every reader and
// writer that finds it with class_getInstanceVariable shares that one reference with the class's
// own code. A class declares one with `.ivar<id>(name)` on its ClassBuilder, then
// ObjectIvar::adopt(cls, name) once the class is built, and calls construct and destroy from its
// C++ constructor and destructor.
//
//   Ivar ivar = class_getInstanceVariable(object_getClass(self), "_specifiers");
//   id list = object_getIvar(self, ivar);
//   object_setIvar(self, ivar, NSMutableArray::make());
//
// Reading or writing an ivar that was not adopted, or through an object whose class lacks it,
// is a programming error that stops the process with a message, like a typed read of the wrong
// type. Objects are main-thread objects as their owners are; adopting is safe from any thread.
#pragma once

#include "runtime/Runtime.h"

#include <string_view>

namespace ObjectIvar {
// Marks the class's own ivar `name` (declared as `id`) as an object ivar; answers it.
Ivar adopt(Class cls, std::string_view name);
// For the declaring class's C++ constructor and destructor.
void construct(Object* obj, Ivar ivar);
void destroy(Object* obj, Ivar ivar);
}  // namespace ObjectIvar

// The object an adopted ivar holds (nil for a nil object or ivar), and replacing it.
id object_getIvar(Object* obj, Ivar ivar);
void object_setIvar(Object* obj, Ivar ivar, id value);
