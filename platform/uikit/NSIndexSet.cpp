/*
 * Wraps an ordered std::set of indexes as a runtime object. The factories all end in make, and the
 * set then answers membership, count and smallest index; duplicates collapse on insertion.
 */
#include "uikit/NSIndexSet.h"

#include <limits>

namespace {
id msgWithIndex(Class, NSUInteger index) { return NSIndexSet::indexSetWithIndex(index); }
}  // namespace

NSIndexSet::NSIndexSet(Class cls, std::set<NSUInteger> indexes) : Object(cls), indexes_(std::move(indexes)) {}

Class NSIndexSet::staticClass() {
  static const Class cls = ClassBuilder<NSIndexSet>("NSIndexSet", Object::staticClass())
                               .classMethod<&msgWithIndex>("indexSetWithIndex:")
                               .method<&NSIndexSet::containsIndex>("containsIndex:")
                               .method<&NSIndexSet::count>("count")
                               .method<&NSIndexSet::firstIndex>("firstIndex")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(NSIndexSet)

std::shared_ptr<NSIndexSet> NSIndexSet::indexSetWithIndex(NSUInteger index) { return make({index}); }

std::shared_ptr<NSIndexSet> NSIndexSet::make(std::set<NSUInteger> indexes) {
  return std::make_shared<NSIndexSet>(staticClass(), std::move(indexes));
}

std::shared_ptr<NSIndexSet> NSIndexSet::indexSetWithIndexesInRange(NSUInteger location, NSUInteger length) {
  std::set<NSUInteger> s;
  // Counts the steps rather than comparing with an end index, so length 0 gives an empty set;
  // location 3 with length 2 gives 3 and 4. Time and memory grow with the length.
  for (NSUInteger i = 0; i < length; ++i) s.insert(location + i);
  return make(std::move(s));
}

NSUInteger NSIndexSet::firstIndex() const {
  // The set is sorted, so its first element is the smallest. The empty answer cannot be 0, which
  // is a valid index.
  return indexes_.empty() ? static_cast<NSUInteger>(std::numeric_limits<NSInteger>::max()) : *indexes_.begin();
}
