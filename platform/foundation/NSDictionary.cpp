/*
 * Maps string keys to object references, with make taking over a ready-filled map and lookups
 * published as methods of a class object built once.
 */
#include "foundation/Values.h"

NSDictionary::NSDictionary(Class cls, Storage entries) : Object(cls), entries_(std::move(entries)) {}

Class NSDictionary::staticClass() {
  static const Class cls = ClassBuilder<NSDictionary>("NSDictionary", Object::staticClass())
                               .method<&NSDictionary::count>("count")
                               .method<&NSDictionary::objectForKey>("objectForKey:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(NSDictionary)

std::shared_ptr<NSDictionary> NSDictionary::make(Storage entries) {
  return std::make_shared<NSDictionary>(staticClass(), std::move(entries));
}

// A missing key gives nil, so the caller needs no separate check before looking up.
id NSDictionary::objectForKey(const std::string& key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : it->second;
}
