/*
 * Keeps a navigation bar's items and colours, and gives new bars their starting colours from one
 * shared prototype. Callers set colours on the object appearance() returns; initWithFrame then
 * copies those that are set. The copy happens once, so changing the prototype later leaves
 * existing bars as they are.
 */
#include "uikit/UINavigationBar.h"

#include "uikit/ViewDescription.h"

namespace {
id msgAppearance(Class) { return UINavigationBar::appearance(); }
// Builds a new array for each call, so later changes to the bar's items do not show in an array
// already handed out.
id msgItems(Object* self, SEL) {
  const auto& items = static_cast<UINavigationBar*>(self)->items();
  return NSArray::make(std::vector<id>(items.begin(), items.end()));
}
}  // namespace

UINavigationBar::UINavigationBar(Class cls) : UIView(cls) {}

Class UINavigationBar::staticClass() {
  static const Class cls = ClassBuilder<UINavigationBar>("UINavigationBar", UIView::staticClass())
                               .classMethod<&msgAppearance>("appearance")
                               .method<&UINavigationBar::initWithFrame>("initWithFrame:")
                               .imp("items", &msgItems)
                               .method<&UINavigationBar::topItem>("topItem")
                               .method<&UINavigationBar::backItem>("backItem")
                               .method<&UINavigationBar::barTintColor>("barTintColor")
                               .method<&UINavigationBar::setBarTintColor>("setBarTintColor:")
                               .method<&UINavigationBar::barStyle>("barStyle")
                               .method<&UINavigationBar::setBarStyle>("setBarStyle:")
                               .method<&UINavigationBar::isTranslucent>("isTranslucent")
                               .method<&UINavigationBar::isTranslucent>("translucent")
                               .method<&UINavigationBar::setTranslucent>("setTranslucent:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(UINavigationBar)

std::shared_ptr<UINavigationBar> UINavigationBar::make(CGRect frame) {
  return makeView<UINavigationBar>(staticClass(), frame);
}

// initWithFrame calls this function, so building the prototype through that initializer would
// re-enter the static's own initialization.
std::shared_ptr<UINavigationBar> UINavigationBar::appearance() {
  // Made directly, not through initWithFrame:, so it copies nothing from itself.
  static const auto proto = std::make_shared<UINavigationBar>(staticClass());
  return proto;
}

id UINavigationBar::initWithFrame(CGRect frame) {
  id self = UIView::initWithFrame(frame);
  auto proto = appearance();
  // Skips the copy if the prototype itself is sent initWithFrame:.
  if (proto.get() != this) {
    if (proto->barTint_) barTint_ = proto->barTint_;
    // Reads the prototype's own tint and passes it through the setter, while the other two colours
    // are copied straight into the fields. A colour the prototype lacks leaves the new bar's value
    // alone.
    if (proto->ownTintColor()) setTintColor(proto->ownTintColor());
    if (proto->titleColor_) titleColor_ = proto->titleColor_;
  }
  return self;
}

void UINavigationBar::setBarTintColor(UIColorRef color) {
  barTint_ = std::move(color);
  noteChange("barTintColor");
}

void UINavigationBar::describeProperties(ViewProperties& out) const {
  UIView::describeProperties(out);
  if (barTint_) out.add("barTint", ViewProperties::color(barTint_.get()));
  if (titleColor_) out.add("titleColor", ViewProperties::color(titleColor_.get()));
  if (auto top = topItem()) out.add("top", "{" + top->describe() + "}");
  // Depth is written only when items lie beneath the top one, so a bar with three items adds
  // "depth" 3 and a bar with one adds nothing.
  if (items_.size() > 1) out.add("depth", std::to_string(items_.size()));
}
