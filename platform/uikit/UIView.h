// The view: a node of the view tree with the platform's geometry. No pixels are drawn; a view is
// its properties, and describeViewTree (ViewDescription.h) shows what a tree holds.
//
// Geometry follows the platform: a view keeps its bounds, its center (in the superview's
// coordinates) and its transform; the frame is the transformed bounds around the center, so a
// view scaled by 0.8 reports a frame 0.8 as large about the same center. Setting the frame of a
// transformed view keeps the transform and chooses the center and the bounds size whose
// transformed box is that frame.
//
// Ownership: a view owns its subviews; its superview is a weak reference.
//
// Where the view system itself calls a method a subclass may replace (layoutSubviews, drawRect:,
// touchesEnded:withEvent:, sizeThatFits:, didMoveToSuperview ...), it sends the message through the
// runtime, so a runtime subclass or a hook takes effect. A C++ call of a member function is a
// plain call. Subclasses written in C++ chain to their base with a direct call
// (UIView::initWithFrame(frame)) and register their own implementation under the same selector.
#pragma once

#include "uikit/CALayer.h"
#include "uikit/UIColor.h"
#include "uikit/UIKitDefines.h"

#include "foundation/RunLoop.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class UIWindow;
class UIViewController;
class ViewProperties;

class UIView : public Object {
 public:
  explicit UIView(Class cls);
  ~UIView() override;
  static Class staticClass();
  // alloc + initWithFrame: through the runtime.
  static std::shared_ptr<UIView> make(CGRect frame = CGRectZero);

  // Initialisers: "initWithFrame:" and "init" (which sends initWithFrame: with a zero rectangle).
  id initWithFrame(CGRect frame);
  id init();

  // Geometry: "frame", "setFrame:", "bounds", "setBounds:", "center", "setCenter:", "transform",
  // "setTransform:".
  CGRect frame() const;
  void setFrame(CGRect frame);
  CGRect bounds() const { return bounds_; }
  void setBounds(CGRect bounds);
  CGPoint center() const { return center_; }
  void setCenter(CGPoint center);
  CGAffineTransform transform() const { return transform_; }
  void setTransform(CGAffineTransform transform);
  // A point of this view's bounds in the coordinates of `other` (the window root when null).
  CGPoint convertPointToView(CGPoint point, const UIView* other) const;

  // The tree: "superview", "subviews" (an NSArray), "addSubview:", "insertSubview:atIndex:",
  // "removeFromSuperview", "bringSubviewToFront:", "sendSubviewToBack:", "isDescendantOfView:",
  // "viewWithTag:", "window", "didMoveToSuperview", "didAddSubview:", "willRemoveSubview:".
  std::shared_ptr<UIView> superview() const { return superview_.lock(); }
  const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
  void addSubview(const std::shared_ptr<UIView>& view);  // moves it from any other superview
  void insertSubviewAtIndex(const std::shared_ptr<UIView>& view, NSInteger index);
  void removeFromSuperview();
  void bringSubviewToFront(const std::shared_ptr<UIView>& view);
  void sendSubviewToBack(const std::shared_ptr<UIView>& view);
  bool isDescendantOfView(const std::shared_ptr<UIView>& view) const;  // true for the view itself
  std::shared_ptr<UIView> viewWithTag(NSInteger tag) const;  // this view or a descendant, depth first
  std::shared_ptr<UIWindow> window() const;                  // the root of the tree when it is a window
  // Of the first subview of the given C++ type, depth first; handy for tests.
  template <class T>
  std::shared_ptr<T> firstSubviewOfType() const {
    for (const auto& v : subviews_) {
      if (auto t = std::dynamic_pointer_cast<T>(v)) return t;
      if (auto t = v->firstSubviewOfType<T>()) return t;
    }
    return nullptr;
  }

  // Appearance: "isHidden" (and "hidden"), "setHidden:", "alpha", "setAlpha:", "backgroundColor",
  // "setBackgroundColor:", "tintColor", "setTintColor:", "tag", "setTag:",
  // "isUserInteractionEnabled" (and "userInteractionEnabled"), "setUserInteractionEnabled:",
  // "layer", "clipsToBounds", "setClipsToBounds:", "contentMode", "setContentMode:".
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden);
  CGFloat alpha() const { return alpha_; }
  void setAlpha(CGFloat alpha);
  UIColorRef backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(UIColorRef color);
  // The view's own tint, else its superview's, else the platform's default blue.
  UIColorRef tintColor() const;
  UIColorRef ownTintColor() const { return tintColor_; }
  void setTintColor(UIColorRef color);
  NSInteger tag() const { return tag_; }
  void setTag(NSInteger tag) { tag_ = tag; }
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
  const std::shared_ptr<CALayer>& layer() const { return layer_; }
  bool clipsToBounds() const { return layer_->masksToBounds(); }
  void setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }
  NSInteger contentMode() const { return contentMode_; }  // a UIViewContentMode
  void setContentMode(NSInteger mode) { contentMode_ = mode; }
  // Hidden, or inside a hidden ancestor, or of alpha 0 on the way up.
  bool isEffectivelyHidden() const;

  // Layout: "setNeedsLayout", "layoutIfNeeded", "layoutSubviews" (a plain view does nothing),
  // "sizeThatFits:", "sizeToFit". A view starts needing layout; adding a subview or changing the
  // bounds size marks it again. layoutIfNeeded sends layoutSubviews to this view when marked, then
  // does the same for the subviews that are marked or hold a marked view, parents before their
  // children. A view inside a window is laid out by the window once the main run loop has run
  // everything due, before it waits, as the platform does before drawing.
  void setNeedsLayout();
  void layoutIfNeeded();
  bool needsLayout() const { return needsLayout_; }
  void layoutSubviews() {}
  CGSize sizeThatFits(CGSize size) const;  // a plain view answers its bounds size
  void sizeToFit();                        // sends sizeThatFits: with its bounds size, sets the bounds size

  // Display: "setNeedsDisplay", "drawRect:". displayIfNeeded sends drawRect: with the bounds when
  // marked; nothing is rasterised. A window does it for its tree after each layout pass.
  void setNeedsDisplay();
  bool needsDisplay() const { return needsDisplay_; }
  void displayIfNeeded();
  // The window's display pass over this branch: displayIfNeeded for every marked view that is not
  // hidden, entering only branches that hold one. Answers whether marked views are left (under a
  // hidden view), so that the branch stays marked for a later pass.
  bool displayBranchIfNeeded();
  void drawRect(CGRect) {}
  // Views the layout and display passes have entered so far in this process: what a pass costs,
  // for the tests and benchmarks that check it stays with the marked views.
  static std::uint64_t passVisits();

  // Touches: "touchesBegan:withEvent:", "touchesMoved:withEvent:", "touchesEnded:withEvent:",
  // "touchesCancelled:withEvent:" take a set of touches (NSSet) and the event; a plain view passes
  // them on to its superview, the next responder.
  void touchesBegan(id touches, id event);
  void touchesMoved(id touches, id event);
  void touchesEnded(id touches, id event);
  void touchesCancelled(id touches, id event);

  // Animations ("animateWithDuration:animations:", "animateWithDuration:animations:completion:",
  // "animateWithDuration:delay:options:animations:completion:", class messages): the block runs
  // at once and sets the model values; every property it changes remembers the duration, which
  // animationDuration() answers. The completion runs on the main queue once delay + duration have
  // passed on the process clock, with true.
  using AnimationBlock = std::function<void()>;
  using CompletionBlock = std::function<void(bool)>;
  static void animateWithDuration(NSTimeInterval duration, AnimationBlock animations, CompletionBlock completion = {});
  static void animateWithDuration(NSTimeInterval duration, NSTimeInterval delay, NSUInteger options,
                                  AnimationBlock animations, CompletionBlock completion);
  // Runs `changes` outside any animation in progress, as the platform's performWithoutAnimation.
  static void performWithoutAnimation(const AnimationBlock& changes);
  // The duration of the animation block now running on this thread, 0 outside one.
  static NSTimeInterval currentAnimationDuration();
  // The duration of the animation in which `property` ("frame", "center", "bounds", "transform",
  // "alpha", "hidden", "backgroundColor", "tintColor", or a subclass's name such as "textColor")
  // last changed; nullopt when its last change was not animated or it never changed.
  std::optional<NSTimeInterval> animationDuration(std::string_view property) const;

  // The controller whose root view this is, if any (the next responder after the view).
  std::shared_ptr<UIViewController> viewController() const { return viewController_.lock(); }
  void setViewController(const std::shared_ptr<UIViewController>& controller) { viewController_ = controller; }

  // The properties of this view's line in describeViewTree; subclasses add theirs after calling
  // their base's.
  virtual void describeProperties(ViewProperties& out) const;
  std::string describeTree() const;

 protected:
  // Records a change of `property` for animationDuration(); setters of subclasses call it.
  void noteChange(std::string_view property);
  // Records a change that animates on its own (setProgress:animated: and the like); a duration
  // of 0 records an unanimated change.
  void noteAnimatedChange(std::string_view property, NSTimeInterval duration);
  std::shared_ptr<UIView> self() { return std::static_pointer_cast<UIView>(shared_from_this()); }
  // A class whose views take no touches unless told (labels, image views) says so in its constructor.
  void setUserInteractionDefault(bool enabled) {
    userInteractionEnabled_ = enabled;
    interactionByDefault_ = enabled;
  }
  // After every setHidden (windows join and leave the application's list here).
  virtual void hiddenDidChange() {}

 private:
  void attach(const std::shared_ptr<UIView>& view, std::size_t index);
  void detachFromSuperview();
  void forwardTouches(SEL sel, const id& touches, const id& event);

  CGRect bounds_{};
  CGPoint center_{};
  CGAffineTransform transform_{};
  std::weak_ptr<UIView> superview_;
  std::vector<std::shared_ptr<UIView>> subviews_;
  std::weak_ptr<UIViewController> viewController_;
  std::shared_ptr<CALayer> layer_;
  bool hidden_ = false;
  CGFloat alpha_ = 1;
  UIColorRef backgroundColor_;
  UIColorRef tintColor_;
  NSInteger tag_ = 0;
  bool userInteractionEnabled_ = true;
  bool interactionByDefault_ = true;
  NSInteger contentMode_ = UIViewContentModeScaleToFill;
  bool needsLayout_ = true;
  bool needsDisplay_ = true;
  // For each pass, the subviews that are marked or hold a marked view, each listed once in the
  // order it asked: a pass enters only those, so it costs the marked views and their ancestors,
  // however many siblings they have. The list is weak, and a pass skips an entry whose view has
  // gone or now lives elsewhere; a subview taken out is struck from its old parent's lists.
  struct PassMarks {
    std::vector<std::weak_ptr<UIView>> subviews;
    bool listed = false;  // this view stands in its superview's list
  };
  PassMarks layoutMarks_;
  PassMarks displayMarks_;
  void markAncestors(PassMarks UIView::*marks);
  bool holdsOwnSubview(const std::shared_ptr<UIView>& view) const;
  std::map<std::string, NSTimeInterval, std::less<>> animated_;
};
using UIViewRef = std::shared_ptr<UIView>;

// alloc + initWithFrame: through the runtime for any view class, narrowed to T.
template <class T = UIView>
std::shared_ptr<T> makeView(Class cls, CGRect frame = CGRectZero) {
  return std::dynamic_pointer_cast<T>(send<id>(send<id>(cls, "alloc"_sel), "initWithFrame:"_sel, frame));
}
