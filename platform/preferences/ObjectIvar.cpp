#include "preferences/ObjectIvar.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>

namespace {

std::mutex& adoptedLock() {
  static std::mutex lock;
  return lock;
}

std::set<Ivar>& adopted() {
  static std::set<Ivar> ivars;
  return ivars;
}

bool isAdopted(Ivar ivar) {
  std::lock_guard guard(adoptedLock());
  return adopted().count(ivar) != 0;
}

// The reference an adopted ivar holds in `obj`, after checking that it is one of obj's ivars.
id* slotOf(Object* obj, Ivar ivar, const char* use) {
  if (!isAdopted(ivar)) rt_fatal(std::string("ivar ") + ivar_getName(ivar) + " is not an object ivar (" + use + ")");
  if (class_getInstanceVariable(object_getClass(obj), ivar_getName(ivar)) != ivar)
    rt_fatal(std::string("ivar ") + ivar_getName(ivar) + " does not belong to an instance of " +
             class_getName(object_getClass(obj)) + " (" + use + ")");
  return std::launder(reinterpret_cast<id*>(obj->ivarStorage() + ivar_getOffset(ivar)));
}

}  // namespace

namespace ObjectIvar {

Ivar adopt(Class cls, std::string_view name) {
  Ivar ivar = class_getInstanceVariable(cls, name);
  // Only the class's own ivar: one found further up belongs to a superclass, which adopts it.
  const bool own = ivar != nullptr && class_getInstanceVariable(class_getSuperclass(cls), name) != ivar;
  if (!own || std::strcmp(ivar_getTypeEncoding(ivar), "@") != 0 || ivar->size != sizeof(id))
    rt_fatal("class " + std::string(class_getName(cls)) + " has no ivar " + std::string(name) + " of type id to adopt");
  std::lock_guard guard(adoptedLock());
  adopted().insert(ivar);
  return ivar;
}

void construct(Object* obj, Ivar ivar) {
  if (obj == nullptr || ivar == nullptr) return;
  if (!isAdopted(ivar)) rt_fatal(std::string("ivar ") + ivar_getName(ivar) + " is not an object ivar (construct)");
  ::new (static_cast<void*>(obj->ivarStorage() + ivar_getOffset(ivar))) id();
}

void destroy(Object* obj, Ivar ivar) {
  if (obj == nullptr || ivar == nullptr) return;
  std::destroy_at(slotOf(obj, ivar, "destroy"));
}

}  // namespace ObjectIvar

id object_getIvar(Object* obj, Ivar ivar) {
  if (obj == nullptr || ivar == nullptr) return nullptr;
  return *slotOf(obj, ivar, "read");
}

void object_setIvar(Object* obj, Ivar ivar, id value) {
  if (obj == nullptr || ivar == nullptr) return;
  id* slot = slotOf(obj, ivar, "write");
  id previous = std::move(*slot);  // released after the store, in case it owns `obj`
  *slot = std::move(value);
}
