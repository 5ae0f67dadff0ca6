/*
 * Wraps an unsigned number as an object of its own class, so that a reference into an archive's
 * object table can be told apart from an ordinary number.
 */
#include "foundation/Values.h"

NSKeyedArchiveUID::NSKeyedArchiveUID(Class cls, std::uint64_t value) : Object(cls), value_(value) {}

Class NSKeyedArchiveUID::staticClass() {
  static const Class cls = ClassBuilder<NSKeyedArchiveUID>("NSKeyedArchiveUID", Object::staticClass())
                               .method<&NSKeyedArchiveUID::value>("value")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(NSKeyedArchiveUID)

std::shared_ptr<NSKeyedArchiveUID> NSKeyedArchiveUID::make(std::uint64_t value) {
  return std::make_shared<NSKeyedArchiveUID>(staticClass(), value);
}
