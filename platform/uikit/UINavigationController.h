// A navigation controller: a stack of controllers, the top one shown below the bar. Pushing and
// popping change the stack and the bar's items at once; when the navigation controller is
// visible, the controller leaving gets the disappear calls and the one arriving the appear calls.
#pragma once

#include "uikit/UINavigationBar.h"
#include "uikit/UIViewController.h"

#include <vector>

class UINavigationController : public UIViewController {
 public:
  explicit UINavigationController(Class cls);
  static Class staticClass();
  // alloc + initWithRootViewController: through the runtime.
  static std::shared_ptr<UINavigationController> withRoot(const UIViewControllerRef& root);

  // Messages "initWithRootViewController:", "loadView", "viewControllers" (an NSArray),
  // "setViewControllers:animated:", "topViewController", "visibleViewController",
  // "pushViewController:animated:", "popViewControllerAnimated:" (the popped controller, nil at
  // the root), "popToRootViewControllerAnimated:", "navigationBar", "isNavigationBarHidden",
  // "setNavigationBarHidden:animated:".
  id initWithRootViewController(const UIViewControllerRef& root);
  void loadView();
  const std::vector<UIViewControllerRef>& viewControllers() const { return stack_; }
  void setViewControllers(const std::vector<UIViewControllerRef>& controllers, bool animated);
  UIViewControllerRef topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
  UIViewControllerRef visibleViewController() const;
  void pushViewController(const UIViewControllerRef& controller, bool animated);
  UIViewControllerRef popViewControllerAnimated(bool animated);
  void popToRootViewControllerAnimated(bool animated);
  std::shared_ptr<UINavigationBar> navigationBar();
  bool isNavigationBarHidden() const { return barHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated);

 protected:
  std::vector<UIViewControllerRef> appearanceChildren() const override;

 private:
  void show(const UIViewControllerRef& from, const UIViewControllerRef& to, bool animated);
  void syncBar();
  CGRect contentFrame() const;

  std::vector<UIViewControllerRef> stack_;
  std::shared_ptr<UINavigationBar> bar_;
  bool barHidden_ = false;
};
using UINavigationControllerRef = std::shared_ptr<UINavigationController>;
