// A small delegate object for the downloads list's dismissal and for the dismissal of a store
// product page. It keeps no state.
//
// Messages (ZentakDownloadsViewControllerDelegate and the store product page's delegate):
//   void zentakDownloadsController:didTapDismiss:(id list, id other)
//        hides the window of the library's ETA window reference 1.0 s later, on the main queue;
//        that reference is empty unless something sets it, and then the step changes nothing
//   void productViewControllerDidFinish:(id productPage)
//        dismisses the product page, animated
// Main thread only.
#pragma once

#include "foundation/RunLoop.h"
#include "runtime/ClassBuilder.h"

#include <memory>

class ZentakManager : public Object {
 public:
  static constexpr NSTimeInterval kHideDelay = 1.0;

  explicit ZentakManager(Class cls);
  static Class staticClass();
  static std::shared_ptr<ZentakManager> make();  // alloc + init through the runtime

  void zentakDownloadsControllerDidTapDismiss(id list, id other);
  void productViewControllerDidFinish(id productPage);
};
using ZentakManagerRef = std::shared_ptr<ZentakManager>;
