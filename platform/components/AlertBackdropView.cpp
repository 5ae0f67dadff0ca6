/*
 * Registers a view class whose two touch messages run the empty handlers of its header, and builds
 * instances through makeView, painted black at alpha 0.4 so that what lies beneath shows through
 * darkened.
 */
#include "components/AlertBackdropView.h"

AlertBackdropView::AlertBackdropView(Class cls) : UIView(cls) {}

Class AlertBackdropView::staticClass() {
  static const Class cls = ClassBuilder<AlertBackdropView>("AlertBackdropView", UIView::staticClass())
                               .method<&AlertBackdropView::touchesBegan>("touchesBegan:withEvent:")
                               .method<&AlertBackdropView::touchesEnded>("touchesEnded:withEvent:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(AlertBackdropView)

std::shared_ptr<AlertBackdropView> AlertBackdropView::make(CGRect frame) {
  auto v = makeView<AlertBackdropView>(staticClass(), frame);
  v->setBackgroundColor(UIColor::colorWithWhite(0, 0.4f));
  return v;
}
