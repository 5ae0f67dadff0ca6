/*
 * Manages a stack of view controllers of which the last is shown below a navigation bar. Setting,
 * pushing and popping all change the stack and parent links first, then call show, which updates
 * the bar's items, swaps the views and sends the appearance transitions. The bar and the container
 * view are made on demand: until the view is loaded, stack changes move no views, and loadView
 * later places whichever controller is on top.
 */
#include "uikit/UINavigationController.h"

#include "uikit/UIScreen.h"

#include <algorithm>

namespace {
UINavigationController* nav(Object* self) { return static_cast<UINavigationController*>(self); }
id msgViewControllers(Object* self, SEL) {
  const auto& list = nav(self)->viewControllers();
  return NSArray::make(std::vector<id>(list.begin(), list.end()));
}
// A list that is nil or not an NSArray becomes an empty one and so empties the stack; array items
// that are not view controllers are dropped.
void msgSetViewControllers(Object* self, SEL, id list, bool animated) {
  std::vector<UIViewControllerRef> controllers;
  if (auto* array = dynamic_cast<NSArray*>(list.get()))
    for (const auto& item : array->items())
      if (auto c = std::dynamic_pointer_cast<UIViewController>(item)) controllers.push_back(c);
  nav(self)->setViewControllers(controllers, animated);
}
void msgPopToRoot(Object* self, SEL, bool animated) { nav(self)->popToRootViewControllerAnimated(animated); }
}  // namespace

UINavigationController::UINavigationController(Class cls) : UIViewController(cls) {}

Class UINavigationController::staticClass() {
  static const Class cls =
      ClassBuilder<UINavigationController>("UINavigationController", UIViewController::staticClass())
          .method<&UINavigationController::initWithRootViewController>("initWithRootViewController:")
          .method<&UINavigationController::loadView>("loadView")
          .imp("viewControllers", &msgViewControllers)
          .imp("setViewControllers:animated:", &msgSetViewControllers)
          .method<&UINavigationController::topViewController>("topViewController")
          .method<&UINavigationController::visibleViewController>("visibleViewController")
          .method<&UINavigationController::pushViewController>("pushViewController:animated:")
          .method<&UINavigationController::popViewControllerAnimated>("popViewControllerAnimated:")
          .imp("popToRootViewControllerAnimated:", &msgPopToRoot)
          .method<&UINavigationController::navigationBar>("navigationBar")
          .method<&UINavigationController::isNavigationBarHidden>("isNavigationBarHidden")
          .method<&UINavigationController::setNavigationBarHidden>("setNavigationBarHidden:animated:")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(UINavigationController)

std::shared_ptr<UINavigationController> UINavigationController::withRoot(const UIViewControllerRef& root) {
  return std::dynamic_pointer_cast<UINavigationController>(
      send<id>(send<id>(staticClass(), "alloc"_sel), "initWithRootViewController:"_sel, id(root)));
}

// The init message runs before the stack is filled, so a subclass's init sees no root yet. A null
// root leaves the stack empty.
id UINavigationController::initWithRootViewController(const UIViewControllerRef& root) {
  id self = send<id>(this, "init"_sel);
  if (root) setViewControllers({root}, false);
  return self;
}

std::shared_ptr<UINavigationBar> UINavigationController::navigationBar() {
  if (!bar_) {
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    bar_ = UINavigationBar::make(CGRectMake(0, 20, width, 44));
    // Must follow the assignment to bar_, because syncBar does nothing without a bar. This picks
    // up controllers stacked before the bar existed.
    syncBar();
  }
  return bar_;
}

CGRect UINavigationController::contentFrame() const {
  auto v = viewIfLoaded();
  const CGRect b = v ? v->bounds() : UIScreen::mainScreen()->bounds();
  // 64 is the bar's lower edge, its top at 20 plus its height of 44. In a 320x480 view the content
  // is 416 high with the bar and 480 without; the clamp below keeps views shorter than 64 from
  // getting a negative height.
  const CGFloat top = barHidden_ ? 0 : 64;
  return CGRectMake(0, top, b.size.width, std::max(0.0f, b.size.height - top));
}

void UINavigationController::loadView() {
  auto v = UIView::make(UIScreen::mainScreen()->bounds());
  // Set before the content is placed, since contentFrame reads the bounds of the loaded view.
  setView(v);
  auto bar = navigationBar();
  bar->setFrame(CGRectMake(0, 20, v->bounds().size.width, 44));
  bar->setHidden(barHidden_);
  v->addSubview(bar);
  if (auto top = topViewController()) {
    auto content = top->view();
    content->setFrame(contentFrame());
    // Index 0 puts the content beneath the bar that was added just before.
    v->insertSubviewAtIndex(content, 0);
  }
}

void UINavigationController::syncBar() {
  if (!bar_) return;
  std::vector<UINavigationItemRef> items;
  for (const auto& c : stack_) items.push_back(c->navigationItem());
  bar_->setItems(std::move(items));
}

UIViewControllerRef UINavigationController::visibleViewController() const {
  if (auto presented = presentedViewController()) return presented;
  return topViewController();
}

std::vector<UIViewControllerRef> UINavigationController::appearanceChildren() const {
  if (auto top = topViewController()) return {top};
  return {};
}

void UINavigationController::show(const UIViewControllerRef& from, const UIViewControllerRef& to, bool animated) {
  // Holds a reference to this controller so that it outlives the appearance callbacks below, even
  // if one of them lets go of it.
  auto keep = selfController();
  syncBar();
  if (to && viewIfLoaded()) (void)to->view();  // the arriving view loads before anyone is told
  // Decided once, so that each begin is matched by its end even if a callback changes the
  // visibility. A controller still in the middle of appearing counts as visible.
  const bool visible = isVisible() || appearance() == Appearance::Appearing;
  // The leaving controller is told while its view is still in place, and the arriving one only
  // after its view has been inserted. When both are the same controller, no transitions are sent
  // and just the frame is refreshed.
  if (visible && from && from != to) from->beginAppearanceTransition(false, animated);
  if (auto container = viewIfLoaded()) {
    if (from && from != to)
      if (auto old = from->viewIfLoaded()) old->removeFromSuperview();
    if (to) {
      auto v = to->view();
      v->setFrame(contentFrame());
      if (!v->superview()) container->insertSubviewAtIndex(v, 0);
    }
  }
  if (visible && to && from != to) to->beginAppearanceTransition(true, animated);
  if (visible && from && from != to) from->endAppearanceTransition();
  if (visible && to && from != to) to->endAppearanceTransition();
}

void UINavigationController::setViewControllers(const std::vector<UIViewControllerRef>& controllers, bool animated) {
  auto from = topViewController();
  // Controllers that stay in the new list keep their parent link; this has to run before the old
  // stack is cleared.
  for (const auto& c : stack_)
    if (std::find(controllers.begin(), controllers.end(), c) == controllers.end()) c->setParentViewController(nullptr);
  stack_.clear();
  for (const auto& c : controllers) {
    // Skips nulls and repeats, keeping the first place of each: a list of A, B, A becomes A, B,
    // with B on top.
    if (!c || std::find(stack_.begin(), stack_.end(), c) != stack_.end()) continue;
    c->setParentViewController(selfController());
    stack_.push_back(c);
  }
  show(from, topViewController(), animated);
}

void UINavigationController::pushViewController(const UIViewControllerRef& controller, bool animated) {
  if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
  auto from = topViewController();
  controller->setParentViewController(selfController());
  stack_.push_back(controller);
  show(from, controller, animated);
}

UIViewControllerRef UINavigationController::popViewControllerAnimated(bool animated) {
  // The root cannot be popped, so a stack of one returns null and stays unchanged.
  if (stack_.size() < 2) return nullptr;
  auto popped = stack_.back();
  stack_.pop_back();
  show(popped, topViewController(), animated);
  // Cleared after show, so the leaving controller still has its parent during its disappearance
  // callbacks.
  popped->setParentViewController(nullptr);
  return popped;
}

void UINavigationController::popToRootViewControllerAnimated(bool animated) {
  if (stack_.size() < 2) return;
  auto from = topViewController();
  // From a stack of A, B, C both B and C lose their parent, but only C gets disappearance
  // callbacks, because B was covered.
  for (std::size_t i = 1; i < stack_.size(); ++i) stack_[i]->setParentViewController(nullptr);
  stack_.resize(1);
  show(from, topViewController(), animated);
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool) {
  barHidden_ = hidden;
  if (bar_) bar_->setHidden(hidden);
  // Refits the top view at once, whatever the animated argument says. A view not yet loaded is not
  // forced to load; it gets its frame when it is placed.
  if (auto top = topViewController())
    if (auto v = top->viewIfLoaded()) v->setFrame(contentFrame());
}
