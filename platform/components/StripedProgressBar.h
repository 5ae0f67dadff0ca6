// A striped progress bar: an outline in the secondary colour, a fill in the primary colour over
// the part done, and diagonal stripes over the fill that can move continuously. Its completed
// state turns the fill green (red 63, green 226, blue 80 of 255); performing it again while
// completed changes nothing.
//
// setProgress:animated: sets the model value at once; with animation the fill moves there over
// kAnimationDuration on the process's uptime (presentationProgress). Moving stripes advance by
// kStripeSpeed points a second on the process's uptime (stripeOffset).
#pragma once

#include "components/AnimatedProgress.h"
#include "components/ProgressAction.h"
#include "uikit/UIView.h"

class StripedProgressBar : public UIView {
 public:
  static constexpr NSTimeInterval kAnimationDuration = AnimatedProgress::kAnimationDuration;
  static constexpr NSTimeInterval kActionDuration = AnimatedProgress::kActionDuration;
  static constexpr CGFloat kStripeWidth = 8;
  static constexpr CGFloat kStripeSpeed = 16;
  explicit StripedProgressBar(Class cls);
  static Class staticClass();
  static std::shared_ptr<StripedProgressBar> make(CGRect frame = CGRectZero);
  static UIColorRef successColor();  // 63, 226, 80 of 255

  id initWithFrame(CGRect frame);

  // Messages "primaryColor", "setPrimaryColor:", "secondaryColor", "setSecondaryColor:",
  // "showsStripes", "setShowsStripes:", "stripesAnimated", "setStripesAnimated:", "progress",
  // "setProgress:" (float), "setProgress:animated:", "performAction:animated:", "currentAction",
  // "layoutSubviews".
  UIColorRef primaryColor() const { return primary_; }
  void setPrimaryColor(UIColorRef color);
  UIColorRef secondaryColor() const { return secondary_; }
  void setSecondaryColor(UIColorRef color);
  bool showsStripes() const { return showsStripes_; }
  void setShowsStripes(bool shows);
  bool stripesAnimated() const { return stripesAnimated_; }
  void setStripesAnimated(bool animated);
  float progress() const { return model_.value(); }
  void setProgress(float progress) { setProgressAnimated(progress, false); }
  void setProgressAnimated(float progress, bool animated);
  float presentationProgress() const { return model_.presentation(); }
  void performAction(NSInteger action, bool animated);
  NSInteger currentAction() const { return model_.action(); }
  // The colour the fill shows now: green when completed, else the primary colour.
  UIColorRef fillColor() const;
  // How far the stripes have moved, 0 up to kStripeWidth; still when not animated.
  CGFloat stripeOffset() const;
  std::shared_ptr<UIView> fillView() const { return fill_; }
  std::shared_ptr<UIView> stripesView() const { return stripes_; }
  void layoutSubviews();

  void describeProperties(ViewProperties& out) const override;

 private:
  void refresh();

  UIColorRef primary_;
  UIColorRef secondary_;
  bool showsStripes_ = false;
  bool stripesAnimated_ = false;
  NSTimeInterval stripesSince_ = 0;
  CGFloat stripesHeld_ = 0;
  AnimatedProgress model_;
  std::shared_ptr<UIView> fill_;
  std::shared_ptr<UIView> stripes_;
};
using StripedProgressBarRef = std::shared_ptr<StripedProgressBar>;
