// The cell of a switch row: a PSTableCell whose accessory view is its UISwitch, made in
// initWithStyle:reuseIdentifier:specifier:. The list controller shows the stored value in the
// switch and stores what the user flips (PSListController).
//
// Message: "control" (the UISwitch).
#pragma once

#include "preferences/PSTableCell.h"
#include "uikit/UISwitch.h"

class PSSwitchTableCell : public PSTableCell {
 public:
  explicit PSSwitchTableCell(Class cls);
  static Class staticClass();

  id initWithStyleReuseIdentifierSpecifier(NSInteger style, id reuseIdentifier, id specifier);
  const UISwitchRef& control() const { return control_; }

 private:
  UISwitchRef control_;
};
using PSSwitchTableCellRef = std::shared_ptr<PSSwitchTableCell>;
