// The master switch's row: the platform's switch cell with the kill-switch icon of the maker's
// shared bundle folder, read at every layout and drawn as a template so it takes the cell's tint.
// A missing file leaves the row without icon; on a system whose cells have no tint colour the row
// keeps the platform's drawing.
//
// Message: "layoutSubviews".
#pragma once

#include "preferences/PSSwitchTableCell.h"

class KillswitchCell : public PSSwitchTableCell {
 public:
  static constexpr const char* kIconFile = "killswitch.png";

  explicit KillswitchCell(Class cls) : PSSwitchTableCell(cls) {}
  static Class staticClass();

  void layoutSubviews();
};
