/*
 * Ties the shared dot cell to kLabelTintDot and registers its runtime class once, on first use.
 */
#include "PercentTintColorGroupCell.h"

PercentTintColorGroupCell::PercentTintColorGroupCell(Class cls) : TintDotCell(cls, kLabelTintDot) {}

Class PercentTintColorGroupCell::staticClass() {
  static const Class cls = registerDotCellClass<PercentTintColorGroupCell>("PercentTintColorGroupCell");
  return cls;
}
ZK_REGISTER_CLASS(PercentTintColorGroupCell)
