#include "uikit/UISwitch.h"

#include "uikit/UIViewController.h"
#include "uikit/UIWindow.h"
#include "uikit/ViewDescription.h"

#include <vector>

namespace {

id msgAppearanceWhenContainedIn(Class, Class container) { return UISwitch::appearanceWhenContainedIn(container); }

// Every proxy made in this process, in the order asked for. Views and their proxies belong to
// the main thread, so the list needs no lock.
std::vector<UISwitchAppearanceRef>& proxies() {
  static std::vector<UISwitchAppearanceRef> list;
  return list;
}

UISwitchAppearanceRef proxyOf(Class container) {
  for (const auto& p : proxies())
    if (p->containerClass() == container) return p;
  return nullptr;
}

// The on-tint the proxies give a switch at `view`: from the innermost controller holding the view
// outwards, each controller's own class before its superclasses.
UIColorRef proxyTintAt(std::shared_ptr<UIView> view) {
  if (proxies().empty()) return nullptr;
  for (; view; view = view->superview()) {
    auto controller = view->viewController();
    if (!controller) continue;
    for (Class c = object_getClass(controller); c != nullptr; c = class_getSuperclass(c))
      if (auto p = proxyOf(c); p && p->onTintColor()) return p->onTintColor();
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

UISwitchAppearance::UISwitchAppearance(Class cls) : Object(cls) {}

Class UISwitchAppearance::staticClass() {
  static const Class cls = ClassBuilder<UISwitchAppearance>("UISwitchAppearance", Object::staticClass())
                               .method<&UISwitchAppearance::onTintColor>("onTintColor")
                               .method<&UISwitchAppearance::setOnTintColor>("setOnTintColor:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(UISwitchAppearance)

// ---------------------------------------------------------------------------------------------

UISwitch::UISwitch(Class cls) : UIControl(cls) {}

Class UISwitch::staticClass() {
  static const Class cls = ClassBuilder<UISwitch>("UISwitch", UIControl::staticClass())
                               .classMethod<&msgAppearanceWhenContainedIn>("appearanceWhenContainedIn:")
                               .method<&UISwitch::initWithFrame>("initWithFrame:")
                               .method<&UISwitch::isOn>("isOn")
                               .method<&UISwitch::isOn>("on")
                               .method<&UISwitch::setOn>("setOn:")
                               .method<&UISwitch::setOnAnimated>("setOn:animated:")
                               .method<&UISwitch::onTintColor>("onTintColor")
                               .method<&UISwitch::setOnTintColor>("setOnTintColor:")
                               .method<&UISwitch::sizeThatFits>("sizeThatFits:")
                               .method<&UISwitch::didMoveToSuperview>("didMoveToSuperview")
                               .method<&UISwitch::layoutSubviews>("layoutSubviews")
                               .method<&UISwitch::touchesEnded>("touchesEnded:withEvent:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(UISwitch)

std::shared_ptr<UISwitch> UISwitch::make(CGRect frame) { return makeView<UISwitch>(staticClass(), frame); }

id UISwitch::initWithFrame(CGRect frame) {
  return UIControl::initWithFrame(CGRectMake(frame.origin.x, frame.origin.y, kWidth, kHeight));
}

void UISwitch::setOnAnimated(bool on, bool animated) {
  on_ = on;
  noteAnimatedChange("on", animated ? kAnimationDuration : 0);
}

void UISwitch::setOnTintColor(UIColorRef color) {
  onTint_ = std::move(color);
  onTintSetByCode_ = true;
  noteChange("onTintColor");
}

bool UISwitch::userFlip() {
  if (!takesUserActions()) return false;
  auto keep = self();
  send(this, "setOn:animated:"_sel, !on_, true);
  sendActionsForControlEvents(UIControlEventValueChanged);
  return true;
}

void UISwitch::touchesEnded(id touches, id event) {
  UIControl::touchesEnded(touches, event);
  userFlip();
}

// ---------------------------------------------------------------------------------------------
// Appearance

UISwitchAppearanceRef UISwitch::appearanceWhenContainedIn(Class container) {
  if (container == nullptr) return nullptr;
  if (auto existing = proxyOf(container)) return existing;
  auto proxy = std::make_shared<UISwitchAppearance>(UISwitchAppearance::staticClass());
  proxy->setContainerClass(container);
  proxies().push_back(proxy);
  return proxy;
}

void UISwitch::resetAppearances() { proxies().clear(); }

// The view system has no message for a change of window, so the switch looks at its window when
// it moves and when it is laid out. Outside a window it stays marked for layout: the first pass of
// the window it later joins, through any ancestor, then reaches it.
void UISwitch::noticeWindow() {
  auto current = window();
  if (!current) {
    appearanceWindow_.reset();
    setNeedsLayout();
    return;
  }
  if (appearanceWindow_.lock() == current) return;
  appearanceWindow_ = current;
  if (onTintSetByCode_) return;
  if (auto tint = proxyTintAt(self())) {
    onTint_ = std::move(tint);
    noteChange("onTintColor");
  }
}

void UISwitch::didMoveToSuperview() { noticeWindow(); }

void UISwitch::layoutSubviews() { noticeWindow(); }

void UISwitch::describeProperties(ViewProperties& out) const {
  UIControl::describeProperties(out);
  if (on_) out.flag("on");
  if (onTint_) out.add("onTint", ViewProperties::color(onTint_.get()));
}
