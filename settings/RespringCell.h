// The row that restarts the home screen: its icon takes the cell's tint and it shows no
// accessory, whatever kind of row the list makes it. On a system whose cells have no tint colour
// it keeps the platform's drawing.
//
// Message: "layoutSubviews".
#pragma once

#include "preferences/PSTableCell.h"

class RespringCell : public PSTableCell {
 public:
  explicit RespringCell(Class cls) : PSTableCell(cls) {}
  static Class staticClass();

  void layoutSubviews();
};
