/*
 * Gives a settings pane its links to parent, root and opening specifier as runtime messages, and
 * opens further panes by forwarding them to the navigation controller. The specifier messages go
 * through small adapters, which narrow an untyped object to a PSSpecifier.
 */
#include "preferences/PSViewController.h"

#include "uikit/UINavigationController.h"

namespace {

PSViewController* pane(Object* self) { return static_cast<PSViewController*>(self); }
id msgSpecifier(Object* self, SEL) { return pane(self)->specifier(); }
void msgSetSpecifier(Object* self, SEL, id specifier) {
  // Anything but a PSSpecifier is stored as null, replacing the previous specifier.
  pane(self)->setSpecifier(std::dynamic_pointer_cast<PSSpecifier>(specifier));
}

}  // namespace

PSViewController::PSViewController(Class cls) : UIViewController(cls) {}

Class PSViewController::staticClass() {
  static const Class cls = ClassBuilder<PSViewController>("PSViewController", UIViewController::staticClass())
                               .method<&PSViewController::pushController>("pushController:")
                               .method<&PSViewController::parentController>("parentController")
                               .method<&PSViewController::setParentController>("setParentController:")
                               .method<&PSViewController::rootController>("rootController")
                               .method<&PSViewController::setRootController>("setRootController:")
                               .imp("specifier", &msgSpecifier)
                               .imp("setSpecifier:", &msgSetSpecifier)
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(PSViewController)

void PSViewController::pushController(const UIViewControllerRef& controller) {
  // A null pane stops here, before it could be put on the navigation stack.
  if (!controller) return;
  // Going through the selector lets an override or a hook of the push take effect.
  send(navigationController(), "pushViewController:animated:"_sel, id(controller), true);
}
