/*
 * Builds touches and events and delivers a tap through the runtime. A touch refers weakly to its
 * view and stores its location in that view's coordinates, converting it on request through
 * UIView. simulateTap makes one touch, one set and one event and sends them to the view twice,
 * changing the touch's phase in between.
 */
#include "uikit/UITouch.h"

#include "uikit/UIWindow.h"

namespace {
id msgWindow(Object* self, SEL) {
  auto view = static_cast<UITouch*>(self)->view();
  return view ? view->window() : nullptr;
}
}  // namespace

// The time is read once, at construction, so a later phase change leaves it as it was.
UITouch::UITouch(Class cls) : Object(cls), timestamp_(Clock::current().now()) {}

Class UITouch::staticClass() {
  static const Class cls = ClassBuilder<UITouch>("UITouch", Object::staticClass())
                               .method<&UITouch::tapCount>("tapCount")
                               .method<&UITouch::phase>("phase")
                               .method<&UITouch::view>("view")
                               .imp("window", &msgWindow)
                               .method<&UITouch::locationInView>("locationInView:")
                               .method<&UITouch::timestamp>("timestamp")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(UITouch)

std::shared_ptr<UITouch> UITouch::make(NSUInteger tapCount, const std::shared_ptr<UIView>& view, CGPoint location,
                                       NSInteger phase) {
  auto t = std::make_shared<UITouch>(staticClass());
  t->tapCount_ = tapCount;
  t->view_ = view;
  t->location_ = location;
  t->phase_ = phase;
  return t;
}

// Once the touch's own view has gone there is nothing to convert from, so the stored location
// comes back as it is. A null `other` gives window coordinates.
CGPoint UITouch::locationInView(const std::shared_ptr<UIView>& other) const {
  auto v = view_.lock();
  if (!v) return location_;
  if (other.get() == v.get()) return location_;
  return v->convertPointToView(location_, other.get());
}

UIEvent::UIEvent(Class cls) : Object(cls), timestamp_(Clock::current().now()) {}

Class UIEvent::staticClass() {
  static const Class cls = ClassBuilder<UIEvent>("UIEvent", Object::staticClass())
                               .method<&UIEvent::allTouches>("allTouches")
                               .method<&UIEvent::type>("type")
                               .method<&UIEvent::timestamp>("timestamp")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(UIEvent)

std::shared_ptr<UIEvent> UIEvent::make(std::shared_ptr<NSSet> touches) {
  auto e = std::make_shared<UIEvent>(staticClass());
  // A null set becomes an empty one, so allTouches() has a set to answer.
  e->touches_ = touches ? std::move(touches) : NSSet::make({});
  return e;
}

void simulateTap(const std::shared_ptr<UIView>& view, NSUInteger tapCount, CGPoint location) {
  if (!view) return;
  auto touch = UITouch::make(tapCount, view, location, UITouchPhaseBegan);
  auto touches = NSSet::setWithObject(touch);
  auto event = UIEvent::make(touches);
  send(view, "touchesBegan:withEvent:"_sel, id(touches), id(event));
  // The set holds this same touch, so a receiver that kept it from the first message sees its
  // phase change too.
  touch->setPhase(UITouchPhaseEnded);
  send(view, "touchesEnded:withEvent:"_sel, id(touches), id(event));
}
