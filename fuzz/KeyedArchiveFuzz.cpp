// Keyed-archive bytes from outside (the alert colour in a preference file): a damaged archive, a
// UID out of range or a cycle decodes to nil, never a crash; what decodes can be archived again.
#include "foundation/KeyedArchive.h"

#include "runtime/ClassBuilder.h"

#include <cstddef>
#include <cstdint>

namespace {

// A coded class shaped like the colour: reals, an integer, nested objects and bytes.
class FuzzColor : public Object {
 public:
  explicit FuzzColor(Class cls) : Object(cls) {}
  static Class staticClass() {
    static const Class cls = ClassBuilder<FuzzColor>("UIColor", Object::staticClass()).done();
    return cls;
  }
  float red = 0, alpha = 0;
  std::int64_t space = 0;
  id nested;
  std::vector<std::uint8_t> rgb;
};

const bool g_registered = [] {
  registerArchiveCoder("UIColor", {{"UIColor", "NSObject"},
                                   [](const Object& obj, NSKeyedArchiver& out) {
                                     auto& c = static_cast<const FuzzColor&>(obj);
                                     out.encodeFloat(c.red, "UIRed");
                                     out.encodeDouble(c.alpha, "UIAlpha");
                                     out.encodeInt(c.space, "NSColorSpace");
                                     out.encodeObject(c.nested, "UINested");
                                     out.encodeBytes(c.rgb, "NSRGB");
                                   },
                                   [](NSKeyedUnarchiver& in) -> id {
                                     auto c = std::make_shared<FuzzColor>(FuzzColor::staticClass());
                                     c->red = in.decodeFloat("UIRed");
                                     c->alpha = static_cast<float>(in.decodeDouble("UIAlpha"));
                                     c->space = in.decodeInt("NSColorSpace");
                                     c->nested = in.decodeObject("UINested");
                                     c->rgb = in.decodeBytes("NSRGB").value_or(std::vector<std::uint8_t>{});
                                     if (in.decodeBool("$invalid")) return nullptr;
                                     return c;
                                   }});
  return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto archive = NSData::make(std::vector<std::uint8_t>(data, data + size));
  id root = NSKeyedUnarchiver::unarchiveObjectWithData(*archive);
  if (root) NSKeyedArchiver::archivedDataWithRootObject(root);
  return 0;
}
