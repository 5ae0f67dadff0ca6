// A pane of the Settings app: a view controller that knows the pane it was opened from (its
// parent controller), the root pane of its bundle and the specifier of the row that opened it,
// and pushes further panes on its navigation controller. A subclass may build any view in
// loadView (a table of its own, for instance); nothing here assumes one.
//
// Messages: "pushController:" (a view controller, pushed animated on the navigation controller;
// nothing without one), "parentController", "setParentController:", "rootController",
// "setRootController:" (held weakly: both lie further down the navigation stack), "specifier",
// "setSpecifier:".
#pragma once

#include "preferences/PSSpecifier.h"
#include "uikit/UIViewController.h"

class PSViewController : public UIViewController {
 public:
  explicit PSViewController(Class cls);
  static Class staticClass();

  void pushController(const UIViewControllerRef& controller);
  UIViewControllerRef parentController() const { return parentController_.lock(); }
  void setParentController(const UIViewControllerRef& controller) { parentController_ = controller; }
  UIViewControllerRef rootController() const { return rootController_.lock(); }
  void setRootController(const UIViewControllerRef& controller) { rootController_ = controller; }
  const PSSpecifierRef& specifier() const { return specifier_; }
  void setSpecifier(const PSSpecifierRef& specifier) { specifier_ = specifier; }

 private:
  std::weak_ptr<UIViewController> parentController_;
  std::weak_ptr<UIViewController> rootController_;
  PSSpecifierRef specifier_;
};
using PSViewControllerRef = std::shared_ptr<PSViewController>;
