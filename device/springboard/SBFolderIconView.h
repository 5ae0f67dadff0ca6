// The icon view of a folder; its image view is an SBFolderIconImageView.
// Message "folder" (the SBFolder of its SBFolderIcon), besides those of SBIconView.
#pragma once

#include "springboard/SBFolderIconImageView.h"
#include "springboard/SBIconView.h"

class SBFolderIconView : public SBIconView {
 public:
  explicit SBFolderIconView(Class cls) : SBIconView(cls) {}
  static Class staticClass();

  id folder() const;
  std::shared_ptr<SBFolderIconImageView> folderImageView() const;

 protected:
  Class imageViewClass() const override;
  void iconDidChange(const SBIconRef& icon) override;
};
using SBFolderIconViewRef = std::shared_ptr<SBFolderIconView>;
