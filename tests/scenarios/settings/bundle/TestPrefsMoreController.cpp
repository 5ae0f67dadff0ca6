// The test bundle's long pane ("More"): more rows than the screen holds, the last a button that
// posts an in-process notification, so a row off screen must be scrolled to; a progress bar as its
// title view.
#include "SpecifierList.h"

#include "foundation/NotificationCenter.h"
#include "uikit/UIColor.h"
#include "uikit/UINavigationItem.h"
#include "uikit/UIProgressView.h"

namespace {

class TestPrefsMoreController : public PSListController {
 public:
  using PSListController::PSListController;

  static Class staticClass() {
    using Self = TestPrefsMoreController;
    static const Class cls = ClassBuilder<Self>("TestPrefsMoreController", PSListController::staticClass())
                                 .method<&Self::init>("init")
                                 .method<&Self::specifiers>("specifiers")
                                 .method<&Self::lastTapped>("lastTapped:")
                                 .done();
    return cls;
  }

  id init() {
    id self = PSListController::init();
    auto preview = UIProgressView::make(CGRectMake(20, 22, 280, 20));
    preview->setProgress(0.3f);
    preview->setProgressTintColor(UIColor::redColor());
    navigationItem()->setTitleView(preview);
    return self;
  }

  id specifiers() { return specifiersLoadedOnce(*this, "More"); }

  void lastTapped(id) { NSNotificationCenter::defaultCenter()->postNotificationName("testPrefsLast", nullptr); }
};
ZK_REGISTER_CLASS(TestPrefsMoreController)

}  // namespace
