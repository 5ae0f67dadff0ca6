// The platform's thin progress bar: progress 0 to 1 (clamped), tint colours, default or bar style.
// setProgress:animated: with true changes the value at once and records a 0.25 s animation of
// "progress" (animationDuration("progress")).
#pragma once

#include "uikit/UIView.h"

class UIProgressView : public UIView {
 public:
  static constexpr NSTimeInterval kAnimationDuration = 0.25;
  explicit UIProgressView(Class cls);
  static Class staticClass();
  static std::shared_ptr<UIProgressView> make(CGRect frame = CGRectZero);
  // alloc + initWithProgressViewStyle: through the runtime (a 2-point-high bar at the origin).
  static std::shared_ptr<UIProgressView> withStyle(NSInteger style);

  // Messages "initWithProgressViewStyle:", "progressViewStyle", "setProgressViewStyle:", "progress",
  // "setProgress:" (float), "setProgress:animated:", "progressTintColor", "setProgressTintColor:",
  // "trackTintColor", "setTrackTintColor:".
  id initWithProgressViewStyle(NSInteger style);
  NSInteger progressViewStyle() const { return style_; }
  void setProgressViewStyle(NSInteger style) { style_ = style; }
  float progress() const { return progress_; }
  void setProgress(float progress);
  void setProgressAnimated(float progress, bool animated);
  UIColorRef progressTintColor() const { return progressTint_; }
  void setProgressTintColor(UIColorRef color) { progressTint_ = std::move(color); }
  UIColorRef trackTintColor() const { return trackTint_; }
  void setTrackTintColor(UIColorRef color) { trackTint_ = std::move(color); }

  void describeProperties(ViewProperties& out) const override;

 private:
  NSInteger style_ = UIProgressViewStyleDefault;
  float progress_ = 0;
  UIColorRef progressTint_;
  UIColorRef trackTint_;
};
using UIProgressViewRef = std::shared_ptr<UIProgressView>;
