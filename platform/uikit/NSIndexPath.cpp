/*
 * Makes immutable section and row pairs and offers them to the runtime, with comparison by value.
 * The factory takes the row first while the constructor and the description put the section first,
 * so the order changes on the way in.
 */
#include "uikit/NSIndexPath.h"

namespace {
id msgMake(Class, NSInteger row, NSInteger section) { return NSIndexPath::indexPathForRow(row, section); }
bool msgIsEqual(Object* self, SEL, id other) {
  // The cast gives null both for nil and for an object of another class, so either compares
  // unequal instead of being read as a path.
  auto* o = dynamic_cast<NSIndexPath*>(other.get());
  return o != nullptr && static_cast<NSIndexPath*>(self)->isEqual(*o);
}
}  // namespace

NSIndexPath::NSIndexPath(Class cls, NSInteger section, NSInteger row) : Object(cls), section_(section), row_(row) {}

Class NSIndexPath::staticClass() {
  static const Class cls = ClassBuilder<NSIndexPath>("NSIndexPath", Object::staticClass())
                               .classMethod<&msgMake>("indexPathForRow:inSection:")
                               .method<&NSIndexPath::section>("section")
                               .method<&NSIndexPath::row>("row")
                               .method<&NSIndexPath::row>("item")
                               .imp("isEqual:", &msgIsEqual)
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(NSIndexPath)

std::shared_ptr<NSIndexPath> NSIndexPath::indexPathForRow(NSInteger row, NSInteger section) {
  // Swaps the arguments: row 3 in section 1 is passed on as (1, 3) and described as "[1,3]".
  return std::make_shared<NSIndexPath>(staticClass(), section, row);
}

std::string NSIndexPath::describe() const { return "[" + std::to_string(section_) + "," + std::to_string(row_) + "]"; }
