// View controllers: a view loaded on first use (loadView, then viewDidLoad, both messages), the
// appear and disappear calls, a title and a navigation item, and modal presentation.
//
// Appearance: viewWillAppear:/viewDidAppear: and viewWillDisappear:/viewDidDisappear: are sent
// through the runtime, once per change of visibility, to the controller and then to the children
// it shows (a navigation controller's top controller). A controller appears when it becomes a
// visible window's root, is presented, or is pushed onto a navigation controller that is visible.
//
// Transitions change the model at once (views in and out of the window, the appearance calls); a
// completion block runs on the main queue once the transition's duration has passed (0.3 s when
// animated, at once otherwise).
#pragma once

#include "uikit/UIView.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class UINavigationController;
class UINavigationItem;

class UIViewController : public Object {
 public:
  static constexpr NSTimeInterval kTransitionDuration = 0.3;
  enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

  explicit UIViewController(Class cls);
  ~UIViewController() override;
  static Class staticClass();
  static std::shared_ptr<UIViewController> make();  // alloc + init through the runtime

  // Messages "init", "view" (loads it), "setView:", "isViewLoaded", "loadView" (a plain view the
  // size of the main screen), "viewDidLoad".
  id init();
  std::shared_ptr<UIView> view();
  void setView(const std::shared_ptr<UIView>& view);
  bool isViewLoaded() const { return view_ != nullptr; }
  std::shared_ptr<UIView> viewIfLoaded() const { return view_; }
  void loadView();
  void viewDidLoad() {}

  // Messages "viewWillAppear:", "viewDidAppear:", "viewWillDisappear:", "viewDidDisappear:" (the
  // plain ones do nothing). beginAppearanceTransition/endAppearanceTransition send them.
  void viewWillAppear(bool) {}
  void viewDidAppear(bool) {}
  void viewWillDisappear(bool) {}
  void viewDidDisappear(bool) {}
  void beginAppearanceTransition(bool appearing, bool animated);
  void endAppearanceTransition();
  Appearance appearance() const { return appearance_; }
  bool isVisible() const { return appearance_ == Appearance::Appeared; }

  // Messages "title", "setTitle:" (NSString or nil; the navigation item's title follows),
  // "navigationItem" (made on first use), "navigationController", "parentViewController".
  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title);
  std::shared_ptr<UINavigationItem> navigationItem();
  std::shared_ptr<UINavigationController> navigationController() const;
  std::shared_ptr<UIViewController> parentViewController() const { return parent_.lock(); }
  void setParentViewController(const std::shared_ptr<UIViewController>& parent) { parent_ = parent; }

  // Messages "presentViewController:animated:completion:", "dismissViewControllerAnimated:completion:",
  // "presentedViewController", "presentingViewController" (for a child, its container's).
  // Presenting while a controller is already presented does nothing. Dismissing on the presented
  // controller, on a child of it, or on the one that presented it, closes it (and anything it
  // presented in turn).
  void presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                             std::function<void()> completion);
  void dismissViewControllerAnimated(bool animated, std::function<void()> completion);
  std::shared_ptr<UIViewController> presentedViewController() const { return presented_; }
  std::shared_ptr<UIViewController> presentingViewController() const;

 protected:
  // The children that appear and disappear with this controller.
  virtual std::vector<std::shared_ptr<UIViewController>> appearanceChildren() const { return {}; }
  std::shared_ptr<UIViewController> selfController() {
    return std::static_pointer_cast<UIViewController>(shared_from_this());
  }
  static void completeLater(bool animated, std::function<void()> completion);

 private:
  void closePresented(bool animated);

  std::shared_ptr<UIView> view_;
  std::optional<std::string> title_;
  std::shared_ptr<UINavigationItem> navigationItem_;
  std::weak_ptr<UIViewController> parent_;
  std::shared_ptr<UIViewController> presented_;
  std::weak_ptr<UIViewController> presenting_;
  Appearance appearance_ = Appearance::Disappeared;
  bool transitionAnimated_ = false;
  bool loadingView_ = false;
};
using UIViewControllerRef = std::shared_ptr<UIViewController>;

// alloc + init through the runtime for any controller class, narrowed to T.
template <class T = UIViewController>
std::shared_ptr<T> makeController(Class cls) {
  return std::dynamic_pointer_cast<T>(send<id>(send<id>(cls, "alloc"_sel), "init"_sel));
}
