// The group row of the extra progress indicator's colour: its dot shows the colour stored under
// "progressTintColor" and follows the progress picker's "didChangeColor". Everything it does is
// TintDotCell's, with the progress kind.
#pragma once

#include "TintDotCell.h"

class ColorGroupCell : public TintDotCell {
 public:
  explicit ColorGroupCell(Class cls);
  static Class staticClass();
};
