// The test bundle's long pane ("More"): more rows than the screen holds, the last a button that
// posts an in-process notification, so a row off screen must be scrolled to.
#include "foundation/NotificationCenter.h"
#include "preferences/ObjectIvar.h"
#include "preferences/PSListController.h"

namespace {

class TestPrefsMoreController : public PSListController {
 public:
  using PSListController::PSListController;

  static Class staticClass() {
    using Self = TestPrefsMoreController;
    static const Class cls = ClassBuilder<Self>("TestPrefsMoreController", PSListController::staticClass())
                                 .method<&Self::specifiers>("specifiers")
                                 .method<&Self::lastTapped>("lastTapped:")
                                 .done();
    return cls;
  }

  id specifiers() {
    Ivar ivar = class_getInstanceVariable(object_getClass(this), "_specifiers");
    auto list = std::dynamic_pointer_cast<NSArray>(object_getIvar(this, ivar));
    if (!list || list->count() == 0)
      object_setIvar(this, ivar, send<id>(this, "loadSpecifiersFromPlistName:target:"_sel, id(NSStr("More")), shared_from_this()));
    return object_getIvar(this, ivar);
  }

  void lastTapped(id) { NSNotificationCenter::defaultCenter()->postNotificationName("testPrefsLast", nullptr); }
};
ZK_REGISTER_CLASS(TestPrefsMoreController)

}  // namespace
