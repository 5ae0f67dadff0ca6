// The specifiers of a pane of the test bundle, as a settings bundle answers them: the specifier
// list of the given name, loaded into the `_specifiers` instance variable on first use.
#pragma once

#include "preferences/ObjectIvar.h"
#include "preferences/PSListController.h"

inline id specifiersLoadedOnce(PSListController& pane, const char* plist) {
  Ivar ivar = class_getInstanceVariable(object_getClass(&pane), "_specifiers");
  auto list = std::dynamic_pointer_cast<NSArray>(object_getIvar(&pane, ivar));
  if (!list || list->count() == 0)
    object_setIvar(&pane, ivar, send<id>(&pane, "loadSpecifiersFromPlistName:target:"_sel, id(NSStr(plist)), pane.shared_from_this()));
  return object_getIvar(&pane, ivar);
}
