/*
 * Keeps a vector of object references and publishes counting and indexed reading as methods of a
 * class object that is built once.
 */
#include "foundation/Values.h"

NSArray::NSArray(Class cls, std::vector<id> items) : Object(cls), items_(std::move(items)) {}

Class NSArray::staticClass() {
  static const Class cls = ClassBuilder<NSArray>("NSArray", Object::staticClass())
                               .method<&NSArray::count>("count")
                               .method<&NSArray::objectAtIndex>("objectAtIndex:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(NSArray)

std::shared_ptr<NSArray> NSArray::make(std::vector<id> items) {
  return std::make_shared<NSArray>(staticClass(), std::move(items));
}

// An index at or past the end gives nil, so an empty array answers nil for any index.
id NSArray::objectAtIndex(std::size_t index) const { return index < items_.size() ? items_[index] : nullptr; }
