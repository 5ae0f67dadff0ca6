#include "foundation/Values.h"

namespace {
// The platform counts a string's length in UTF-16 units: one per character, two for a character
// beyond the basic plane (a four-byte UTF-8 sequence).
unsigned long utf16Length(const std::string& text) {
  unsigned long units = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++units;  // a lead byte or an ASCII character
    if (c >= 0xF0) ++units;
  }
  return units;
}
}  // namespace

NSString::NSString(Class cls, std::string value) : Object(cls), value_(std::move(value)) {}

Class NSString::staticClass() {
  static const Class cls =
      ClassBuilder<NSString>("NSString", Object::staticClass())
          .imp("UTF8String", +[](Object* self, SEL) -> const char* { return static_cast<NSString*>(self)->value_.c_str(); })
          .imp("length", +[](Object* self, SEL) -> unsigned long { return utf16Length(static_cast<NSString*>(self)->value_); })
          .done();
  return cls;
}
ZK_REGISTER_CLASS(NSString)

std::shared_ptr<NSString> NSString::make(std::string value) {
  return std::make_shared<NSString>(staticClass(), std::move(value));
}

NSStringRef NSStr(std::string value) { return NSString::make(std::move(value)); }

std::optional<std::string> stringOf(const id& obj) {
  if (auto s = std::dynamic_pointer_cast<NSString>(obj)) return s->value();
  return std::nullopt;
}
