/*
 * An unordered collection in meaning, held as a vector without nulls or duplicates. The
 * constructor enforces that through containsObject, so elements stay in order of first arrival.
 */
#include "uikit/NSSet.h"

#include "foundation/Values.h"

#include <algorithm>

namespace {
id msgAllObjects(Object* self, SEL) { return NSArray::make(static_cast<NSSet*>(self)->objects()); }
}  // namespace

NSSet::NSSet(Class cls, std::vector<id> objects) : Object(cls) {
  // Each object is checked against those already kept: a, nil, b, a becomes a, b. The cost grows
  // with the square of the count, which suits small sets.
  for (auto& o : objects)
    if (o && !containsObject(o)) objects_.push_back(std::move(o));
}

Class NSSet::staticClass() {
  static const Class cls = ClassBuilder<NSSet>("NSSet", Object::staticClass())
                               .method<&NSSet::anyObject>("anyObject")
                               .method<&NSSet::count>("count")
                               .imp("allObjects", &msgAllObjects)
                               .method<&NSSet::containsObject>("containsObject:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(NSSet)

std::shared_ptr<NSSet> NSSet::make(std::vector<id> objects) { return std::make_shared<NSSet>(staticClass(), std::move(objects)); }

std::shared_ptr<NSSet> NSSet::setWithObject(const id& object) { return make({object}); }

bool NSSet::containsObject(const id& object) const {
  // A linear search using the == of id. Nil is not found, since the constructor lets none in.
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}
