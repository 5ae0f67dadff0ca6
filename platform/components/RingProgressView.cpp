#include "components/RingProgressView.h"

#include "components/ProgressCheckmarkView.h"
#include "uikit/ViewDescription.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
float clampProgress(float p) { return std::isnan(p) ? 0.0f : std::clamp(p, 0.0f, 1.0f); }
}  // namespace

RingProgressView::RingProgressView(Class cls)
    : UIView(cls), primary_(UIColor::colorWithRed(0, 122.0f / 255.0f, 1, 1)), secondary_(UIColor::colorWithWhite(0.85f, 1)) {}

Class RingProgressView::staticClass() {
  static const Class cls = ClassBuilder<RingProgressView>("RingProgressView", UIView::staticClass())
                               .method<&RingProgressView::initWithFrame>("initWithFrame:")
                               .method<&RingProgressView::primaryColor>("primaryColor")
                               .method<&RingProgressView::setPrimaryColor>("setPrimaryColor:")
                               .method<&RingProgressView::secondaryColor>("secondaryColor")
                               .method<&RingProgressView::setSecondaryColor>("setSecondaryColor:")
                               .method<&RingProgressView::showsText>("showsText")
                               .method<&RingProgressView::setShowsText>("setShowsText:")
                               .method<&RingProgressView::progress>("progress")
                               .method<&RingProgressView::setProgress>("setProgress:")
                               .method<&RingProgressView::setProgressAnimated>("setProgress:animated:")
                               .method<&RingProgressView::performAction>("performAction:animated:")
                               .method<&RingProgressView::currentAction>("currentAction")
                               .method<&RingProgressView::layoutSubviews>("layoutSubviews")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(RingProgressView)

std::shared_ptr<RingProgressView> RingProgressView::make(CGRect frame) {
  return makeView<RingProgressView>(staticClass(), frame);
}

id RingProgressView::initWithFrame(CGRect frame) {
  id self = UIView::initWithFrame(frame);
  label_ = UILabel::make();
  label_->setTextAlignment(NSTextAlignmentCenter);
  addSubview(label_);
  checkmark_ = ProgressCheckmarkView::make();
  addSubview(checkmark_);
  refresh();
  layoutIfNeeded();
  return self;
}

void RingProgressView::setPrimaryColor(UIColorRef color) {
  primary_ = std::move(color);
  refresh();
}

void RingProgressView::setShowsText(bool shows) {
  showsText_ = shows;
  refresh();
}

void RingProgressView::setProgressAnimated(float progress, bool animated) {
  const float target = clampProgress(progress);
  animatedFrom_ = presentationProgress();
  progress_ = target;
  animationStart_ = Clock::current().now();
  animationLength_ = animated ? kAnimationDuration : 0;
  noteAnimatedChange("progress", animationLength_);
  refresh();
}

float RingProgressView::presentationProgress() const {
  if (animationLength_ <= 0) return progress_;
  const double t = std::clamp((Clock::current().now() - animationStart_) / animationLength_, 0.0, 1.0);
  return animatedFrom_ + static_cast<float>(t) * (progress_ - animatedFrom_);
}

void RingProgressView::performAction(NSInteger action, bool animated) {
  if (action == action_) return;
  action_ = action;
  noteAnimatedChange("action", animated ? kActionDuration : 0);
  refresh();
}

bool RingProgressView::isShowingCheckmark() const { return action_ == ProgressActionSuccess; }

void RingProgressView::refresh() {
  if (!label_) return;
  char text[16];
  std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(progress_ * 100)));
  label_->setText(std::string(text));
  label_->setTextColor(primary_);
  label_->setHidden(!showsText_ || action_ != ProgressActionNone);
  checkmark_->setStrokeColor(primary_);
  checkmark_->setHidden(action_ != ProgressActionSuccess);
}

void RingProgressView::layoutSubviews() {
  const CGSize s = bounds().size;
  if (label_) {
    label_->setFrame({CGPointZero, s});
    label_->setFont(UIFont::systemFontOfSize(std::max(8.0f, std::floor(std::min(s.width, s.height) / 4))));
  }
  if (checkmark_) checkmark_->setFrame(CGRectMake(s.width / 4, s.height / 4, s.width / 2, s.height / 2));
}

void RingProgressView::describeProperties(ViewProperties& out) const {
  UIView::describeProperties(out);
  out.add("progress", ViewProperties::number(progress_));
  out.add("primary", ViewProperties::color(primary_.get()));
  out.add("secondary", ViewProperties::color(secondary_.get()));
  if (!showsText_) out.flag("noText");
  if (action_ == ProgressActionSuccess) out.flag("success");
}
