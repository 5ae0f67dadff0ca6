/*
 * Builds a leaf icon that shares ownership of its placeholder and takes its own identity from the
 * placeholder's bundle identifier and name.
 */
#include "springboard/SBDownloadingIcon.h"

Class SBDownloadingIcon::staticClass() {
  static const Class cls = ClassBuilder<SBDownloadingIcon>("SBDownloadingIcon", SBLeafIcon::staticClass())
                               .method<&SBDownloadingIcon::appPlaceholder>("appPlaceholder")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(SBDownloadingIcon)

std::shared_ptr<SBDownloadingIcon> SBDownloadingIcon::make(const SBApplicationPlaceholderRef& placeholder) {
  auto icon = std::static_pointer_cast<SBDownloadingIcon>(class_createInstance(staticClass()));
  icon->placeholder_ = placeholder;
  // A null placeholder still gives an icon, but one with no identity set, so its displayNameText()
  // is empty.
  if (placeholder) icon->setIdentity(placeholder->bundleID(), placeholder->displayName());
  return icon;
}
