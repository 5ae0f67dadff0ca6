#include "RespringCell.h"

#include "TintedCell.h"

Class RespringCell::staticClass() {
  static const Class cls = ClassBuilder<RespringCell>("RespringCell", PSTableCell::staticClass())
                               .method<&RespringCell::layoutSubviews>("layoutSubviews")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(RespringCell)

void RespringCell::layoutSubviews() {
  PSTableCell::layoutSubviews();
  if (!TintedCell::takesTint(*this)) return;
  TintedCell::retintIcon(*this);
  // Only a change: setting the accessory asks for another layout, which would come back here.
  if (accessoryType() != UITableViewCellAccessoryNone) setAccessoryType(UITableViewCellAccessoryNone);
}
