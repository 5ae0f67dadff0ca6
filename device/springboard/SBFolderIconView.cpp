/*
 * Adapts the icon view to folders through two hooks of its base: imageViewClass chooses the image
 * view to build, and iconDidChange hands each new icon on to it.
 */
#include "springboard/SBFolderIconView.h"

Class SBFolderIconView::staticClass() {
  static const Class cls = ClassBuilder<SBFolderIconView>("SBFolderIconView", SBIconView::staticClass())
                               .method<&SBFolderIconView::folder>("folder")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(SBFolderIconView)

id SBFolderIconView::folder() const {
  auto icon = std::dynamic_pointer_cast<SBFolderIcon>(iconObject());
  return icon ? icon->folder() : nullptr;
}

std::shared_ptr<SBFolderIconImageView> SBFolderIconView::folderImageView() const {
  return std::dynamic_pointer_cast<SBFolderIconImageView>(imageView());
}

Class SBFolderIconView::imageViewClass() const { return SBFolderIconImageView::staticClass(); }

void SBFolderIconView::iconDidChange(const SBIconRef& icon) {
  // An icon of another kind casts to null, which clears the image view's folder icon instead of
  // leaving the previous folder there.
  if (auto image = folderImageView()) image->setFolderIcon(std::dynamic_pointer_cast<SBFolderIcon>(icon));
}
