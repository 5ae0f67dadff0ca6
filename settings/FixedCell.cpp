/*
 * Runs the platform's initialiser for a fixed-height row, then lets the subclass fill it.
 */
#include "FixedCell.h"

#include "uikit/UIDevice.h"

FixedCell::FixedCell(Class cls, CGFloat height) : PSTableCell(cls), height_(height) {}

id FixedCell::initWithSpecifier(id specifier) {
  id self = send<id>(this, "initWithStyle:reuseIdentifier:specifier:"_sel,
                     static_cast<NSInteger>(UITableViewCellStyleDefault), id(NSStr(kReuseIdentifier)), specifier);
  // Called here because a virtual call from the constructor would not reach the subclass.
  if (self) buildViews();
  return self;
}

float FixedCell::preferredHeightForWidth(float) { return height_; }

bool FixedCell::isTablet() { return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiomPad; }
