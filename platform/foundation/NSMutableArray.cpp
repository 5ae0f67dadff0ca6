/*
 * Adds in-place changes to NSArray's item storage and registers the class with its selectors, so
 * the same methods can be reached by message. Bad input, a nil element or an index past the end,
 * leaves the array as it was.
 */
#include "foundation/Values.h"

Class NSMutableArray::staticClass() {
  static const Class cls = ClassBuilder<NSMutableArray>("NSMutableArray", NSArray::staticClass())
                               .method<&NSMutableArray::addObject>("addObject:")
                               .method<&NSMutableArray::removeObjectAtIndex>("removeObjectAtIndex:")
                               .method<&NSMutableArray::removeAllObjects>("removeAllObjects")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(NSMutableArray)

std::shared_ptr<NSMutableArray> NSMutableArray::make(std::vector<id> items) {
  return std::make_shared<NSMutableArray>(staticClass(), std::move(items));
}

// The platform refuses nil elements; here a nil is simply not added.
void NSMutableArray::addObject(id obj) {
  if (obj) items_.push_back(std::move(obj));
}

void NSMutableArray::removeObjectAtIndex(std::size_t index) {
  // With three items, index 3 changes nothing; the check also keeps erase from getting an invalid
  // iterator.
  if (index < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void NSMutableArray::removeAllObjects() { items_.clear(); }
