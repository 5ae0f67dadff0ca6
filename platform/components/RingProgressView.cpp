/*
 * Keeps a progress value and an action in model_ and mirrors them into two subviews, a percentage
 * label and a check mark. Setters that affect a subview store their value and call refresh(),
 * which derives text, colours and visibility from the stored state, while layoutSubviews() sets
 * only frames and the font size. The subviews exist from initWithFrame() on; before that, setters
 * just store, and initWithFrame() ends by applying what was stored.
 */
#include "components/RingProgressView.h"

#include "components/ProgressCheckmarkView.h"
#include "uikit/ViewDescription.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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
  // Both subviews have to exist by now: refresh() checks only label_ and then uses checkmark_ as
  // well.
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
  noteAnimatedChange("progress", model_.setValue(progress, animated));
  // The label jumps to the new percentage at once even when the arc is animated, since refresh()
  // reads the model value and not presentationProgress().
  refresh();
}

void RingProgressView::performAction(NSInteger action, bool animated) {
  if (!model_.setAction(action)) return;
  noteAnimatedChange("action", AnimatedProgress::actionDuration(animated));
  refresh();
}

bool RingProgressView::isShowingCheckmark() const { return model_.action() == ProgressActionSuccess; }

void RingProgressView::refresh() {
  if (!label_) return;
  char text[16];
  // Rounds to the nearest whole percent: 0.456 gives 45.6 and so "46%", and 0.996 already reads
  // "100%" without the completed state. The longest int with its sign, the percent sign and the
  // terminator take 13 of the 16 bytes.
  std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(model_.value() * 100)));
  label_->setText(std::string(text));
  label_->setTextColor(primary_);
  // The label needs showsText_ and no action, the mark needs Success, so the two are never visible
  // together.
  label_->setHidden(!showsText_ || model_.action() != ProgressActionNone);
  checkmark_->setStrokeColor(primary_);
  checkmark_->setHidden(model_.action() != ProgressActionSuccess);
}

void RingProgressView::layoutSubviews() {
  const CGSize s = bounds().size;
  if (label_) {
    label_->setFrame({CGPointZero, s});
    // A quarter of the shorter side, rounded down, but at least 8: 100 by 60 gives 15, while 24 by
    // 24 gives 6 and is raised to 8.
    label_->setFont(UIFont::systemFontOfSize(std::max(8.0f, std::floor(std::min(s.width, s.height) / 4))));
  }
  if (checkmark_) checkmark_->setFrame(CGRectMake(s.width / 4, s.height / 4, s.width / 2, s.height / 2));
}

void RingProgressView::describeProperties(ViewProperties& out) const {
  UIView::describeProperties(out);
  out.add("progress", ViewProperties::number(model_.value()));
  out.add("primary", ViewProperties::color(primary_.get()));
  out.add("secondary", ViewProperties::color(secondary_.get()));
  if (!showsText_) out.flag("noText");
  if (model_.action() == ProgressActionSuccess) out.flag("success");
}
