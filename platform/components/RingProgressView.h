// A ring progress view: a background ring in the secondary colour, a progress arc in the primary
// colour, an optional percentage text in its centre, and a completed state that shows a check
// mark in the primary colour.
//
// setProgress:animated: sets the model value at once; with animation the arc moves there over
// kAnimationDuration on the process's uptime (presentationProgress). performAction:animated: with
// ProgressActionSuccess enters the completed state; performing it again while completed changes
// nothing (no new animation either). Progress set while completed is kept, and shows again once
// the action is ProgressActionNone.
#pragma once

#include "components/AnimatedProgress.h"
#include "components/ProgressAction.h"
#include "uikit/UILabel.h"
#include "uikit/UIView.h"

class ProgressCheckmarkView;

class RingProgressView : public UIView {
 public:
  static constexpr NSTimeInterval kAnimationDuration = AnimatedProgress::kAnimationDuration;
  static constexpr NSTimeInterval kActionDuration = AnimatedProgress::kActionDuration;
  explicit RingProgressView(Class cls);
  static Class staticClass();
  static std::shared_ptr<RingProgressView> make(CGRect frame = CGRectZero);

  id initWithFrame(CGRect frame);

  // Messages "primaryColor", "setPrimaryColor:", "secondaryColor", "setSecondaryColor:",
  // "showsText", "setShowsText:", "progress", "setProgress:" (float), "setProgress:animated:",
  // "performAction:animated:" (a ProgressAction as NSInteger), "currentAction", "layoutSubviews".
  UIColorRef primaryColor() const { return primary_; }
  void setPrimaryColor(UIColorRef color);
  UIColorRef secondaryColor() const { return secondary_; }
  void setSecondaryColor(UIColorRef color) { secondary_ = std::move(color); }
  bool showsText() const { return showsText_; }
  void setShowsText(bool shows);
  float progress() const { return model_.value(); }
  void setProgress(float progress) { setProgressAnimated(progress, false); }
  void setProgressAnimated(float progress, bool animated);
  float presentationProgress() const { return model_.presentation(); }  // where the arc is now
  void performAction(NSInteger action, bool animated);
  NSInteger currentAction() const { return model_.action(); }
  bool isShowingCheckmark() const;
  CGFloat lineWidth() const { return lineWidth_; }
  void setLineWidth(CGFloat width) { lineWidth_ = width; }
  std::shared_ptr<UILabel> percentLabel() const { return label_; }
  std::shared_ptr<ProgressCheckmarkView> checkmarkView() const { return checkmark_; }
  void layoutSubviews();

  void describeProperties(ViewProperties& out) const override;

 private:
  void refresh();

  UIColorRef primary_;
  UIColorRef secondary_;
  bool showsText_ = true;
  AnimatedProgress model_;
  CGFloat lineWidth_ = 3;
  std::shared_ptr<UILabel> label_;
  std::shared_ptr<ProgressCheckmarkView> checkmark_;
};
using RingProgressViewRef = std::shared_ptr<RingProgressView>;
