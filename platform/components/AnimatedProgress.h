// The progress model of the ready-made progress views: a value from 0 to 1 that, set with
// animation, moves there from wherever it shows now over kAnimationDuration on the process's uptime,
// and the action the view shows besides it. Values outside 0...1 are clamped, NaN counts as 0.
// Every animation of these views runs on the uptime, never on the date: a date set back in
// Settings would otherwise hold a move for as long, and one set ahead would end it at once.
//
// The setters return what changed so that the view can record the change (noteAnimatedChange)
// and redraw; the model itself knows nothing of views.
#pragma once

#include "components/ProgressAction.h"
#include "foundation/RunLoop.h"
#include "uikit/UIKitDefines.h"

class AnimatedProgress {
 public:
  static constexpr NSTimeInterval kAnimationDuration = 0.3;
  static constexpr NSTimeInterval kActionDuration = 0.3;

  float value() const { return progress_; }
  // Sets the value at once and starts the move towards it; returns how long the move lasts
  // (0 when not animated).
  NSTimeInterval setValue(float progress, bool animated) { return moveTo(progress, animated ? kAnimationDuration : 0); }
  // The same over a move of `duration` seconds (0: none), for a view whose moves take their own time.
  NSTimeInterval moveTo(float progress, NSTimeInterval duration);
  // Where the move is now, on the process's uptime; the value once it has ended.
  float presentation() const;
  // Whether a move is under way: it has begun and not yet ended.
  bool isMoving() const;

  NSInteger action() const { return action_; }
  // Changes the action; false, changing nothing, when it is that action already.
  bool setAction(NSInteger action);
  static NSTimeInterval actionDuration(bool animated) { return animated ? kActionDuration : 0; }

 private:
  float progress_ = 0;
  float animatedFrom_ = 0;
  NSTimeInterval animationStart_ = 0;
  NSTimeInterval animationLength_ = 0;
  NSInteger action_ = ProgressActionNone;
};
