#include "ZentakPreviewCell.h"

#include "BundleUI.h"
#include "SettingsAccess.h"

#include "common/MoreColors.h"
#include "common/Prefs.h"
#include "uikit/CALayer.h"

#include <cstdio>
#include <string>

namespace {

constexpr CGFloat kIconSide = 80;
constexpr CGFloat kIconCornerRadius = 15;
// Inside the icon, near its lower edge, on phones and tablets alike: the icon clips what lies
// outside its square.
constexpr CGRect kBarFrame = CGRectMake(10, 75, 58, 20);
constexpr const char* kAnimateTitle = "Animate";

// The phone's frame, moved right by half the cell's width on a tablet.
CGRect placed(CGRect phoneFrame, bool tablet, CGFloat cellWidth) {
  if (tablet) phoneFrame.origin.x += cellWidth / 2;
  return phoneFrame;
}

std::string percentText(float progress) {
  char text[32];
  std::snprintf(text, sizeof text, "  %.f%%", static_cast<double>(progress * 100.0f));
  return text;
}

}  // namespace

ZentakPreviewCell::ZentakPreviewCell(Class cls) : FixedCell(cls, kHeight) {}

Class ZentakPreviewCell::staticClass() {
  using Self = ZentakPreviewCell;
  static const Class cls = FixedCell::classBuilder<Self>("ZentakPreviewCell")
                               .method<&Self::animate>("animate:")
                               .method<&Self::updateProgress>("updateProgress")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(ZentakPreviewCell)

void ZentakPreviewCell::buildViews() {
  const bool tablet = isTablet();
  const CGFloat width = bounds().size.width;

  icon_ = UIImageView::make(placed(CGRectMake(120, 0, kIconSide, kIconSide), tablet, width));
  icon_->setImage(bundleImage("icon.png"));
  icon_->layer()->setCornerRadius(kIconCornerRadius);
  icon_->layer()->setMasksToBounds(true);

  animateButton_ = UIButton::buttonWithType(UIButtonTypeSystem);
  animateButton_->setFrame(placed(CGRectMake(100, 80, 120, 40), tablet, width));
  animateButton_->setTintColor(UIColor::blueColor());
  animateButton_->setTitle(std::string(kAnimateTitle), UIControlStateNormal);
  animateButton_->setTitle(std::string(kAnimateTitle), UIControlStateHighlighted);
  animateButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  animateButton_->setSelected(true);
  animateButton_->addTarget(shared_from_this(), "animate:"_sel, UIControlEventTouchUpInside);

  progressLabel_ = UILabel::make(icon_->bounds());
  progressLabel_->setTextColor(UIColor::whiteColor());
  progressLabel_->setTextAlignment(NSTextAlignmentCenter);

  progressView_ = UIProgressView::make(kBarFrame);
  progressView_->setHidden(true);

  addSubview(icon_);
  addSubview(animateButton_);
  icon_->addSubview(progressLabel_);
  icon_->addSubview(progressView_);
  setBackgroundColor(UIColor::clearColor());
}

void ZentakPreviewCell::animate(id) {
  // The button is disabled for the whole run; a message sent all the same must not start a
  // second timer, which would outlive the run and keep the cell for good.
  if (phase_ != Phase::Rest) return;
  phase_ = Phase::Opening;

  // The last run's overlay has rested hidden; it gives way to the new one.
  if (progressOverlay_) progressOverlay_->removeFromSuperview();
  progressOverlay_ = DownloadProgressOverlayView::make(icon_->bounds());

  const NSDictionaryRef prefs = readPreferenceFile();
  const bool systemStyle = boolPref(prefs, "isDefaultStyleProgress", false);
  if (systemStyle) icon_->addSubview(progressOverlay_);
  progressOverlay_->startOpeningAnimation();

  const UIColorRef red = UIColor::redColor();
  progressView_->setProgressTintColor(colorInt(intPref(prefs, "progressTintColor", 0), red));
  progressLabel_->setTextColor(colorInt(intPref(prefs, "percentOnIconTintColor", 0), red));

  progressOverlay_->setHidden(!systemStyle);
  progressLabel_->setHidden(!boolPref(prefs, "isPercentOnIcon", false));
  progressView_->setHidden(!boolPref(prefs, "isSixStyleProgress", false));
  animateButton_->setEnabled(false);

  afterOverlayAnimation(&ZentakPreviewCell::startTicking);
}

void ZentakPreviewCell::afterOverlayAnimation(void (ZentakPreviewCell::*step)()) {
  const auto self = std::static_pointer_cast<ZentakPreviewCell>(shared_from_this());
  const auto delay = static_cast<std::int64_t>(progressOverlay_->stateChangeAnimationDuration() * NSEC_PER_SEC);
  dispatch_after(dispatch_time(DISPATCH_TIME_NOW, delay), dispatch_get_main_queue(), [self, step] { (*self.*step)(); });
}

void ZentakPreviewCell::startTicking() {
  phase_ = Phase::Ticking;
  // The block holds the cell until the run's end invalidates the timer and so releases it.
  const id self = shared_from_this();
  timer_ = NSTimer::scheduledTimerWithTimeInterval(kTickInterval, true,
                                                   [self](NSTimer&) { send(self, "updateProgress"_sel); });
}

void ZentakPreviewCell::updateProgress() {
  if (phase_ != Phase::Ticking || !progressOverlay_) return;
  const float progress = static_cast<float>(static_cast<double>(progressOverlay_->progress()) + kStep);
  if (progress >= 1.0f) {
    endRun();
    return;
  }
  progressOverlay_->setProgress(progress);
  progressLabel_->setText(percentText(progress));
  // The system's own ring shows through a clear label; without it the number gets a dark patch.
  if (!readBoolPreference("isDefaultStyleProgress"))
    progressLabel_->setBackgroundColor(UIColor::colorWithWhite(0.1f, 0.6f));
  progressView_->setProgressAnimated(progress, false);
}

void ZentakPreviewCell::endRun() {
  // Invalidating releases the timer's block, which may hold the last reference to this cell.
  const id keep = shared_from_this();
  phase_ = Phase::Closing;
  if (timer_) timer_->invalidate();
  progressOverlay_->startClosingAnimation();
  afterOverlayAnimation(&ZentakPreviewCell::returnToRest);
}

void ZentakPreviewCell::returnToRest() {
  progressOverlay_->setProgress(0);
  progressOverlay_->setHidden(true);
  animateButton_->setEnabled(true);
  progressLabel_->setBackgroundColor(UIColor::clearColor());
  progressLabel_->setText(std::string());
  progressView_->setProgress(0);
  progressView_->setHidden(true);
  phase_ = Phase::Rest;
}
