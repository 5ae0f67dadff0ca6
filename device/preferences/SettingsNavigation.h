// The Settings app's window: an outer navigation controller, whose bar is the one on screen,
// holding an inner navigation controller whose stack is the Settings list and the panes pushed
// from it. A pane therefore finds the bar the user sees as the navigation bar of the navigation
// controller that holds its own navigation controller, and the outer controller's view controllers
// as the panes on the stack (SettingsRootController.h). The inner controller's own bar stays
// hidden; the outer bar shows the items of the inner stack (mirrorBar).
#pragma once

#include "uikit/UINavigationController.h"
#include "uikit/UIWindow.h"

#include <vector>

class SettingsNavigation {
 public:
  // Builds the window around `root` (the Settings list) and shows it.
  explicit SettingsNavigation(const UIViewControllerRef& root);

  const UIWindowRef& window() const { return window_; }
  const UINavigationControllerRef& outer() const { return outer_; }
  const UINavigationControllerRef& inner() const { return inner_; }
  UINavigationBarRef visibleBar() const { return outer_->navigationBar(); }

  // The panes of the inner stack, the Settings list first.
  const std::vector<UIViewControllerRef>& panes() const { return inner_->viewControllers(); }
  UIViewControllerRef topPane() const { return inner_->topViewController(); }
  // What is presented over the screen (the deepest presented controller), or nil.
  UIViewControllerRef presented() const;
  // What the user sees and touches: the presented controller, else the top pane.
  UIViewControllerRef frontController() const { return presented() ? presented() : topPane(); }

  // The outer bar takes the items of the inner stack, as the user sees them.
  void mirrorBar();

 private:
  UIWindowRef window_;
  UINavigationControllerRef outer_;
  UINavigationControllerRef inner_;
};
