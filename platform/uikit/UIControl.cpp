/*
 * Keeps a control's state flags and turns touches into highlight changes and action calls. The
 * touch methods set the highlight by message and then hand an event mask to dispatchActions, which
 * calls each registered entry that shares a bit with it. Target-actions and C++ handlers sit in
 * one list, so they run in the order they were added. The state setters store their flag first and
 * then call stateDidChange(), where a subclass can react to the new value.
 */
#include "uikit/UIControl.h"

#include "uikit/ViewDescription.h"

#include <algorithm>
#include <cstring>

namespace {
// The colons in a selector's name give its argument count: "refresh" has 0, "done:" 1 and
// "tapped:forEvent:" 2.
std::size_t argumentCount(SEL sel) {
  const char* name = sel_getName(sel);
  return static_cast<std::size_t>(std::count(name, name + std::strlen(name), ':'));
}
}  // namespace

UIControl::UIControl(Class cls) : UIView(cls) {}

Class UIControl::staticClass() {
  static const Class cls = ClassBuilder<UIControl>("UIControl", UIView::staticClass())
                               .method<&UIControl::isEnabled>("isEnabled")
                               .method<&UIControl::isEnabled>("enabled")
                               .method<&UIControl::setEnabled>("setEnabled:")
                               .method<&UIControl::isSelected>("isSelected")
                               .method<&UIControl::isSelected>("selected")
                               .method<&UIControl::setSelected>("setSelected:")
                               .method<&UIControl::isHighlighted>("isHighlighted")
                               .method<&UIControl::isHighlighted>("highlighted")
                               .method<&UIControl::setHighlighted>("setHighlighted:")
                               .method<&UIControl::state>("state")
                               .method<&UIControl::addTarget>("addTarget:action:forControlEvents:")
                               .method<&UIControl::removeTarget>("removeTarget:action:forControlEvents:")
                               .method<&UIControl::sendActionsForControlEvents>("sendActionsForControlEvents:")
                               .method<&UIControl::touchesBegan>("touchesBegan:withEvent:")
                               .method<&UIControl::touchesEnded>("touchesEnded:withEvent:")
                               .method<&UIControl::touchesCancelled>("touchesCancelled:withEvent:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(UIControl)

void UIControl::setEnabled(bool enabled) {
  enabled_ = enabled;
  // The hook runs on every call, even when the value is the same as before, so an override must
  // tolerate repeats.
  stateDidChange();
}

void UIControl::setSelected(bool selected) {
  selected_ = selected;
  stateDidChange();
}

void UIControl::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  stateDidChange();
}

// The flags are independent bits: a control both highlighted and selected reports the two
// together.
NSUInteger UIControl::state() const {
  NSUInteger s = UIControlStateNormal;
  if (highlighted_) s |= UIControlStateHighlighted;
  if (!enabled_) s |= UIControlStateDisabled;
  if (selected_) s |= UIControlStateSelected;
  return s;
}

void UIControl::addTarget(const id& target, SEL action, NSUInteger events) {
  if (action == nullptr) return;
  // hasTarget records that a target was given, because the weak reference alone cannot tell a
  // target that has died from one that was nil. Duplicates are not filtered: adding the same pair
  // twice sends it twice.
  actions_.push_back({target, target != nullptr, action, events, {}});
}

void UIControl::removeTarget(const id& target, SEL action, NSUInteger events) {
  actions_.erase(std::remove_if(actions_.begin(), actions_.end(),
                                [&](const Action& a) {
                                  // Handlers have no target or selector to match, so even a call
                                  // with nil target and null action leaves them in place.
                                  if (a.handler) return false;
                                  const bool sameTarget = !target || a.target.lock() == target;
                                  const bool sameAction = action == nullptr || a.action == action;
                                  return sameTarget && sameAction && (a.events & events) != 0;
                                }),
                 actions_.end());
}

void UIControl::addHandler(NSUInteger events, std::function<void(UIControl&)> handler) {
  // An empty handler is refused because dispatchActions takes an entry without a handler to be a
  // target-action.
  if (handler) actions_.push_back({{}, false, nullptr, events, std::move(handler)});
}

void UIControl::sendActionsForControlEvents(NSUInteger events) { dispatchActions(events, nullptr); }

void UIControl::dispatchActions(NSUInteger events, const id& event) {
  // An action may drop the last outside reference to this control; holding one here keeps it alive
  // until the loop ends.
  auto keep = self();
  // Because the loop walks a copy, an entry removed by an earlier action still runs this time, and
  // one added waits for the next dispatch.
  const auto actions = actions_;  // an action may add or remove actions
  for (const auto& a : actions) {
    if ((a.events & events) == 0) continue;
    if (a.handler) {
      a.handler(*this);
      continue;
    }
    // The locked reference also keeps the target alive while its action runs.
    id target = a.target.lock();
    if (a.hasTarget && !target) continue;  // the target has gone
    if (!target) continue;                 // no responder chain walk for a nil target here
    switch (argumentCount(a.action)) {
      case 0: ::send(target, a.action); break;
      case 1: ::send(target, a.action, id(keep)); break;
      default: ::send(target, a.action, id(keep), event); break;
    }
  }
}

void UIControl::touchesBegan(id, id event) {
  // The highlight is set before the actions go out, so an action that reads the state sees the
  // control highlighted.
  if (!takesUserActions()) return;
  ::send(this, "setHighlighted:"_sel, true);
  dispatchActions(UIControlEventTouchDown, event);
}

void UIControl::touchesEnded(id, id event) {
  if (!takesUserActions()) return;
  ::send(this, "setHighlighted:"_sel, false);
  dispatchActions(UIControlEventTouchUpInside, event);
}

// There is no takesUserActions() test here, so a control disabled in mid-touch still loses its
// highlight.
void UIControl::touchesCancelled(id, id) { ::send(this, "setHighlighted:"_sel, false); }

void UIControl::describeProperties(ViewProperties& out) const {
  UIView::describeProperties(out);
  if (!enabled_) out.flag("disabled");
  if (selected_) out.flag("selected");
  if (highlighted_) out.flag("highlighted");
}
