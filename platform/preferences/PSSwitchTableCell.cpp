/*
 * Adds a switch to the plain specifier cell by extending its designated initializer, after the
 * base has set label and icon.
 */
#include "preferences/PSSwitchTableCell.h"

PSSwitchTableCell::PSSwitchTableCell(Class cls) : PSTableCell(cls) {}

Class PSSwitchTableCell::staticClass() {
  static const Class cls =
      ClassBuilder<PSSwitchTableCell>("PSSwitchTableCell", PSTableCell::staticClass())
          .method<&PSSwitchTableCell::initWithStyleReuseIdentifierSpecifier>("initWithStyle:reuseIdentifier:specifier:")
          .method<&PSSwitchTableCell::control>("control")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(PSSwitchTableCell)

id PSSwitchTableCell::initWithStyleReuseIdentifierSpecifier(NSInteger style, id reuseIdentifier, id specifier) {
  // The qualified call runs the base code directly; sending the selector to this object would
  // arrive back here.
  id self = PSTableCell::initWithStyleReuseIdentifierSpecifier(style, std::move(reuseIdentifier), std::move(specifier));
  if (!self) return nullptr;
  control_ = UISwitch::make();
  setAccessoryView(control_);
  // Needed when the specifier is nil or of another kind, where the base leaves selection on.
  setSelectionStyle(UITableViewCellSelectionStyleNone);
  return self;
}
