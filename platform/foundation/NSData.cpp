/*
 * Wraps a byte vector as an object, taking the bytes over by move and publishing only their length
 * as a method.
 */
#include "foundation/Values.h"

NSData::NSData(Class cls, std::vector<std::uint8_t> bytes) : Object(cls), bytes_(std::move(bytes)) {}

Class NSData::staticClass() {
  static const Class cls =
      ClassBuilder<NSData>("NSData", Object::staticClass()).method<&NSData::length>("length").done();
  return cls;
}
ZK_REGISTER_CLASS(NSData)

std::shared_ptr<NSData> NSData::make(std::vector<std::uint8_t> bytes) {
  return std::make_shared<NSData>(staticClass(), std::move(bytes));
}
