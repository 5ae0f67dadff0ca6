// The on/off switch: a control of the platform's fixed size (51 x 31) with an on state and an
// on-tint. A user's flip toggles it and sends value-changed (4096) to its targets; setting the
// state from code (setOn:, setOn:animated:) sends nothing, as on the device.
//
// Appearance: appearanceWhenContainedIn: (a class message taking one Class) answers the proxy of
// switches shown inside view controllers of that class or of a subclass. A switch takes the
// proxy's on-tint when it enters a window: when it is added to a tree that is in one, or at the
// first layout pass of the window its tree joins; again after it was itself taken out of its tree,
// or when it turns up in another window. A switch already on screen keeps what it has when the
// proxy changes, and an on-tint set on the switch itself by code is never replaced. The proxy is looked for from the innermost controller outwards, by the
// controller's class first and then its superclasses; the controller of a view is the one whose
// root view it is (UIView::viewController).
//
// Main thread only, like every view; the proxies live for the process.
#pragma once

#include "uikit/UIControl.h"

#include <memory>

class UIWindow;

// The values a proxy holds for the switches inside one container class.
class UISwitchAppearance : public Object {
 public:
  explicit UISwitchAppearance(Class cls);
  static Class staticClass();

  // Messages "onTintColor", "setOnTintColor:" (a UIColor or nil).
  UIColorRef onTintColor() const { return onTint_; }
  void setOnTintColor(UIColorRef color) { onTint_ = std::move(color); }
  Class containerClass() const { return container_; }
  void setContainerClass(Class cls) { container_ = cls; }

 private:
  Class container_ = nullptr;
  UIColorRef onTint_;
};
using UISwitchAppearanceRef = std::shared_ptr<UISwitchAppearance>;

class UISwitch : public UIControl {
 public:
  static constexpr CGFloat kWidth = 51;
  static constexpr CGFloat kHeight = 31;
  static constexpr NSTimeInterval kAnimationDuration = 0.25;

  explicit UISwitch(Class cls);
  static Class staticClass();
  // alloc + initWithFrame: through the runtime.
  static std::shared_ptr<UISwitch> make(CGRect frame = CGRectZero);

  // Message "initWithFrame:": the frame's origin with the switch's own size, whatever size is asked.
  id initWithFrame(CGRect frame);

  // Messages "isOn" (and "on"), "setOn:", "setOn:animated:" (an animated change records
  // animationDuration("on") of 0.25 s), "onTintColor", "setOnTintColor:", "sizeThatFits:".
  bool isOn() const { return on_; }
  void setOn(bool on) { setOnAnimated(on, false); }
  void setOnAnimated(bool on, bool animated);
  UIColorRef onTintColor() const { return onTint_; }
  void setOnTintColor(UIColorRef color);
  CGSize sizeThatFits(CGSize) const { return {kWidth, kHeight}; }

  // A user's flip (what a tap on the switch does too): toggles the state, animated, and sends
  // value-changed. False, and nothing changes, when the switch is disabled or takes no touches.
  bool userFlip();

  // Class message "appearanceWhenContainedIn:" (Class): one proxy per container class, nil for
  // a null class.
  static UISwitchAppearanceRef appearanceWhenContainedIn(Class container);
  // Forgets every proxy (for a host starting afresh); switches keep what they took.
  static void resetAppearances();

  // Sent by the view system: "didMoveToSuperview", "layoutSubviews", "touchesEnded:withEvent:".
  void didMoveToSuperview();
  void layoutSubviews();
  void touchesEnded(id touches, id event);

  void describeProperties(ViewProperties& out) const override;

 private:
  void noticeWindow();

  bool on_ = false;
  UIColorRef onTint_;
  bool onTintSetByCode_ = false;
  std::weak_ptr<UIWindow> appearanceWindow_;  // the window the proxy was last applied in
};
using UISwitchRef = std::shared_ptr<UISwitch>;
