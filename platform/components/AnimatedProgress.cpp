#include "components/AnimatedProgress.h"

#include <algorithm>
#include <cmath>

namespace {
float clampProgress(float p) { return std::isnan(p) ? 0.0f : std::clamp(p, 0.0f, 1.0f); }
}  // namespace

NSTimeInterval AnimatedProgress::setValue(float progress, bool animated) {
  const float target = clampProgress(progress);
  animatedFrom_ = presentation();
  progress_ = target;
  animationStart_ = Clock::current().uptime();
  animationLength_ = animated ? kAnimationDuration : 0;
  return animationLength_;
}

float AnimatedProgress::presentation() const {
  if (animationLength_ <= 0) return progress_;
  const double t = std::clamp((Clock::current().uptime() - animationStart_) / animationLength_, 0.0, 1.0);
  return animatedFrom_ + static_cast<float>(t) * (progress_ - animatedFrom_);
}

bool AnimatedProgress::setAction(NSInteger action) {
  if (action == action_) return false;
  action_ = action;
  return true;
}
