#include "AlertStyleCell.h"

#include "SettingsAccess.h"
#include "uikit/CALayer.h"

AlertStyleCell::AlertStyleCell(Class cls) : PSTableCell(cls) {}

Class AlertStyleCell::staticClass() {
  static const Class cls = ClassBuilder<AlertStyleCell>("AlertStyleCell", PSTableCell::staticClass())
                               .method<&AlertStyleCell::initWithSpecifier>("initWithSpecifier:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(AlertStyleCell)

id AlertStyleCell::initWithSpecifier(id specifier) {
  id self = send<id>(this, "initWithStyle:reuseIdentifier:specifier:"_sel,
                     static_cast<NSInteger>(UITableViewCellStyleDefault), id(NSStr(kReuseIdentifier)), specifier);
  if (!self) return nullptr;
  // Its own opacity is the alert's business, not the swatch's.
  const UIColorRef stored = readColorPreference("alertColor");
  const auto swatch = UIView::make(frame());
  swatch->layer()->setCornerRadius(kCornerRadius);
  swatch->setBackgroundColor(stored ? stored->colorWithAlphaComponent(1) : nullptr);
  setAccessoryView(swatch);
  setBackgroundColor(UIColor::clearColor());
  return self;
}
