/*
 * Ties a window's visibility to its root controller's appearance messages, and gathers layout and
 * display into passes on the main run loop. hiddenDidChange compares the hidden flag with
 * visible_, so that only real changes reach the application and the root. scheduleLayout puts a
 * window on a list shared by all windows, and the before-waiting observer empties that list and
 * calls runPass on those still alive. layoutQueued_ joins the two halves: it is set on entering
 * the list and cleared as a pass starts.
 */
#include "uikit/UIWindow.h"

#include "uikit/UIApplication.h"
#include "uikit/UIScreen.h"
#include "uikit/UIViewController.h"
#include "uikit/ViewDescription.h"

namespace {

// The windows that asked for a pass in this turn of the main run loop, in the order they asked;
// main thread only, as views are. Weak: a window freed meanwhile has nothing to pass.
std::vector<std::weak_ptr<UIWindow>>& windowsAwaitingPass() {
  static std::vector<std::weak_ptr<UIWindow>> windows;
  return windows;
}

// The main run loop's before-waiting observer: the passes of every window that asked.
bool runAwaitedPasses() {
  auto& awaiting = windowsAwaitingPass();
  if (awaiting.empty()) return false;
  // The loop walks a private list, so a pass that calls scheduleLayout can append to the shared
  // one without disturbing the iteration.
  std::vector<std::weak_ptr<UIWindow>> windows;
  windows.swap(awaiting);  // a window a pass marks again asks anew
  for (const auto& weak : windows)
    if (auto window = weak.lock()) window->runPass();
  return true;
}

void observeTheMainRunLoop() {
  // The static's initializer runs once, so one observer serves all windows however often this is
  // called.
  static const bool observing = [] {
    NSRunLoop::mainRunLoop().addBeforeWaitingObserver(&runAwaitedPasses);
    return true;
  }();
  (void)observing;
}

}  // namespace

UIWindow::UIWindow(Class cls) : UIView(cls) {}

Class UIWindow::staticClass() {
  static const Class cls = ClassBuilder<UIWindow>("UIWindow", UIView::staticClass())
                               .method<&UIWindow::initWithFrame>("initWithFrame:")
                               .method<&UIWindow::rootViewController>("rootViewController")
                               .method<&UIWindow::setRootViewController>("setRootViewController:")
                               .method<&UIWindow::makeKeyAndVisible>("makeKeyAndVisible")
                               .method<&UIWindow::makeKeyWindow>("makeKeyWindow")
                               .method<&UIWindow::isKeyWindow>("isKeyWindow")
                               .method<&UIWindow::windowLevel>("windowLevel")
                               .method<&UIWindow::setWindowLevel>("setWindowLevel:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(UIWindow)

std::shared_ptr<UIWindow> UIWindow::make(CGRect frame) {
  if (CGRectIsEmpty(frame)) frame = UIScreen::mainScreen()->bounds();
  return makeView<UIWindow>(staticClass(), frame);
}

id UIWindow::initWithFrame(CGRect frame) {
  id self = UIView::initWithFrame(frame);
  setHidden(true);
  return self;
}

void UIWindow::setRootViewController(const std::shared_ptr<UIViewController>& controller) {
  if (controller == root_) return;
  // Keeps the old root alive after root_ is replaced, since it still has to receive its end call.
  auto old = root_;
  const bool shown = visible_;
  if (old && shown) old->beginAppearanceTransition(false, false);
  if (old)
    if (auto v = old->viewIfLoaded()) v->removeFromSuperview();
  root_ = controller;
  if (controller) {
    auto v = controller->view();
    v->setFrame(bounds());
    addSubview(v);
  }
  // The new root's begin falls between the old root's begin and end, the same interleaving that
  // modal presentation uses. By now its view is sized and in the window. A window that is not
  // visible sends neither root anything.
  if (controller && shown) controller->beginAppearanceTransition(true, false);
  if (old && shown) old->endAppearanceTransition();
  if (controller && shown) controller->endAppearanceTransition();
}

void UIWindow::makeKeyAndVisible() {
  setHidden(false);
  makeKeyWindow();
}

void UIWindow::makeKeyWindow() {
  UIApplication::sharedApplication()->windowDidBecomeKey(std::static_pointer_cast<UIWindow>(self()));
}

bool UIWindow::isKeyWindow() const { return UIApplication::sharedApplication()->keyWindow().get() == this; }

void UIWindow::hiddenDidChange() {
  const bool nowVisible = !isHidden();
  // visible_ starts false, so hiding a window that has not been shown stops here.
  if (nowVisible == visible_) return;
  visible_ = nowVisible;
  auto app = UIApplication::sharedApplication();
  // Holds the window while the application and the controllers are being told, in case they let go
  // of it.
  auto keep = std::static_pointer_cast<UIWindow>(self());
  if (nowVisible) {
    app->windowDidBecomeVisible(keep);
    if (root_) {
      root_->beginAppearanceTransition(true, false);
      root_->endAppearanceTransition();
    }
    setNeedsLayout();
  } else {
    app->windowDidBecomeHidden(this);
    if (root_) {
      root_->beginAppearanceTransition(false, false);
      root_->endAppearanceTransition();
    }
  }
}

void UIWindow::scheduleLayout() {
  // Ten views asking in one turn add a single entry to the list.
  if (layoutQueued_) return;
  layoutQueued_ = true;
  observeTheMainRunLoop();
  windowsAwaitingPass().push_back(std::static_pointer_cast<UIWindow>(self()));
}

void UIWindow::runPass() {
  auto keep = self();
  // Cleared before the work, so a view marked during the pass can queue the window again. Layout
  // comes before display so that drawing sees the final frames.
  layoutQueued_ = false;
  layoutIfNeeded();
  displayBranchIfNeeded();
}

void UIWindow::describeProperties(ViewProperties& out) const {
  UIView::describeProperties(out);
  if (isKeyWindow()) out.flag("key");
  if (level_ != 0) out.add("level", ViewProperties::number(level_));
}
