/*
 * Keeps a value inside two bounds that may themselves move. Each bound setter first restores the
 * order of the bounds and then clamps the value again, and new values pass through the same clamp.
 * A drag goes through the setValue: message step by step and sends an event after each real
 * change.
 */
#include "uikit/UISlider.h"

#include "uikit/ViewDescription.h"

#include <algorithm>
#include <cmath>

UISlider::UISlider(Class cls) : UIControl(cls) {}

Class UISlider::staticClass() {
  static const Class cls = ClassBuilder<UISlider>("UISlider", UIControl::staticClass())
                               .method<&UISlider::minimumValue>("minimumValue")
                               .method<&UISlider::setMinimumValue>("setMinimumValue:")
                               .method<&UISlider::maximumValue>("maximumValue")
                               .method<&UISlider::setMaximumValue>("setMaximumValue:")
                               .method<&UISlider::value>("value")
                               .method<&UISlider::setValue>("setValue:")
                               .method<&UISlider::setValueAnimated>("setValue:animated:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(UISlider)

std::shared_ptr<UISlider> UISlider::make(CGRect frame) { return makeView<UISlider>(staticClass(), frame); }

float UISlider::clamped(float value) const {
  // std::clamp would return NaN unchanged. It also needs minimum <= maximum, which both bound
  // setters restore before calling here.
  if (std::isnan(value)) return minimum_;
  return std::clamp(value, minimum_, maximum_);
}

// A NaN bound would leave no value inside the bounds; it keeps the bound as it was.
void UISlider::setMinimumValue(float minimum) {
  if (std::isnan(minimum)) return;
  minimum_ = minimum;
  // From 0...1 with value 0.5, a minimum of 2 gives 2...2 and value 2.
  maximum_ = std::max(maximum_, minimum_);
  value_ = clamped(value_);
  setNeedsDisplay();
}

void UISlider::setMaximumValue(float maximum) {
  if (std::isnan(maximum)) return;
  maximum_ = maximum;
  minimum_ = std::min(minimum_, maximum_);
  value_ = clamped(value_);
  setNeedsDisplay();
}

void UISlider::setValueAnimated(float value, bool animated) {
  value_ = clamped(value);
  noteAnimatedChange("value", animated ? kAnimationDuration : 0);
  setNeedsDisplay();
}

int UISlider::userDrag(const std::vector<float>& values) {
  if (!takesUserActions()) return 0;
  // Keeps the slider alive if a handler releases it in the middle of the drag.
  auto keep = self();
  int sent = 0;
  for (float v : values) {
    const float next = clamped(v);
    // The comparison uses the clamped value, read afresh on each pass. From 0.5 in 0...1, a drag
    // through 1.2 and 1.5 sends one event, because both clamp to 1.
    if (next == value_) continue;  // the thumb moved, the value did not
    send(this, "setValue:"_sel, next);
    sendActionsForControlEvents(UIControlEventValueChanged);
    ++sent;
  }
  return sent;
}

void UISlider::describeProperties(ViewProperties& out) const {
  UIControl::describeProperties(out);
  out.add("value", ViewProperties::number(value_));
  // The range is printed only when it differs from the starting 0...1.
  if (minimum_ != 0 || maximum_ != 1)
    out.add("range", ViewProperties::number(minimum_) + "..." + ViewProperties::number(maximum_));
}
