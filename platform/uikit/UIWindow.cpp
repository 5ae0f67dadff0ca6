#include "uikit/UIWindow.h"

#include "uikit/UIApplication.h"
#include "uikit/UIScreen.h"
#include "uikit/UIViewController.h"
#include "uikit/ViewDescription.h"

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
  if (nowVisible == visible_) return;
  visible_ = nowVisible;
  auto app = UIApplication::sharedApplication();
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
  if (layoutQueued_) return;
  layoutQueued_ = true;
  std::weak_ptr<UIWindow> weak = std::static_pointer_cast<UIWindow>(self());
  dispatch_async(dispatch_get_main_queue(), [weak] {
    if (auto w = weak.lock()) {
      w->layoutQueued_ = false;
      w->layoutIfNeeded();
      w->displayBranchIfNeeded();
    }
  });
}

void UIWindow::describeProperties(ViewProperties& out) const {
  UIView::describeProperties(out);
  if (isKeyWindow()) out.flag("key");
  if (level_ != 0) out.add("level", ViewProperties::number(level_));
}
