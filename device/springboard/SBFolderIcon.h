// The icon of a folder. Message "folder" (SBFolder); its "applicationBundleID" is nil and its
// "displayName" the folder's name.
#pragma once

#include "springboard/SBFolder.h"

class SBFolderIcon : public SBIcon {
 public:
  explicit SBFolderIcon(Class cls) : SBIcon(cls) {}
  static Class staticClass();
  static std::shared_ptr<SBFolderIcon> make(const SBFolderRef& folder);

  id folder() const { return folder_; }
  const SBFolderRef& folderObject() const { return folder_; }

 private:
  SBFolderRef folder_;
};
using SBFolderIconRef = std::shared_ptr<SBFolderIcon>;
