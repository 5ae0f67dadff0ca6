/*
 * Keeps a button's background in step with its highlight: the overridden stateDidChange and
 * setPressedColor both end in the same choice between the pressed colour and none.
 */
#include "components/AlertButton.h"

#include "components/AlertTheme.h"
#include "uikit/ViewDescription.h"

AlertButton::AlertButton(Class cls) : UIButton(cls) {}

Class AlertButton::staticClass() {
  static const Class cls = ClassBuilder<AlertButton>("AlertButton", UIButton::staticClass()).done();
  return cls;
}
ZK_REGISTER_CLASS(AlertButton)

std::shared_ptr<AlertButton> AlertButton::make(const std::string& title, NSInteger index) {
  auto b = makeView<AlertButton>(staticClass(), CGRectZero);
  b->index_ = index;
  b->setTitle(title, UIControlStateNormal);
  b->titleLabel()->setFont(AlertTheme::buttonFont());
  return b;
}

// Runs the state hook by hand, so a button that is already highlighted takes the new colour at
// once instead of at its next state change.
void AlertButton::setPressedColor(UIColorRef color) {
  pressed_ = std::move(color);
  stateDidChange();
}

void AlertButton::stateDidChange() {
  UIButton::stateDidChange();
  setBackgroundColor(isHighlighted() ? pressed_ : nullptr);
}

void AlertButton::describeProperties(ViewProperties& out) const {
  UIButton::describeProperties(out);
  out.add("index", std::to_string(index_));
  if (auto c = currentTitleColor()) out.add("titleColor", ViewProperties::color(c.get()));
}
