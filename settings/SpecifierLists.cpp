/*
 * Loads a pane's specifiers lazily into the platform controller's own ivar, so the platform and
 * this code share one list.
 */
#include "SpecifierLists.h"

#include "preferences/ObjectIvar.h"

id loadSpecifiersOnce(PSListController& controller, const char* listName) {
  // Found by name, as for any subclass of the platform's list controller.
  const Ivar ivar = class_getInstanceVariable(object_getClass(&controller), PSListController::kSpecifiersIvar);
  const auto current = std::dynamic_pointer_cast<NSArray>(object_getIvar(&controller, ivar));
  // An empty array counts as not loaded, so a load that gave no rows is tried again at the next
  // ask.
  if (!current || current->count() == 0) {
    const id self = controller.shared_from_this();
    object_setIvar(&controller, ivar,
                   send<id>(self, "loadSpecifiersFromPlistName:target:"_sel, id(NSStr(listName)), self));
  }
  return object_getIvar(&controller, ivar);
}

NSInteger centeredTitleAlignment(Object*, SEL, id, NSInteger) { return PSListController::kTitleAlignmentCentered; }
