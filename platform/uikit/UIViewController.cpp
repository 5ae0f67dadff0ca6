/*
 * Runs a controller through its life: the view is built on first use, and changes of visibility
 * run as begin/end pairs that send the will and did messages here and then to the children.
 * Presenting and dismissing link two controllers, move the presented view into or out of a window,
 * and interleave the two controllers' begin/end pairs. Callbacks go out through send, so an
 * override registered with the runtime is the one that runs. Such an override may drop references
 * to the controller, so the methods that send hold a shared_ptr to it meanwhile.
 */
#include "uikit/UIViewController.h"

#include "uikit/UIApplication.h"
#include "uikit/UINavigationController.h"
#include "uikit/UINavigationItem.h"
#include "uikit/UIScreen.h"
#include "uikit/UIWindow.h"

namespace {
UIViewController* vc(Object* self) { return static_cast<UIViewController*>(self); }
// A controller without a title answers nil, not an empty string.
id msgTitle(Object* self, SEL) {
  const auto& t = vc(self)->title();
  return t ? NSStr(*t) : nullptr;
}
void msgSetTitle(Object* self, SEL, id title) { vc(self)->setTitle(stringOf(title)); }
id msgNavigationController(Object* self, SEL) { return vc(self)->navigationController(); }
id msgParent(Object* self, SEL) { return vc(self)->parentViewController(); }
void msgPresent(Object* self, SEL, id controller, bool animated, std::function<void()> completion) {
  // An object that is not a view controller casts to null, and presentViewController then returns
  // without running the completion.
  vc(self)->presentViewController(std::dynamic_pointer_cast<UIViewController>(controller), animated, std::move(completion));
}
void msgDismiss(Object* self, SEL, bool animated, std::function<void()> completion) {
  vc(self)->dismissViewControllerAnimated(animated, std::move(completion));
}
}  // namespace

UIViewController::UIViewController(Class cls) : Object(cls) {}

UIViewController::~UIViewController() = default;

Class UIViewController::staticClass() {
  static const Class cls =
      ClassBuilder<UIViewController>("UIViewController", Object::staticClass())
          .method<&UIViewController::init>("init")
          .method<&UIViewController::view>("view")
          .method<&UIViewController::setView>("setView:")
          .method<&UIViewController::isViewLoaded>("isViewLoaded")
          .method<&UIViewController::loadView>("loadView")
          .method<&UIViewController::viewDidLoad>("viewDidLoad")
          .method<&UIViewController::viewWillAppear>("viewWillAppear:")
          .method<&UIViewController::viewDidAppear>("viewDidAppear:")
          .method<&UIViewController::viewWillDisappear>("viewWillDisappear:")
          .method<&UIViewController::viewDidDisappear>("viewDidDisappear:")
          .imp("title", &msgTitle)
          .imp("setTitle:", &msgSetTitle)
          .method<&UIViewController::navigationItem>("navigationItem")
          .imp("navigationController", &msgNavigationController)
          .imp("parentViewController", &msgParent)
          .imp("presentViewController:animated:completion:", &msgPresent)
          .imp("dismissViewControllerAnimated:completion:", &msgDismiss)
          .method<&UIViewController::presentedViewController>("presentedViewController")
          .method<&UIViewController::presentingViewController>("presentingViewController")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(UIViewController)

std::shared_ptr<UIViewController> UIViewController::make() { return makeController<UIViewController>(staticClass()); }

id UIViewController::init() { return shared_from_this(); }

// ---------------------------------------------------------------------------------------------
// The view

std::shared_ptr<UIView> UIViewController::view() {
  // loadingView_ stops recursion: a loadView override that asks for the view gets the current
  // view_, null until it has set one, instead of starting a second load.
  if (!view_ && !loadingView_) {
    auto keep = selfController();
    loadingView_ = true;
    send(this, "loadView"_sel);
    // A loadView override that set nothing still ends up with a view, so viewDidLoad runs with one
    // in place.
    if (!view_) setView(UIView::make(UIScreen::mainScreen()->bounds()));
    loadingView_ = false;
    send(this, "viewDidLoad"_sel);
  }
  return view_;
}

// The old view's back pointer is cleared before the new one is set, so passing the current view
// again leaves it linked. Passing null unloads: the next view() call loads anew and sends
// viewDidLoad again.
void UIViewController::setView(const std::shared_ptr<UIView>& view) {
  if (view_) view_->setViewController(nullptr);
  view_ = view;
  if (view_) view_->setViewController(selfController());
}

void UIViewController::loadView() {
  auto v = UIView::make(UIScreen::mainScreen()->bounds());
  v->setBackgroundColor(UIColor::whiteColor());
  setView(v);
}

// ---------------------------------------------------------------------------------------------
// Appearance

void UIViewController::beginAppearanceTransition(bool appearing, bool animated) {
  // Appearing counts as shown and Disappearing as not, so a repeated begin does nothing, while a
  // reversal halfway is accepted: begin(true) during Disappearing moves to Appearing, and the
  // broken-off change gets no viewDidDisappear:.
  const bool shown = appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared;
  if (appearing == shown) return;
  auto keep = selfController();
  // Loading before the state changes puts viewDidLoad ahead of viewWillAppear:.
  if (appearing) (void)view();
  appearance_ = appearing ? Appearance::Appearing : Appearance::Disappearing;
  // Kept for endAppearanceTransition, which takes no flag of its own.
  transitionAnimated_ = animated;
  send(this, appearing ? "viewWillAppear:"_sel : "viewWillDisappear:"_sel, animated);
  for (const auto& child : appearanceChildren())
    if (child) child->beginAppearanceTransition(appearing, animated);
}

// Finishes whichever change is open. A settled controller returns early, so an unmatched end sends
// nothing and does not reach the children. The state is set before the message, so isVisible() is
// already true inside viewDidAppear:.
void UIViewController::endAppearanceTransition() {
  auto keep = selfController();
  if (appearance_ == Appearance::Appearing) {
    appearance_ = Appearance::Appeared;
    send(this, "viewDidAppear:"_sel, transitionAnimated_);
  } else if (appearance_ == Appearance::Disappearing) {
    appearance_ = Appearance::Disappeared;
    send(this, "viewDidDisappear:"_sel, transitionAnimated_);
  } else {
    return;
  }
  for (const auto& child : appearanceChildren())
    if (child) child->endAppearanceTransition();
}

// ---------------------------------------------------------------------------------------------
// Title and navigation

void UIViewController::setTitle(std::optional<std::string> title) {
  title_ = std::move(title);
  // An item not made yet needs no update, since navigationItem() starts it from title_.
  if (navigationItem_) navigationItem_->setTitle(title_);
}

std::shared_ptr<UINavigationItem> UIViewController::navigationItem() {
  if (!navigationItem_) {
    navigationItem_ = UINavigationItem::make(title_);
  }
  return navigationItem_;
}

std::shared_ptr<UINavigationController> UIViewController::navigationController() const {
  // The walk starts at the parent, so a navigation controller does not find itself, and the
  // nearest enclosing one wins.
  for (auto p = parent_.lock(); p; p = p->parent_.lock())
    if (auto nav = std::dynamic_pointer_cast<UINavigationController>(p)) return nav;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Modal presentation

void UIViewController::completeLater(bool animated, std::function<void()> completion) {
  if (!completion) return;
  // Animated gives 0.3 s, or 300,000,000 ns. Otherwise the delay is 0, but the block still goes
  // through the main queue and is not called from here.
  const NSTimeInterval d = animated ? kTransitionDuration : 0;
  dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<std::int64_t>(d * static_cast<double>(NSEC_PER_SEC))),
                 dispatch_get_main_queue(), std::move(completion));
}

void UIViewController::presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                                             std::function<void()> completion) {
  // A refused request returns before completeLater, so its completion does not run.
  if (!controller || presented_ || controller->presenting_.lock() || controller.get() == this) return;
  auto keep = selfController();
  // The presenter owns the presented controller and the link back is weak, so the pair forms no
  // ownership cycle.
  presented_ = controller;
  controller->presenting_ = keep;
  auto v = controller->view();
  std::shared_ptr<UIWindow> window = view_ ? view_->window() : nullptr;
  if (!window) window = UIApplication::sharedApplication()->keyWindow();
  if (window && v) {
    v->setFrame(window->bounds());
    window->addSubview(v);
  }
  // Read before the transitions, because begin(false) makes isVisible() false. When a visible A
  // presents B, the order is A will disappear, B will appear, A did disappear, B did appear. A's
  // view stays in the window, which closePresented checks for later.
  const bool wasVisible = isVisible();
  if (wasVisible) beginAppearanceTransition(false, animated);
  controller->beginAppearanceTransition(true, animated);
  if (wasVisible) endAppearanceTransition();
  controller->endAppearanceTransition();
  completeLater(animated, std::move(completion));
}

void UIViewController::closePresented(bool animated) {
  auto controller = presented_;
  if (!controller) return;
  // Closes the far end of a chain first. If A presents B and B presents C, a call on A closes C,
  // lets B reappear if its view is still in a window, and then closes B.
  controller->closePresented(animated);
  auto keep = selfController();
  controller->beginAppearanceTransition(false, animated);
  const bool reappear = appearance_ == Appearance::Disappeared && view_ && view_->window();
  if (reappear) beginAppearanceTransition(true, animated);
  // viewIfLoaded avoids loading a view merely to remove it.
  if (auto v = controller->viewIfLoaded()) v->removeFromSuperview();
  controller->endAppearanceTransition();
  if (reappear) endAppearanceTransition();
  controller->presenting_.reset();
  presented_.reset();
}

std::shared_ptr<UIViewController> UIViewController::presentingViewController() const {
  // Climbs through the containers, so a child of a presented controller finds the presenter of its
  // container.
  for (const UIViewController* c = this; c != nullptr; c = c->parent_.lock().get())
    if (auto presenter = c->presenting_.lock()) return presenter;
  return nullptr;
}

void UIViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
  auto keep = selfController();
  // A controller that is presented and also presents another closes the one it presents and stays
  // itself. With nothing to close, the completion is dropped.
  if (presented_) {
    closePresented(animated);
  } else if (auto presenter = presentingViewController()) {
    presenter->closePresented(animated);
  } else {
    return;
  }
  completeLater(animated, std::move(completion));
}
