/*
 * Holds the stroke colour of a check mark, lets messages read and set it, and prints it in the
 * view's description; the class overrides no drawing or layout.
 */
#include "components/ProgressCheckmarkView.h"

#include "uikit/ViewDescription.h"

// The mark is decoration laid over a parent view, so touch handling defaults to off.
ProgressCheckmarkView::ProgressCheckmarkView(Class cls) : UIView(cls) { setUserInteractionDefault(false); }

Class ProgressCheckmarkView::staticClass() {
  static const Class cls = ClassBuilder<ProgressCheckmarkView>("ProgressCheckmarkView", UIView::staticClass())
                               .method<&ProgressCheckmarkView::strokeColor>("strokeColor")
                               .method<&ProgressCheckmarkView::setStrokeColor>("setStrokeColor:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(ProgressCheckmarkView)

std::shared_ptr<ProgressCheckmarkView> ProgressCheckmarkView::make(CGRect frame) {
  return makeView<ProgressCheckmarkView>(staticClass(), frame);
}

void ProgressCheckmarkView::describeProperties(ViewProperties& out) const {
  UIView::describeProperties(out);
  out.add("stroke", ViewProperties::color(stroke_.get()));
}
