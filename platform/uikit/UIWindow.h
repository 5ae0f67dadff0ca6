// A window: the root of a view tree that is on screen. A window starts hidden; makeKeyAndVisible
// shows it and makes it the application's key window. Views inside a visible or hidden window
// that ask for layout or display are served together, once the main run loop has run everything
// due at the current time and before it waits: one pass a turn however many views asked.
#pragma once

#include "uikit/UIView.h"

class UIViewController;

class UIWindow : public UIView {
 public:
  explicit UIWindow(Class cls);
  static Class staticClass();
  // alloc + initWithFrame: (the main screen's bounds when `frame` is empty).
  static std::shared_ptr<UIWindow> make(CGRect frame = CGRectZero);

  id initWithFrame(CGRect frame);

  // Messages "rootViewController", "setRootViewController:", "makeKeyAndVisible", "makeKeyWindow",
  // "isKeyWindow", "windowLevel", "setWindowLevel:".
  std::shared_ptr<UIViewController> rootViewController() const { return root_; }
  // Puts the controller's view into the window, filling it; a visible window tells the old root
  // it disappears and the new one it appears.
  void setRootViewController(const std::shared_ptr<UIViewController>& controller);
  void makeKeyAndVisible();
  void makeKeyWindow();
  bool isKeyWindow() const;
  CGFloat windowLevel() const { return level_; }
  void setWindowLevel(CGFloat level) { level_ = level; }

  // Asks for one pass at the end of this turn of the main run loop, however often it is asked
  // for: layoutIfNeeded, then displayIfNeeded for every marked view that is not hidden. A pass
  // that marks views again asks for another before the loop waits.
  void scheduleLayout();
  // The pass itself, at once (the run loop's observer runs it for every window that asked).
  void runPass();

  void describeProperties(ViewProperties& out) const override;

 protected:
  void hiddenDidChange() override;

 private:
  std::shared_ptr<UIViewController> root_;
  CGFloat level_ = 0;
  bool layoutQueued_ = false;
  bool visible_ = false;
};
using UIWindowRef = std::shared_ptr<UIWindow>;
