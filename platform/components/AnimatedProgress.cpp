/*
 * Computes a linear move on demand from a start value, a start time and a length; moveTo writes
 * them and the readers compare them with the uptime, so no timer runs.
 */
#include "components/AnimatedProgress.h"

#include <algorithm>
#include <cmath>

namespace {
// NaN needs its own test, since its comparisons are all false and std::clamp would pass it
// through.
float clampProgress(float p) { return std::isnan(p) ? 0.0f : std::clamp(p, 0.0f, 1.0f); }
}  // namespace

NSTimeInterval AnimatedProgress::moveTo(float progress, NSTimeInterval duration) {
  const float target = clampProgress(progress);
  // Must come before the fields below change, as presentation reads them: a move redirected while
  // showing 0.4 then starts from 0.4 without a jump.
  animatedFrom_ = presentation();
  progress_ = target;
  animationStart_ = Clock::current().uptime();
  animationLength_ = duration > 0 ? duration : 0;
  return animationLength_;
}

// A move that has ended shows the value itself, not the last step's rounding of it.
float AnimatedProgress::presentation() const {
  const NSTimeInterval now = Clock::current().uptime();
  if (animationLength_ <= 0 || now >= animationStart_ + animationLength_) return progress_;
  const double t = std::clamp((now - animationStart_) / animationLength_, 0.0, 1.0);
  // From 0.2 to 0.8, a third of the way through, this gives 0.4.
  return animatedFrom_ + static_cast<float>(t) * (progress_ - animatedFrom_);
}

bool AnimatedProgress::isMoving() const {
  return animationLength_ > 0 && Clock::current().uptime() < animationStart_ + animationLength_;
}

bool AnimatedProgress::setAction(NSInteger action) {
  if (action == action_) return false;
  action_ = action;
  return true;
}
