/*
 * Shows progress as the width of a fill view inside a rounded, clipped outline, with a stripes
 * view nested in the fill. Colour, stripe visibility and action changes go through refresh(),
 * which sets colours and hides or shows the stripes; progress changes go through layoutSubviews(),
 * which sets the fill's width. Stripe movement is not stored step by step: stripeOffset() computes
 * it from the clock, a start time and a held offset.
 */
#include "components/StripedProgressBar.h"

#include "uikit/ViewDescription.h"

#include <algorithm>
#include <cmath>

StripedProgressBar::StripedProgressBar(Class cls)
    : UIView(cls), primary_(UIColor::colorWithRed(0, 122.0f / 255.0f, 1, 1)), secondary_(UIColor::colorWithWhite(0.85f, 1)) {}

Class StripedProgressBar::staticClass() {
  static const Class cls = ClassBuilder<StripedProgressBar>("StripedProgressBar", UIView::staticClass())
                               .method<&StripedProgressBar::initWithFrame>("initWithFrame:")
                               .method<&StripedProgressBar::primaryColor>("primaryColor")
                               .method<&StripedProgressBar::setPrimaryColor>("setPrimaryColor:")
                               .method<&StripedProgressBar::secondaryColor>("secondaryColor")
                               .method<&StripedProgressBar::setSecondaryColor>("setSecondaryColor:")
                               .method<&StripedProgressBar::showsStripes>("showsStripes")
                               .method<&StripedProgressBar::setShowsStripes>("setShowsStripes:")
                               .method<&StripedProgressBar::stripesAnimated>("stripesAnimated")
                               .method<&StripedProgressBar::setStripesAnimated>("setStripesAnimated:")
                               .method<&StripedProgressBar::progress>("progress")
                               .method<&StripedProgressBar::setProgress>("setProgress:")
                               .method<&StripedProgressBar::setProgressAnimated>("setProgress:animated:")
                               .method<&StripedProgressBar::performAction>("performAction:animated:")
                               .method<&StripedProgressBar::currentAction>("currentAction")
                               .method<&StripedProgressBar::layoutSubviews>("layoutSubviews")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(StripedProgressBar)

std::shared_ptr<StripedProgressBar> StripedProgressBar::make(CGRect frame) {
  return makeView<StripedProgressBar>(staticClass(), frame);
}

UIColorRef StripedProgressBar::successColor() { return UIColor::colorWithRed(63 / 255.0f, 226 / 255.0f, 80 / 255.0f, 1); }

id StripedProgressBar::initWithFrame(CGRect frame) {
  id self = UIView::initWithFrame(frame);
  fill_ = UIView::make();
  fill_->setUserInteractionEnabled(false);
  addSubview(fill_);
  stripes_ = UIView::make();
  stripes_->setUserInteractionEnabled(false);
  fill_->addSubview(stripes_);
  layer()->setBorderWidth(1);
  // Clipping cuts the fill's square corners to the rounded outline that layoutSubviews() gives the
  // layer.
  setClipsToBounds(true);
  refresh();
  layoutIfNeeded();
  return self;
}

void StripedProgressBar::setPrimaryColor(UIColorRef color) {
  primary_ = std::move(color);
  refresh();
}

void StripedProgressBar::setSecondaryColor(UIColorRef color) {
  secondary_ = std::move(color);
  refresh();
}

void StripedProgressBar::setShowsStripes(bool shows) {
  showsStripes_ = shows;
  refresh();
}

void StripedProgressBar::setStripesAnimated(bool animated) {
  if (animated == stripesAnimated_) return;
  // Keep the stripes where they are when they start or stop moving.
  stripesHeld_ = stripeOffset();
  // The offset has to be taken before this line: stripeOffset() still needs the old start time and
  // the old flag to work out the current position.
  stripesSince_ = Clock::current().uptime();
  stripesAnimated_ = animated;
}

CGFloat StripedProgressBar::stripeOffset() const {
  if (!stripesAnimated_) return stripesHeld_;
  // Worked out in double, then wrapped to one stripe width: held at 3, after 2.25 seconds at 16
  // points a second, moved is 39 and the remainder by 8 is 7.
  const double moved = stripesHeld_ + (Clock::current().uptime() - stripesSince_) * kStripeSpeed;
  return static_cast<CGFloat>(std::fmod(moved, static_cast<double>(kStripeWidth)));
}

void StripedProgressBar::setProgressAnimated(float progress, bool animated) {
  noteAnimatedChange("progress", model_.setValue(progress, animated));
  // A new value changes the fill's width without changing the bounds, so a layout has to be
  // requested before layoutIfNeeded() can apply it.
  setNeedsLayout();
  layoutIfNeeded();
}

void StripedProgressBar::performAction(NSInteger action, bool animated) {
  if (!model_.setAction(action)) return;
  noteAnimatedChange("action", AnimatedProgress::actionDuration(animated));
  refresh();
}

UIColorRef StripedProgressBar::fillColor() const {
  // Completion leaves primary_ untouched, so the fill returns to it once the action is no longer
  // Success.
  return model_.action() == ProgressActionSuccess ? successColor() : primary_;
}

void StripedProgressBar::refresh() {
  layer()->setBorderColor(secondary_);
  // The border belongs to the view's own layer and can be coloured before initWithFrame(); the
  // fill and the stripes do not exist until then.
  if (!fill_) return;
  fill_->setBackgroundColor(fillColor());
  stripes_->setHidden(!showsStripes_);
  stripes_->setBackgroundColor(UIColor::colorWithWhite(1, 0.25f));
}

void StripedProgressBar::layoutSubviews() {
  const CGSize s = bounds().size;
  layer()->setCornerRadius(s.height / 2);
  if (fill_) {
    // Uses the model value, so the frame takes its final width at once: 200 points at 0.25 gives
    // 50.
    fill_->setFrame(CGRectMake(0, 0, s.width * model_.value(), s.height));
    // The stripes are a child of the fill, so their origin is the fill's own and they cover only
    // the part done.
    stripes_->setFrame({CGPointZero, fill_->bounds().size});
  }
}

void StripedProgressBar::describeProperties(ViewProperties& out) const {
  UIView::describeProperties(out);
  out.add("progress", ViewProperties::number(model_.value()));
  out.add("primary", ViewProperties::color(primary_.get()));
  out.add("secondary", ViewProperties::color(secondary_.get()));
  if (showsStripes_) out.flag(stripesAnimated_ ? "stripes(moving)" : "stripes");
  else if (stripesAnimated_) out.flag("stripesAnimated");
  if (model_.action() == ProgressActionSuccess) out.flag("success");
}
