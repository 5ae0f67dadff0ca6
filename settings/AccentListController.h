// The small panes of the settings: list controllers without fields of their own, each showing the
// specifier list its class is made for. Creating one paints the on-tint of switches inside panes
// of its class and the tint of every navigation bar the Settings app makes from then on in the
// accent colour; nothing takes that back, so the app's later bars stay in the bundle's colour.
//
// One implementation serves every such pane; a pane is one line naming its class and its list:
//
//   using DoubleTapController = AccentListController<"DoubleTapController", "DoubleTapSettings">;
//   ZK_REGISTER_CLASS(DoubleTapController)
//
// Messages: "init" (the platform's, then the tints), "specifiers" (the list, loaded once).
#pragma once

#include "SpecifierLists.h"

#include "runtime/ClassBuilder.h"

// The accent colour for switches inside panes of `controllerClass` and for every navigation bar
// made afterwards in this process.
void applyProcessWideAccent(Class controllerClass);

template <zk::rt::FixedString ClassName, zk::rt::FixedString ListName>
class AccentListController : public PSListController {
 public:
  explicit AccentListController(Class cls) : PSListController(cls) {}

  static Class staticClass() {
    static const Class cls = ClassBuilder<AccentListController>(ClassName.chars, PSListController::staticClass())
                                 .template method<&AccentListController::init>("init")
                                 .template method<&AccentListController::specifiers>("specifiers")
                                 .done();
    return cls;
  }

  id init() {
    id self = PSListController::init();
    if (self) applyProcessWideAccent(object_getClass(self));
    return self;
  }
  id specifiers() { return loadSpecifiersOnce(*this, ListName.chars); }
};
