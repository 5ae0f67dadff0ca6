// Touches and touch events, as a host hands them to its views. The platform counts taps: the
// host says which tap of a quick series a touch is (1, 2, 3 ...).
#pragma once

#include "uikit/NSSet.h"
#include "uikit/UIView.h"

class UITouch : public Object {
 public:
  explicit UITouch(Class cls);
  static Class staticClass();
  static std::shared_ptr<UITouch> make(NSUInteger tapCount, const std::shared_ptr<UIView>& view,
                                       CGPoint locationInView = CGPointZero, NSInteger phase = UITouchPhaseEnded);

  // Messages "tapCount" (NSUInteger), "phase" (NSInteger), "view", "window", "locationInView:"
  // (a view or nil, answering a point), "timestamp".
  NSUInteger tapCount() const { return tapCount_; }
  NSInteger phase() const { return phase_; }
  void setPhase(NSInteger phase) { phase_ = phase; }
  std::shared_ptr<UIView> view() const { return view_.lock(); }
  CGPoint locationInView(const std::shared_ptr<UIView>& view) const;
  NSTimeInterval timestamp() const { return timestamp_; }

 private:
  NSUInteger tapCount_ = 1;
  NSInteger phase_ = UITouchPhaseEnded;
  std::weak_ptr<UIView> view_;
  CGPoint location_{};  // in the view's bounds
  NSTimeInterval timestamp_ = 0;
};
using UITouchRef = std::shared_ptr<UITouch>;

class UIEvent : public Object {
 public:
  explicit UIEvent(Class cls);
  static Class staticClass();
  static std::shared_ptr<UIEvent> make(std::shared_ptr<NSSet> touches);

  // Messages "allTouches" (an NSSet), "type" (0, touches), "timestamp".
  const std::shared_ptr<NSSet>& allTouches() const { return touches_; }
  NSInteger type() const { return 0; }
  NSTimeInterval timestamp() const { return timestamp_; }

 private:
  std::shared_ptr<NSSet> touches_;
  NSTimeInterval timestamp_ = 0;
};
using UIEventRef = std::shared_ptr<UIEvent>;

// A tap as the platform delivers it: touchesBegan:withEvent: then touchesEnded:withEvent:, sent
// through the runtime to `view` with one touch of the given tap count.
void simulateTap(const std::shared_ptr<UIView>& view, NSUInteger tapCount = 1, CGPoint location = CGPointZero);
