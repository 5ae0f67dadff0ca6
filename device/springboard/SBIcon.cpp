/*
 * Registers the two base icon classes and sets the strings that an icon answers with.
 */
#include "springboard/SBIcon.h"

Class SBIcon::staticClass() {
  static const Class cls = ClassBuilder<SBIcon>("SBIcon", Object::staticClass())
                               .method<&SBIcon::applicationBundleID>("applicationBundleID")
                               .method<&SBIcon::displayName>("displayName")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(SBIcon)

Class SBLeafIcon::staticClass() {
  static const Class cls = ClassBuilder<SBLeafIcon>("SBLeafIcon", SBIcon::staticClass()).done();
  return cls;
}
ZK_REGISTER_CLASS(SBLeafIcon)

void SBIcon::setIdentity(const std::optional<std::string>& bundleIdentifier, const std::string& displayName) {
  // These strings are written without a lock, so this belongs in the make functions, before the
  // icon is handed out; a later call would race with readers on other threads.
  bundleIdentifier_ = bundleIdentifier ? NSStr(*bundleIdentifier) : nullptr;
  displayName_ = NSStr(displayName);
}
