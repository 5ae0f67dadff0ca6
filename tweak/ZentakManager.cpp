#include "ZentakManager.h"

#include "uikit/UIWindow.h"

#include <cstdint>
#include <functional>

namespace {

// The window the manager hides after the downloads list closes. The library starts with none and
// nothing sets one, so the delayed step finds nothing to hide. Main thread only.
UIWindowRef etaWindow;

}  // namespace

ZentakManager::ZentakManager(Class cls) : Object(cls) {}

Class ZentakManager::staticClass() {
  static const Class cls =
      ClassBuilder<ZentakManager>("ZentakManager", Object::staticClass())
          .method<&ZentakManager::zentakDownloadsControllerDidTapDismiss>("zentakDownloadsController:didTapDismiss:")
          .method<&ZentakManager::productViewControllerDidFinish>("productViewControllerDidFinish:")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(ZentakManager)

std::shared_ptr<ZentakManager> ZentakManager::make() {
  return std::dynamic_pointer_cast<ZentakManager>(send<id>(send<id>(staticClass(), "alloc"_sel), "init"_sel));
}

void ZentakManager::zentakDownloadsControllerDidTapDismiss(id, id) {
  const auto delay = static_cast<std::int64_t>(kHideDelay * static_cast<double>(NSEC_PER_SEC));
  // The window is looked up when the step runs, not now.
  dispatch_after(dispatch_time(DISPATCH_TIME_NOW, delay), dispatch_get_main_queue(),
                 [] { send(etaWindow, "setHidden:"_sel, true); });
}

void ZentakManager::productViewControllerDidFinish(id productPage) {
  send(productPage, "dismissViewControllerAnimated:completion:"_sel, true, std::function<void()>{});
}
