// A specifier row showing the custom alert colour stored now, opaque, as its accessory. The
// colour is read once, when the cell is made; without a stored colour the accessory has none.
//
// Message: "initWithSpecifier:".
#pragma once

#include "preferences/PSTableCell.h"

class AlertStyleCell : public PSTableCell {
 public:
  static constexpr const char* kReuseIdentifier = "Cell";
  static constexpr CGFloat kCornerRadius = 10;

  explicit AlertStyleCell(Class cls);
  static Class staticClass();

  id initWithSpecifier(id specifier);
};
