// The group row of the info label's colour: its dot shows the colour stored under
// "percentOnIconTintColor" and follows the label picker's "didChangePercentTintColor".
// Everything it does is TintDotCell's, with the label kind.
#pragma once

#include "TintDotCell.h"

class PercentTintColorGroupCell : public TintDotCell {
 public:
  explicit PercentTintColorGroupCell(Class cls);
  static Class staticClass();
};
