/*
 * Adds in-place changes to NSDictionary's entry storage and registers the class with its
 * selectors. Both factories go through make, which takes over the storage it is given.
 */
#include "foundation/Values.h"

Class NSMutableDictionary::staticClass() {
  static const Class cls = ClassBuilder<NSMutableDictionary>("NSMutableDictionary", NSDictionary::staticClass())
                               .method<&NSMutableDictionary::setObject>("setObject:forKey:")
                               .method<&NSMutableDictionary::removeObjectForKey>("removeObjectForKey:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(NSMutableDictionary)

std::shared_ptr<NSMutableDictionary> NSMutableDictionary::make(Storage entries) {
  return std::make_shared<NSMutableDictionary>(staticClass(), std::move(entries));
}

// A shallow copy: the values are shared with the original, as the platform's mutableCopy does.
std::shared_ptr<NSMutableDictionary> NSMutableDictionary::copyOf(const NSDictionary* other) {
  // A null source gives an empty dictionary, not a null result.
  return make(other ? other->entries() : Storage{});
}

void NSMutableDictionary::setObject(id value, const std::string& key) {
  // Setting nil removes the key, so no entry put in here holds nil.
  if (value) entries_[key] = std::move(value);
  else entries_.erase(key);
}

void NSMutableDictionary::removeObjectForKey(const std::string& key) { entries_.erase(key); }
