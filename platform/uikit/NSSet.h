// An unordered collection of distinct objects (by identity), as touches arrive in. (The
// Foundation class; it lives here because only touch handling uses it.)
#pragma once

#include "uikit/UIKitDefines.h"
#include "runtime/ClassBuilder.h"

#include <vector>

class NSSet : public Object {
 public:
  NSSet(Class cls, std::vector<id> objects = {});
  static Class staticClass();
  static std::shared_ptr<NSSet> make(std::vector<id> objects);  // duplicates and nil are dropped
  static std::shared_ptr<NSSet> setWithObject(const id& object);

  // Messages "anyObject" (nil when empty), "count", "allObjects" (an NSArray), "containsObject:".
  id anyObject() const { return objects_.empty() ? nullptr : objects_.front(); }
  NSUInteger count() const { return objects_.size(); }
  bool containsObject(const id& object) const;
  const std::vector<id>& objects() const { return objects_; }

 private:
  std::vector<id> objects_;
};
using NSSetRef = std::shared_ptr<NSSet>;
