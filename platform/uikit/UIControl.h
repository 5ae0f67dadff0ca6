// Controls: enabled, selected and highlighted states and target-action. A touch that begins on an
// enabled control highlights it and sends its touch-down actions; one that ends un-highlights it
// and sends its touch-up-inside actions. Touches stop at a control.
//
// An action selector takes no argument ("refresh"), the sender ("done:") or the sender and the
// event ("tapped:forEvent:"); targets are held weakly, as on the platform.
#pragma once

#include "uikit/UIView.h"

#include <functional>
#include <vector>

class UIControl : public UIView {
 public:
  explicit UIControl(Class cls);
  static Class staticClass();

  // Messages "isEnabled" (and "enabled"), "setEnabled:", "isSelected" (and "selected"),
  // "setSelected:", "isHighlighted" (and "highlighted"), "setHighlighted:", "state" (NSUInteger),
  // "addTarget:action:forControlEvents:", "removeTarget:action:forControlEvents:",
  // "sendActionsForControlEvents:".
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isSelected() const { return selected_; }
  void setSelected(bool selected);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);
  NSUInteger state() const;
  void addTarget(const id& target, SEL action, NSUInteger events);
  void removeTarget(const id& target, SEL action, NSUInteger events);  // nil target / null action: all
  void sendActionsForControlEvents(NSUInteger events);
  // A C++ handler for the events, called after the target-actions registered before it.
  void addHandler(NSUInteger events, std::function<void(UIControl&)> handler);

  void touchesBegan(id touches, id event);
  void touchesEnded(id touches, id event);
  void touchesCancelled(id touches, id event);

  void describeProperties(ViewProperties& out) const override;

 protected:
  // After enabled, selected or highlighted changed.
  virtual void stateDidChange() {}
  // Whether a user's touch reaches the control: it is enabled and takes touches.
  bool takesUserActions() const { return enabled_ && isUserInteractionEnabled(); }

 private:
  struct Action {
    weak_id target;
    bool hasTarget;
    SEL action;
    NSUInteger events;
    std::function<void(UIControl&)> handler;
  };
  void dispatchActions(NSUInteger events, const id& event);

  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  std::vector<Action> actions_;
};
using UIControlRef = std::shared_ptr<UIControl>;
