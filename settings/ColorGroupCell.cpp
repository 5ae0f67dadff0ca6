/*
 * Ties the shared dot cell to kProgressTintDot; its runtime class is registered once.
 */
#include "ColorGroupCell.h"

ColorGroupCell::ColorGroupCell(Class cls) : TintDotCell(cls, kProgressTintDot) {}

Class ColorGroupCell::staticClass() {
  static const Class cls = registerDotCellClass<ColorGroupCell>("ColorGroupCell");
  return cls;
}
ZK_REGISTER_CLASS(ColorGroupCell)
