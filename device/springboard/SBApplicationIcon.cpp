/*
 * Makes the leaf icon that holds its application, copying identifier and name into the icon's
 * identity.
 */
#include "springboard/SBApplicationIcon.h"

Class SBApplicationIcon::staticClass() {
  static const Class cls = ClassBuilder<SBApplicationIcon>("SBApplicationIcon", SBLeafIcon::staticClass())
                               .method<&SBApplicationIcon::application>("application")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(SBApplicationIcon)

std::shared_ptr<SBApplicationIcon> SBApplicationIcon::make(const SBApplicationRef& application) {
  auto icon = std::static_pointer_cast<SBApplicationIcon>(class_createInstance(staticClass()));
  icon->application_ = application;
  // A null application gives an icon with no identity set; a display name without text becomes the
  // empty string.
  if (application) icon->setIdentity(application->bundleID(), stringOf(application->displayName()).value_or(""));
  return icon;
}
