// The test bundle's long pane ("More"): more rows than the screen holds, the last a button that
// posts an in-process notification, so a row off screen must be scrolled to.
#include "SpecifierList.h"

#include "foundation/NotificationCenter.h"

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

  id specifiers() { return specifiersLoadedOnce(*this, "More"); }

  void lastTapped(id) { NSNotificationCenter::defaultCenter()->postNotificationName("testPrefsLast", nullptr); }
};
ZK_REGISTER_CLASS(TestPrefsMoreController)

}  // namespace
