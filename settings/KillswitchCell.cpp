#include "KillswitchCell.h"

#include "BundleUI.h"
#include "TintedCell.h"

#include "uikit/UIImageView.h"

Class KillswitchCell::staticClass() {
  static const Class cls = ClassBuilder<KillswitchCell>("KillswitchCell", PSSwitchTableCell::staticClass())
                               .method<&KillswitchCell::layoutSubviews>("layoutSubviews")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(KillswitchCell)

void KillswitchCell::layoutSubviews() {
  PSSwitchTableCell::layoutSubviews();
  if (!TintedCell::takesTint(*this)) return;
  const UIImageRef icon = templateImage(std::string(kBindleBundlePath) + kIconFile);
  const auto view = imageView();
  const UIImageRef shown = view->image();
  const CGSize before = shown ? shown->size() : CGSizeZero;
  view->setImage(icon);
  // The platform framed the row for the image it had (none at the first layout); an icon of
  // another size needs its own place beside the label.
  if ((icon ? icon->size() : CGSizeZero) != before) PSSwitchTableCell::layoutSubviews();
}
