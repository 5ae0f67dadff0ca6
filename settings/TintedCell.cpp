/*
 * Lays out the row as its superclass does, then, if the cell answers tintColor, swaps its icon for
 * a template copy on each layout pass.
 */
#include "TintedCell.h"

#include "uikit/UIImageView.h"

Class TintedCell::staticClass() {
  static const Class cls = ClassBuilder<TintedCell>("TintedCell", PSTableCell::staticClass())
                               .method<&TintedCell::layoutSubviews>("layoutSubviews")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(TintedCell)

bool TintedCell::takesTint(UITableViewCell& cell) {
  // shared_from_this needs a cell already owned by a shared_ptr, so a constructor cannot call
  // this.
  return send<bool>(cell.shared_from_this(), "respondsToSelector:"_sel, "tintColor"_sel);
}

void TintedCell::retintIcon(UITableViewCell& cell) {
  const auto imageView = cell.existingImageView();
  const UIImageRef image = imageView ? imageView->image() : nullptr;
  // UIKit draws a template image from its alpha alone, filled with the tint.
  if (image) imageView->setImage(image->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate));
}

void TintedCell::layoutSubviews() {
  PSTableCell::layoutSubviews();
  if (takesTint(*this)) retintIcon(*this);
}
