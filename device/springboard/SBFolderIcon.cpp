/*
 * Makes the icon that wraps a folder, taking its display name from the folder once, at creation.
 */
#include "springboard/SBFolderIcon.h"

Class SBFolderIcon::staticClass() {
  static const Class cls = ClassBuilder<SBFolderIcon>("SBFolderIcon", SBIcon::staticClass())
                               .method<&SBFolderIcon::folder>("folder")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(SBFolderIcon)

std::shared_ptr<SBFolderIcon> SBFolderIcon::make(const SBFolderRef& folder) {
  auto icon = std::static_pointer_cast<SBFolderIcon>(class_createInstance(staticClass()));
  icon->folder_ = folder;
  // Passing nullopt leaves the bundle identifier nil, which marks the icon as standing for no app.
  if (folder) icon->setIdentity(std::nullopt, folder->name());
  return icon;
}
