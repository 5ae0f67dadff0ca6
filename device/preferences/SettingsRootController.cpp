/*
 * Answers the viewControllers message with the panes of the navigation controller it holds,
 * instead of with its own stack.
 */
#include "preferences/SettingsRootController.h"

Class SettingsRootController::staticClass() {
  static const Class cls = ClassBuilder<SettingsRootController>("SettingsRootController", UINavigationController::staticClass())
                               .method<&SettingsRootController::shownViewControllers>("viewControllers")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(SettingsRootController)

std::shared_ptr<SettingsRootController> SettingsRootController::holding(const UINavigationControllerRef& inner) {
  // Allocated through this class, so that the new object answers with the method registered above.
  return std::dynamic_pointer_cast<SettingsRootController>(
      send<id>(send<id>(staticClass(), "alloc"_sel), "initWithRootViewController:"_sel, id(inner)));
}

id SettingsRootController::shownViewControllers() {
  std::vector<id> panes;
  // With no navigation controller on top the answer is an empty array, not nil.
  if (auto inner = std::dynamic_pointer_cast<UINavigationController>(topViewController()))
    for (const auto& pane : inner->viewControllers()) panes.push_back(pane);
  return NSArray::make(std::move(panes));
}
