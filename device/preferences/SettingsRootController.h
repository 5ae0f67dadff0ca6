// The window's root in the Settings app: the navigation controller whose bar is on screen. It
// holds the inner navigation controller (SettingsNavigation.h) and shows that one's panes, so the
// message "viewControllers" answers those panes, the Settings list first: a pane that asks whether
// it is still among them learns whether it is being popped. Its own stack, as the platform keeps
// it, is the inner controller alone.
#pragma once

#include "uikit/UINavigationController.h"

class SettingsRootController : public UINavigationController {
 public:
  explicit SettingsRootController(Class cls) : UINavigationController(cls) {}
  static Class staticClass();
  // alloc + initWithRootViewController: with the inner navigation controller.
  static std::shared_ptr<SettingsRootController> holding(const UINavigationControllerRef& inner);

  id shownViewControllers();
};
using SettingsRootControllerRef = std::shared_ptr<SettingsRootController>;
