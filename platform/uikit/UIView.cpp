/*
 * Keeps a tree of views with their geometry and appearance, and runs layout and display over the
 * parts that ask for it. The geometry and appearance setters store a value and report it to
 * noteChange, which files it under the duration on top of the thread's animation stack. A view
 * that needs a pass sets a flag and is listed in its ancestors' marks, and the passes follow those
 * lists downwards. Attaching and detaching keep the subview list, the weak superview link and the
 * marks in step. Many methods use shared_from_this, so a view must be owned by a shared_ptr before
 * they are called.
 */
#include "uikit/UIView.h"

#include "uikit/UIWindow.h"
#include "uikit/ViewDescription.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace {

// Animation blocks nest; the innermost duration counts. Views belong to the main thread, but a
// per-thread stack keeps a stray animation on another thread from leaking into the main one.
thread_local std::vector<NSTimeInterval> animationStack;

// Pushes on entry and pops on exit, also when the block throws. Copying is deleted because a copy
// would pop an entry it had not pushed.
struct AnimationScope {
  explicit AnimationScope(NSTimeInterval duration) { animationStack.push_back(duration); }
  ~AnimationScope() { animationStack.pop_back(); }
  AnimationScope(const AnimationScope&) = delete;
  AnimationScope& operator=(const AnimationScope&) = delete;
};

void runCompletionLater(NSTimeInterval after, UIView::CompletionBlock completion) {
  if (!completion) return;
  // Seconds become nanoseconds: 0.25 gives 250,000,000. A negative time counts as 0.
  const auto ns = static_cast<std::int64_t>(std::max(0.0, after) * static_cast<double>(NSEC_PER_SEC));
  dispatch_after(dispatch_time(DISPATCH_TIME_NOW, ns), dispatch_get_main_queue(),
                 [completion = std::move(completion)] { completion(true); });
}

UIView* asView(Object* self) { return static_cast<UIView*>(self); }

std::atomic<std::uint64_t> g_passVisits{0};
// Relaxed order is enough for a plain tally, since no other data is published through it.
void countVisit() { g_passVisits.fetch_add(1, std::memory_order_relaxed); }

// Whether `entry` refers to `view`, without taking a reference.
bool refersTo(const std::weak_ptr<UIView>& entry, const std::shared_ptr<UIView>& view) {
  // Neither side ordering before the other means both share one control block. This also works for
  // an entry whose view has expired, where lock() would give null.
  return !entry.owner_before(view) && !view.owner_before(entry);
}

id msgSubviews(Object* self, SEL) {
  // The array is filled from a copy of the list, so a caller walking it is not disturbed when
  // subviews are added or removed meanwhile.
  std::vector<id> items(asView(self)->subviews().begin(), asView(self)->subviews().end());
  return NSArray::make(std::move(items));
}
id msgWindow(Object* self, SEL) { return asView(self)->window(); }
// Empty implementations give the messages sent by attach and detachFromSuperview a method to find
// in a class that does not supply its own.
void msgDidMove(Object*, SEL) {}
void msgSubviewEvent(Object*, SEL, id) {}

void msgAnimate(Class, NSTimeInterval duration, std::function<void()> animations) {
  UIView::animateWithDuration(duration, std::move(animations));
}
void msgAnimateCompletion(Class, NSTimeInterval duration, std::function<void()> animations,
                          std::function<void(bool)> completion) {
  UIView::animateWithDuration(duration, std::move(animations), std::move(completion));
}
void msgAnimateFull(Class, NSTimeInterval duration, NSTimeInterval delay, NSUInteger options,
                    std::function<void()> animations, std::function<void(bool)> completion) {
  UIView::animateWithDuration(duration, delay, options, std::move(animations), std::move(completion));
}
void msgWithoutAnimation(Class, std::function<void()> changes) { UIView::performWithoutAnimation(changes); }

// The bounds size whose transformed box has the size `frame` (for the linear part of `t`); the
// current size when the transform flattens the view.
CGSize untransformedSize(CGSize frame, CGAffineTransform t, CGSize current) {
  // The box of a w by h rectangle is |a|w + |c|h wide and |b|w + |d|h high; this solves the two
  // equations for w and h. With a scale of 0.8 and a frame of 80 by 40, det is 0.64, w is 80 * 0.8
  // / 0.64 = 100 and h is 50.
  const float a = std::fabs(t.a), b = std::fabs(t.b), c = std::fabs(t.c), d = std::fabs(t.d);
  const float det = a * d - c * b;
  // A turn of 45 degrees ends here too: the four values are all about 0.707, so width and height
  // both depend on w + h alone and cannot be told apart.
  if (std::fabs(det) < 1e-6f) return current;
  const float w = (frame.width * d - frame.height * c) / det;
  const float h = (frame.height * a - frame.width * b) / det;
  // No rectangle has such a box. Turned by 30 degrees, a frame of 100 by 10 would need h = (10 *
  // 0.866 - 100 * 0.5) / 0.5, about -83.
  if (w < 0 || h < 0) return current;
  return {w, h};
}

}  // namespace

UIView::UIView(Class cls) : Object(cls), layer_(CALayer::make()) {}

UIView::~UIView() = default;

Class UIView::staticClass() {
  static const Class cls =
      ClassBuilder<UIView>("UIView", Object::staticClass())
          .method<&UIView::initWithFrame>("initWithFrame:")
          .method<&UIView::init>("init")
          .method<&UIView::frame>("frame")
          .method<&UIView::setFrame>("setFrame:")
          .method<&UIView::bounds>("bounds")
          .method<&UIView::setBounds>("setBounds:")
          .method<&UIView::center>("center")
          .method<&UIView::setCenter>("setCenter:")
          .method<&UIView::transform>("transform")
          .method<&UIView::setTransform>("setTransform:")
          .method<&UIView::superview>("superview")
          .imp("subviews", &msgSubviews)
          .method<&UIView::addSubview>("addSubview:")
          .method<&UIView::insertSubviewAtIndex>("insertSubview:atIndex:")
          .method<&UIView::removeFromSuperview>("removeFromSuperview")
          .method<&UIView::bringSubviewToFront>("bringSubviewToFront:")
          .method<&UIView::sendSubviewToBack>("sendSubviewToBack:")
          .method<&UIView::isDescendantOfView>("isDescendantOfView:")
          .method<&UIView::viewWithTag>("viewWithTag:")
          .imp("window", &msgWindow)
          .imp("didMoveToSuperview", &msgDidMove)
          .imp("didAddSubview:", &msgSubviewEvent)
          .imp("willRemoveSubview:", &msgSubviewEvent)
          .method<&UIView::isHidden>("isHidden")
          .method<&UIView::isHidden>("hidden")
          .method<&UIView::setHidden>("setHidden:")
          .method<&UIView::alpha>("alpha")
          .method<&UIView::setAlpha>("setAlpha:")
          .method<&UIView::backgroundColor>("backgroundColor")
          .method<&UIView::setBackgroundColor>("setBackgroundColor:")
          .method<&UIView::tintColor>("tintColor")
          .method<&UIView::setTintColor>("setTintColor:")
          .method<&UIView::tag>("tag")
          .method<&UIView::setTag>("setTag:")
          .method<&UIView::isUserInteractionEnabled>("isUserInteractionEnabled")
          .method<&UIView::isUserInteractionEnabled>("userInteractionEnabled")
          .method<&UIView::setUserInteractionEnabled>("setUserInteractionEnabled:")
          .method<&UIView::layer>("layer")
          .method<&UIView::clipsToBounds>("clipsToBounds")
          .method<&UIView::setClipsToBounds>("setClipsToBounds:")
          .method<&UIView::contentMode>("contentMode")
          .method<&UIView::setContentMode>("setContentMode:")
          .method<&UIView::setNeedsLayout>("setNeedsLayout")
          .method<&UIView::layoutIfNeeded>("layoutIfNeeded")
          .method<&UIView::layoutSubviews>("layoutSubviews")
          .method<&UIView::sizeThatFits>("sizeThatFits:")
          .method<&UIView::sizeToFit>("sizeToFit")
          .method<&UIView::setNeedsDisplay>("setNeedsDisplay")
          .method<&UIView::drawRect>("drawRect:")
          .method<&UIView::touchesBegan>("touchesBegan:withEvent:")
          .method<&UIView::touchesMoved>("touchesMoved:withEvent:")
          .method<&UIView::touchesEnded>("touchesEnded:withEvent:")
          .method<&UIView::touchesCancelled>("touchesCancelled:withEvent:")
          .classMethod<&msgAnimate>("animateWithDuration:animations:")
          .classMethod<&msgAnimateCompletion>("animateWithDuration:animations:completion:")
          .classMethod<&msgAnimateFull>("animateWithDuration:delay:options:animations:completion:")
          .classMethod<&msgWithoutAnimation>("performWithoutAnimation:")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(UIView)

std::shared_ptr<UIView> UIView::make(CGRect frame) { return makeView<UIView>(staticClass(), frame); }

id UIView::initWithFrame(CGRect frame) {
  setFrame(frame);
  // setFrame has just recorded a change if the view is being made inside an animation block; a
  // first frame is not an animation, so the record is dropped.
  animated_.clear();
  return shared_from_this();
}

// Sent as a message, so a subclass's own initWithFrame: runs for init as well.
id UIView::init() { return send<id>(this, "initWithFrame:"_sel, CGRectZero); }

// ---------------------------------------------------------------------------------------------
// Geometry

CGRect UIView::frame() const {
  // The box is built around the origin so that the transform acts about the center; the bounds
  // origin plays no part. Bounds of 100 by 50 scaled by 0.8 about the center (60, 40) give (-40,
  // -20, 80, 40), then the frame (20, 20, 80, 40).
  const CGRect local{{-bounds_.size.width / 2, -bounds_.size.height / 2}, bounds_.size};
  const CGRect box = CGAffineTransformIsIdentity(transform_) ? local : CGRectApplyAffineTransform(local, transform_);
  return CGRectOffset(box, center_.x, center_.y);
}

void UIView::setFrame(CGRect frame) {
  // A negative width or height is turned positive with the origin moved to match, so x 10 and
  // width -10 become x 0 and width 10.
  frame = CGRectStandardize(frame);
  const CGSize size = CGAffineTransformIsIdentity(transform_)
                          ? frame.size
                          : untransformedSize(frame.size, transform_, bounds_.size);
  const CGSize old = bounds_.size;
  bounds_.size = size;
  // frame() adds the translation through the transform, so it is taken off here. With tx 10 and a
  // frame centered at x 60, center_.x becomes 50 and frame() reports 60 again.
  center_ = {CGRectGetMidX(frame) - transform_.tx, CGRectGetMidY(frame) - transform_.ty};
  // Recorded as "frame" alone: animationDuration("center") and animationDuration("bounds") keep
  // what they held.
  noteChange("frame");
  if (!(old == size)) setNeedsLayout();
}

void UIView::setBounds(CGRect bounds) {
  const CGSize old = bounds_.size;
  bounds_ = bounds;
  noteChange("bounds");
  // Moving just the bounds origin asks for no layout. The center stays put, so a new size grows or
  // shrinks the view about it.
  if (!(old == bounds.size)) setNeedsLayout();
}

void UIView::setCenter(CGPoint center) {
  center_ = center;
  noteChange("center");
}

void UIView::setTransform(CGAffineTransform transform) {
  transform_ = transform;
  noteChange("transform");
}

// Climbs from this view to the root, then descends to `other` by undoing the same steps. Both
// views are taken to share a root; nothing here checks that.
CGPoint UIView::convertPointToView(CGPoint point, const UIView* other) const {
  // Up to the root: from bounds coordinates to the superview's, through the transform about the center.
  auto toParent = [](const UIView* v, CGPoint p) {
    // The transform acts about the middle of the bounds, which lands on the center. With no
    // transform, bounds of 100 by 50 and the center (60, 40), the point (0, 0) becomes (-50, -25)
    // and then (10, 15).
    const CGPoint mid{v->bounds_.origin.x + v->bounds_.size.width / 2, v->bounds_.origin.y + v->bounds_.size.height / 2};
    const CGPoint t = CGPointApplyAffineTransform({p.x - mid.x, p.y - mid.y}, v->transform_);
    return CGPoint{t.x + v->center_.x, t.y + v->center_.y};
  };
  CGPoint p = point;
  for (const UIView* v = this; v != nullptr; v = v->superview_.lock().get()) {
    // A window at the root is not stepped out of, so its own center and transform are left out. A
    // root that is no window is stepped through like any other view.
    if (!v->superview_.lock() && dynamic_cast<const UIWindow*>(v) != nullptr) break;  // window coordinates
    p = toParent(v, p);
  }
  if (other == nullptr) return p;
  // Down again to `other`: its chain from the root, each step inverted.
  std::vector<const UIView*> chain;
  for (const UIView* v = other; v != nullptr; v = v->superview_.lock().get()) {
    // Must stop where the climb stopped, or converting a point to another view and back would not
    // return it.
    if (!v->superview_.lock() && dynamic_cast<const UIWindow*>(v) != nullptr) break;
    chain.push_back(v);
  }
  // The chain was gathered from `other` upwards, so it is walked backwards to go from the root
  // down.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const UIView* v = *it;
    const CGPoint rel{p.x - v->center_.x, p.y - v->center_.y};
    const CGPoint u = CGPointApplyAffineTransform(rel, CGAffineTransformInvert(v->transform_));
    p = {u.x + v->bounds_.origin.x + v->bounds_.size.width / 2, u.y + v->bounds_.origin.y + v->bounds_.size.height / 2};
  }
  return p;
}

// ---------------------------------------------------------------------------------------------
// The tree

void UIView::attach(const std::shared_ptr<UIView>& view, std::size_t index) {
  if (!view) return;
  // Being its own ancestor would make the shared_ptr ownership circular and the walks up the
  // superviews endless, so this ends in a fatal error.
  for (const UIView* v = this; v != nullptr; v = v->superview_.lock().get())
    if (v == view.get()) rt_fatal(std::string("-[") + class_getName(isa()) + " addSubview:]: can't add a view to itself or to one of its subviews");
  auto keep = view;
  // A view already here just changes place, with no messages and no new marks. The index counts
  // after the removal: in [a, b, c], moving a to 1 gives [b, a, c], and an index of 3 is cut to 2
  // and gives [b, c, a].
  if (view->superview_.lock().get() == this) {
    subviews_.erase(std::find(subviews_.begin(), subviews_.end(), view));
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), view);
    return;
  }
  // Leaves the old superview first, so the view does not stand in two lists. A move between
  // superviews therefore sends didMoveToSuperview twice, once with no superview and once with the
  // new one.
  view->detachFromSuperview();
  // In no parent's list now, even when its last parent went without taking it out.
  view->layoutMarks_.listed = false;
  view->displayMarks_.listed = false;
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), view);
  // Set before the messages, so their receivers already see the new superview.
  view->superview_ = std::static_pointer_cast<UIView>(shared_from_this());
  send(view, "didMoveToSuperview"_sel);
  send(this, "didAddSubview:"_sel, id(view));
  setNeedsLayout();
  // Besides marking the view, this lists it with its new ancestors, which makes layout marks held
  // deeper in its branch reachable again.
  view->setNeedsLayout();
  // A view arrives marked for display (a new one always does): its new ancestors lead to it.
  if (view->needsDisplay_ || !view->displayMarks_.subviews.empty()) view->markAncestors(&UIView::displayMarks_);
}

void UIView::detachFromSuperview() {
  auto parent = superview_.lock();
  if (!parent) return;
  // The superview's list may hold the last reference; without this one the erase below could
  // destroy the view in the middle of the method.
  auto keep = self();
  // Sent while the view is still in the list and still has its superview.
  send(parent, "willRemoveSubview:"_sel, id(keep));
  auto& list = parent->subviews_;
  list.erase(std::remove(list.begin(), list.end(), keep), list.end());
  for (PassMarks UIView::*marks : {&UIView::layoutMarks_, &UIView::displayMarks_}) {
    // A view that was not listed has no entry to strike, so the search is skipped. Its own flags
    // and the marks of its subviews stay with it for its next superview.
    if (!std::exchange((this->*marks).listed, false)) continue;
    std::erase_if((parent.get()->*marks).subviews, [&](const std::weak_ptr<UIView>& entry) { return refersTo(entry, keep); });
  }
  // Cleared before the message, so that didMoveToSuperview can tell a removal by the missing
  // superview.
  superview_.reset();
  send(this, "didMoveToSuperview"_sel);
}

void UIView::addSubview(const std::shared_ptr<UIView>& view) { attach(view, subviews_.size()); }

void UIView::insertSubviewAtIndex(const std::shared_ptr<UIView>& view, NSInteger index) {
  // A negative index would turn into a huge one when cast and put the view last, so it is raised
  // to 0. An index past the end is cut down in attach.
  attach(view, index < 0 ? 0 : static_cast<std::size_t>(index));
}

void UIView::removeFromSuperview() { detachFromSuperview(); }

void UIView::bringSubviewToFront(const std::shared_ptr<UIView>& view) {
  // The check keeps attach from pulling in a view that lives elsewhere. The front is the end of
  // the list.
  if (view && view->superview_.lock().get() == this) attach(view, subviews_.size());
}

void UIView::sendSubviewToBack(const std::shared_ptr<UIView>& view) {
  if (view && view->superview_.lock().get() == this) attach(view, 0);
}

bool UIView::isDescendantOfView(const std::shared_ptr<UIView>& view) const {
  if (!view) return false;
  for (const UIView* v = this; v != nullptr; v = v->superview_.lock().get())
    if (v == view.get()) return true;
  return false;
}

std::shared_ptr<UIView> UIView::viewWithTag(NSInteger tag) const {
  // Views start with tag 0, so a search for 0 answers this view itself unless it was given another
  // tag.
  if (tag_ == tag) return std::static_pointer_cast<UIView>(std::const_pointer_cast<Object>(shared_from_this()));
  for (const auto& v : subviews_)
    if (auto found = v->viewWithTag(tag)) return found;
  return nullptr;
}

std::shared_ptr<UIWindow> UIView::window() const {
  std::shared_ptr<const UIView> v = std::static_pointer_cast<const UIView>(shared_from_this());
  while (auto parent = v->superview_.lock()) v = parent;
  // The cast gives null when the root is an ordinary view, as in a tree not yet placed in a
  // window.
  return std::dynamic_pointer_cast<UIWindow>(std::const_pointer_cast<UIView>(v));
}

// ---------------------------------------------------------------------------------------------
// Appearance

void UIView::setHidden(bool hidden) {
  hidden_ = hidden;
  noteChange("hidden");
  hiddenDidChange();
}

void UIView::setAlpha(CGFloat alpha) {
  alpha_ = std::clamp(alpha, 0.0f, 1.0f);
  noteChange("alpha");
}

void UIView::setBackgroundColor(UIColorRef color) {
  backgroundColor_ = std::move(color);
  noteChange("backgroundColor");
}

// Looked up on each call and not stored, so a new tint on an ancestor shows at once in views
// without their own. The change is recorded for the ancestor alone.
UIColorRef UIView::tintColor() const {
  for (const UIView* v = this; v != nullptr; v = v->superview_.lock().get())
    if (v->tintColor_) return v->tintColor_;
  return UIColor::colorWithRed(0, 122.0f / 255.0f, 1, 1);
}

void UIView::setTintColor(UIColorRef color) {
  tintColor_ = std::move(color);
  noteChange("tintColor");
}

bool UIView::isEffectivelyHidden() const {
  // The exact comparison works because setAlpha clamps negative values to 0; an alpha of 0.01
  // still counts as visible.
  for (const UIView* v = this; v != nullptr; v = v->superview_.lock().get())
    if (v->hidden_ || v->alpha_ == 0) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------
// Layout and display

// Lists this view in its superview's marks, and so on up to the first view listed already: that
// one's own ancestors are.
void UIView::markAncestors(PassMarks UIView::*marks) {
  UIView* view = this;
  // Say A holds B and C. Marking B lists B in A and A in its superview; marking C then adds C to A
  // and stops, as A is listed already. This relies on a listed view's ancestors being listed too.
  for (auto parent = superview_.lock(); parent && !(view->*marks).listed; parent = parent->superview_.lock()) {
    (view->*marks).listed = true;
    ((*parent).*marks).subviews.push_back(view->self());
    view = parent.get();
  }
}

// An entry of a pass list still refers to one of this view's subviews: it may have moved on, or
// gone, since it asked.
bool UIView::holdsOwnSubview(const std::shared_ptr<UIView>& view) const {
  return view && view->superview_.lock().get() == this;
}

void UIView::setNeedsLayout() {
  needsLayout_ = true;
  markAncestors(&UIView::layoutMarks_);
  // Outside a window nothing is scheduled; the marks wait for layoutIfNeeded or for the tree to be
  // attached.
  if (auto w = window()) w->scheduleLayout();
}

void UIView::layoutIfNeeded() {
  countVisit();
  if (!needsLayout_ && layoutMarks_.subviews.empty()) return;
  // layoutSubviews may take this view out of its superview, which could otherwise drop the last
  // reference during the pass.
  auto keep = self();
  if (needsLayout_) {
    // Cleared before the message, so a setNeedsLayout from inside layoutSubviews stands for a
    // later pass instead of being wiped. The message comes before the list is taken, so subviews
    // it adds or resizes are laid out in this pass.
    needsLayout_ = false;
    send(this, "layoutSubviews"_sel);
  }
  // Taken before the walk: a view marked meanwhile lists itself here again.
  const auto marked = std::exchange(layoutMarks_.subviews, {});
  for (const auto& entry : marked) {
    const auto child = entry.lock();
    if (!holdsOwnSubview(child)) continue;
    // Cleared before descending: a child that marks itself during its own layout can then be
    // listed here again.
    child->layoutMarks_.listed = false;
    child->layoutIfNeeded();
  }
}

CGSize UIView::sizeThatFits(CGSize) const { return bounds_.size; }

void UIView::sizeToFit() {
  // Sent as a message so a subclass's sizeThatFits: decides. setBounds keeps the center, so
  // growing from 100 to 120 wide moves both sides out by 10.
  const CGSize fit = send<CGSize>(this, "sizeThatFits:"_sel, bounds_.size);
  CGRect b = bounds_;
  b.size = fit;
  setBounds(b);
}

void UIView::setNeedsDisplay() {
  needsDisplay_ = true;
  markAncestors(&UIView::displayMarks_);
  // There is no separate schedule for display; the window's layout pass is followed by the display
  // pass.
  if (auto w = window()) w->scheduleLayout();
}

void UIView::displayIfNeeded() {
  if (!needsDisplay_) return;
  // Cleared first, so that a setNeedsDisplay from inside drawRect: is kept.
  needsDisplay_ = false;
  send(this, "drawRect:"_sel, CGRect{CGPointZero, bounds_.size});
}

bool UIView::displayBranchIfNeeded() {
  countVisit();
  if (!needsDisplay_ && displayMarks_.subviews.empty()) return false;
  // Answers true without touching the marks, so the caller lists this branch again. Alpha is not
  // looked at here: a view of alpha 0 still gets drawRect:.
  if (isHidden()) return true;
  auto keep = self();
  displayIfNeeded();
  const auto marked = std::exchange(displayMarks_.subviews, {});
  for (const auto& entry : marked) {
    const auto child = entry.lock();
    if (!holdsOwnSubview(child)) continue;
    child->displayMarks_.listed = false;
    // Marked views left under a hidden one keep their branch listed for a later pass.
    if (child->displayBranchIfNeeded() && !child->displayMarks_.listed) {
      // The test for `listed` above matters because drawRect: may have marked the child again and
      // listed it already; a second entry would break the rule of one per view.
      child->displayMarks_.listed = true;
      displayMarks_.subviews.push_back(child);
    }
  }
  // needsDisplay_ can be set again here when drawRect: asked for another display.
  return needsDisplay_ || !displayMarks_.subviews.empty();
}

std::uint64_t UIView::passVisits() { return g_passVisits.load(std::memory_order_relaxed); }

// ---------------------------------------------------------------------------------------------
// Touches

void UIView::forwardTouches(SEL sel, const id& touches, const id& event) {
  // Sent through the runtime one level at a time, so the touches climb until an implementation
  // keeps them. At the root they are dropped.
  if (auto parent = superview_.lock()) send(parent, sel, touches, event);
}

void UIView::touchesBegan(id touches, id event) { forwardTouches("touchesBegan:withEvent:"_sel, touches, event); }
void UIView::touchesMoved(id touches, id event) { forwardTouches("touchesMoved:withEvent:"_sel, touches, event); }
void UIView::touchesEnded(id touches, id event) { forwardTouches("touchesEnded:withEvent:"_sel, touches, event); }
void UIView::touchesCancelled(id touches, id event) {
  forwardTouches("touchesCancelled:withEvent:"_sel, touches, event);
}

// ---------------------------------------------------------------------------------------------
// Animations

void UIView::animateWithDuration(NSTimeInterval duration, AnimationBlock animations, CompletionBlock completion) {
  animateWithDuration(duration, 0, 0, std::move(animations), std::move(completion));
}

// The unnamed options are ignored, and the delay moves just the completion. An empty animation
// block still gets its completion.
void UIView::animateWithDuration(NSTimeInterval duration, NSTimeInterval delay, NSUInteger, AnimationBlock animations,
                                 CompletionBlock completion) {
  if (animations) {
    // A duration of 0 is pushed too, so a zero-length block inside one of 0.3 seconds records its
    // changes as unanimated.
    AnimationScope scope(std::max(0.0, duration));
    animations();
  }
  runCompletionLater(delay + duration, std::move(completion));
}

void UIView::performWithoutAnimation(const AnimationBlock& changes) {
  if (!changes) return;
  // The 0 on top hides the durations of the enclosing blocks until the scope ends.
  AnimationScope scope(0);
  changes();
}

NSTimeInterval UIView::currentAnimationDuration() { return animationStack.empty() ? 0 : animationStack.back(); }

std::optional<NSTimeInterval> UIView::animationDuration(std::string_view property) const {
  auto it = animated_.find(property);
  if (it == animated_.end()) return std::nullopt;
  return it->second;
}

void UIView::noteChange(std::string_view property) { noteAnimatedChange(property, currentAnimationDuration()); }

// A missing entry means the last change was not animated. Setting alpha in a block of 0.3 seconds
// stores 0.3; setting it later outside a block erases the entry, and animationDuration answers
// nullopt.
void UIView::noteAnimatedChange(std::string_view property, NSTimeInterval d) {
  auto it = animated_.find(property);
  if (d > 0) {
    if (it == animated_.end()) animated_.emplace(std::string(property), d);
    else it->second = d;
  } else if (it != animated_.end()) {
    animated_.erase(it);
  }
}

// ---------------------------------------------------------------------------------------------
// Description

void UIView::describeProperties(ViewProperties& out) const {
  out.add("frame", ViewProperties::rect(frame()));
  if (!(bounds_.origin == CGPointZero)) out.add("boundsOrigin", ViewProperties::point(bounds_.origin));
  if (!CGAffineTransformIsIdentity(transform_)) {
    const auto& t = transform_;
    // A pure scale is shown by its two factors; any turn, skew or translation brings out all six
    // values.
    if (t.b == 0 && t.c == 0 && t.tx == 0 && t.ty == 0)
      out.add("transform", "scale(" + ViewProperties::number(t.a) + "," + ViewProperties::number(t.d) + ")");
    else
      out.add("transform", "[" + ViewProperties::number(t.a) + "," + ViewProperties::number(t.b) + "," +
                               ViewProperties::number(t.c) + "," + ViewProperties::number(t.d) + "," +
                               ViewProperties::number(t.tx) + "," + ViewProperties::number(t.ty) + "]");
  }
  if (hidden_) out.flag("hidden");
  if (alpha_ != 1) out.add("alpha", ViewProperties::number(alpha_));
  if (backgroundColor_) out.add("bg", ViewProperties::color(backgroundColor_.get()));
  // Uses the view's own tint, since tintColor() would print an inherited or default colour on
  // views that set none.
  if (tintColor_) out.add("tint", ViewProperties::color(tintColor_.get()));
  if (tag_ != 0) out.add("tag", std::to_string(tag_));
  // Compared with the default of the class, so a view that takes no touches by default is flagged
  // when it has been made to take them.
  if (userInteractionEnabled_ != interactionByDefault_) out.flag(userInteractionEnabled_ ? "interaction" : "noInteraction");
  layer_->describeProperties(out);
}

std::string UIView::describeTree() const { return describeViewTree(*this); }
