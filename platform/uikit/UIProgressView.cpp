/*
 * Stores the progress, style and tints of a bar and prints them in the view's description. Both
 * progress setters end in setProgressAnimated, which is the one place that writes the value after
 * construction, so the same limits hold for both. Style and tints are stored as given.
 */
#include "uikit/UIProgressView.h"

#include "uikit/ViewDescription.h"

#include <algorithm>
#include <cmath>

UIProgressView::UIProgressView(Class cls) : UIView(cls) {}

Class UIProgressView::staticClass() {
  static const Class cls = ClassBuilder<UIProgressView>("UIProgressView", UIView::staticClass())
                               .method<&UIProgressView::initWithProgressViewStyle>("initWithProgressViewStyle:")
                               .method<&UIProgressView::progressViewStyle>("progressViewStyle")
                               .method<&UIProgressView::setProgressViewStyle>("setProgressViewStyle:")
                               .method<&UIProgressView::progress>("progress")
                               .method<&UIProgressView::setProgress>("setProgress:")
                               .method<&UIProgressView::setProgressAnimated>("setProgress:animated:")
                               .method<&UIProgressView::progressTintColor>("progressTintColor")
                               .method<&UIProgressView::setProgressTintColor>("setProgressTintColor:")
                               .method<&UIProgressView::trackTintColor>("trackTintColor")
                               .method<&UIProgressView::setTrackTintColor>("setTrackTintColor:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(UIProgressView)

std::shared_ptr<UIProgressView> UIProgressView::make(CGRect frame) {
  return makeView<UIProgressView>(staticClass(), frame);
}

std::shared_ptr<UIProgressView> UIProgressView::withStyle(NSInteger style) {
  // Null comes back if the initialiser answers nil or an object of another type.
  return std::dynamic_pointer_cast<UIProgressView>(
      send<id>(send<id>(staticClass(), "alloc"_sel), "initWithProgressViewStyle:"_sel, style));
}

id UIProgressView::initWithProgressViewStyle(NSInteger style) {
  // Sent as a message so that a subclass's initWithFrame: runs. The bar starts with no width, so
  // it needs a frame from elsewhere to cover any area.
  id self = send<id>(this, "initWithFrame:"_sel, CGRectMake(0, 0, 0, 2));
  style_ = style;
  return self;
}

void UIProgressView::setProgress(float progress) { setProgressAnimated(progress, false); }

void UIProgressView::setProgressAnimated(float progress, bool animated) {
  // NaN is tested first because its comparisons are all false and std::clamp would pass it
  // through. So 1.5 becomes 1, -0.2 becomes 0 and NaN becomes 0.
  progress_ = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
  // The value is already final when the change is noted; a plain set is noted too, with duration
  // 0.
  noteAnimatedChange("progress", animated ? kAnimationDuration : 0);
}

void UIProgressView::describeProperties(ViewProperties& out) const {
  UIView::describeProperties(out);
  if (style_ != UIProgressViewStyleDefault) out.add("style", std::to_string(style_));
  out.add("progress", ViewProperties::number(progress_));
  if (progressTint_) out.add("progressTint", ViewProperties::color(progressTint_.get()));
  if (trackTint_) out.add("trackTint", ViewProperties::color(trackTint_.get()));
}
