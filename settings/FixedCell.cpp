#include "FixedCell.h"

#include "uikit/UIDevice.h"

namespace FixedCell {

id initWithSpecifier(PSTableCell& cell, const id& specifier) {
  return send<id>(&cell, "initWithStyle:reuseIdentifier:specifier:"_sel,
                  static_cast<NSInteger>(UITableViewCellStyleDefault), id(NSStr(kReuseIdentifier)), specifier);
}

bool isTablet() { return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiomPad; }

}  // namespace FixedCell
