#include "AccentListController.h"

#include "BundleUI.h"

#include "uikit/UINavigationBar.h"

void applyProcessWideAccent(Class controllerClass) {
  const UIColorRef accent = accentColor();
  tintSwitchesInside(controllerClass, accent);
  send<void>(send<id>(UINavigationBar::staticClass(), "appearance"_sel), "setTintColor:"_sel, id(accent));
}
