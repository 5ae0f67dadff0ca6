#include "IconProgressOverlay.h"

#include "DownloadFigures.h"
#include "Hooks.h"
#include "TweakSettings.h"
#include "common/MoreColors.h"
#include "components/ProgressAction.h"
#include "components/RingProgressView.h"
#include "components/StripedProgressBar.h"
#include "uikit/UIDevice.h"
#include "uikit/UIFont.h"
#include "uikit/UIProgressView.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

id (*previousProgressViewInitWithFrame)(Object*, SEL, CGRect) = nullptr;
void (*previousProgressViewUpdateFractionTransition)(Object*, SEL, bool) = nullptr;
void (*previousProgressViewDrawPause)(Object*, SEL, CGPoint) = nullptr;
void (*previousProgressViewDrawIncomingCircle)(Object*, SEL, CGPoint) = nullptr;
void (*previousProgressViewDrawOutgoingCircle)(Object*, SEL, CGPoint) = nullptr;
void (*previousProgressViewDrawPie)(Object*, SEL, CGPoint) = nullptr;

namespace {

constexpr NSTimeInterval kRefreshInterval = 1.0;
constexpr CGFloat kLabelFontSize = 11.5f;
constexpr NSInteger kLabelLines = 4;
constexpr NSInteger kSuccessAction = ProgressActionSuccess;

bool isTablet() { return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiomPad; }

// The bars hang below the icon, from the progress view's bounds as the host left them.
CGRect barFrame(CGRect bounds, bool tablet) {
  return tablet ? CGRectMake(CGRectGetMinX(bounds) + 15, CGRectGetMaxY(bounds) + 72, 50, 2)
                : CGRectMake(CGRectGetMinX(bounds) + 10, CGRectGetMaxY(bounds) + 55, 40, 2);
}
CGRect ringFrame(bool tablet) { return tablet ? CGRectMake(4, 4, 70, 70) : CGRectMake(4, 4, 54, 54); }
CGRect labelFrame(bool tablet) { return tablet ? CGRectMake(0, 0, 78, 78) : CGRectMake(0, 0, 62, 62); }

// Each call is a lookup of its own: for the random colour, two calls give two colours.
UIColorRef indicatorColor() { return colorInt(settings().progressTintColor.load(), MoreColors::lightBlueColor()); }

// The host's own drawing state, cleared so that nothing of its circles or pause mark lingers.
// Each variable is found by name on the view's class; one that is missing, or is not of the type
// the home screen gives it, is left alone.
template <class T>
void clearHostVariable(Object* view, const char* name) {
  const Ivar ivar = class_getInstanceVariable(object_getClass(view), name);
  if (ivar == nullptr || std::strcmp(ivar_getTypeEncoding(ivar), zk::rt::encodingOf<T>()) != 0) return;
  object_setIvarValue<T>(view, ivar, T{});
}

template <class... Values>
std::string formatted(const char* format, Values... values) {
  char text[96];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

id currentDownloadOf(const UIViewRef& view) { return send<id>(view, "currentDownload"_sel); }

}  // namespace

std::shared_ptr<IconProgressOverlay> IconProgressOverlay::attach(const id& progressView) {
  const auto view = std::dynamic_pointer_cast<UIView>(progressView);
  if (!view) return nullptr;
  std::shared_ptr<IconProgressOverlay> overlay(new IconProgressOverlay);
  overlay->progressView_ = view;
  const bool tablet = isTablet();
  TweakSettings& s = settings();

  if (s.isSixStyleProgress.load()) overlay->buildIndicator(view, tablet);
  overlay->buildLabel(view, tablet);
  if (!s.isDefaultStyleProgress.load()) {
    clearHostVariable<float>(view.get(), "_pauseRadiusFraction");
    clearHostVariable<float>(view.get(), "_circleRadiusFraction");
    clearHostVariable<BOOL>(view.get(), "_displayingPaused");
    clearHostVariable<BOOL>(view.get(), "_modelPaused");
  }
  // The timer starts from the main queue, once the host has finished setting the view up.
  dispatch_async(dispatch_get_main_queue(), [overlay] { overlay->startTimer(); });
  return overlay;
}

void IconProgressOverlay::buildIndicator(const UIViewRef& view, bool tablet) {
  switch (settings().progressBarStyle.load()) {
    case 0: {
      auto bar = UIProgressView::withStyle(UIProgressViewStyleDefault);
      if (!bar) return;
      bar->setFrame(barFrame(send<CGRect>(view, "bounds"_sel), tablet));
      bar->setClipsToBounds(true);
      bar->setProgressTintColor(indicatorColor());
      bar->setHidden(false);
      kind_ = IndicatorKind::Bar;
      indicator_ = bar;
      break;
    }
    case 1: {
      auto ring = RingProgressView::make(ringFrame(tablet));
      if (!ring) return;
      ring->setHidden(false);
      ring->setPrimaryColor(indicatorColor());
      ring->setSecondaryColor(indicatorColor());
      ring->setShowsText(false);
      kind_ = IndicatorKind::Ring;
      indicator_ = ring;
      break;
    }
    case 2: {
      auto striped = StripedProgressBar::make(barFrame(send<CGRect>(view, "bounds"_sel), tablet));
      if (!striped) return;
      striped->setHidden(false);
      striped->setPrimaryColor(indicatorColor());
      striped->setSecondaryColor(indicatorColor());
      striped->setStripesAnimated(true);
      striped->setShowsStripes(true);
      kind_ = IndicatorKind::StripedBar;
      indicator_ = striped;
      break;
    }
    default:
      return;  // a style this version does not know: no indicator
  }
  send(view, "addSubview:"_sel, indicator_);
}

void IconProgressOverlay::buildLabel(const UIViewRef& view, bool tablet) {
  const bool shown = settings().isPercentOnIcon.load();
  label_ = UILabel::make(labelFrame(tablet));
  if (!label_) return;
  label_->setTextColor(colorInt(settings().percentOnIconTintColor.load(), UIColor::whiteColor()));
  label_->setTextAlignment(NSTextAlignmentCenter);
  label_->setHidden(!shown);
  label_->setFont(UIFont::systemFontOfSize(kLabelFontSize));
  label_->setNumberOfLines(kLabelLines);
  if (shown) send(view, "addSubview:"_sel, label_);
}

BlockTimerRef IconProgressOverlay::overlayTimer() const { return timer_.lock(); }

void IconProgressOverlay::startTimer() {
  // The block holds this overlay, the timer only the view's weak reference: once the view has
  // gone, the next tick stops the timer and releases the block, and with it the overlay.
  auto self = shared_from_this();
  std::weak_ptr<Object> owner = progressView_;
  timer_ = BlockTimer::scheduledTimerWithTimeInterval(kRefreshInterval, true, owner,
                                                      [self](BlockTimer&) { self->tick(); });
}

void IconProgressOverlay::tick() {
  const UIViewRef view = progressView_.lock();
  if (!view) return;
  // Every input is read from a fresh lookup, as the download may have changed in between.
  const DownloadFigures figures =
      estimateTimeLeft(downloadFractionDone(currentDownloadOf(view)), downloadBytesDone(currentDownloadOf(view)),
                       downloadBytesTotal(currentDownloadOf(view)), downloadStartDate(currentDownloadOf(view)),
                       Clock::current().now());

  // Sent as messages, so the indicator's own class decides what each step does.
  const auto progress = static_cast<float>(downloadFractionDone(currentDownloadOf(view)));
  switch (kind_) {
    case IndicatorKind::Bar:
      send(indicator_, "setProgress:animated:"_sel, progress, false);
      break;
    case IndicatorKind::Ring:
    case IndicatorKind::StripedBar:
      send(indicator_, "setProgress:animated:"_sel, progress, true);
      // Again at every tick while the download stays complete; the indicator ignores a repeat.
      if (figures.percent == 100) send(indicator_, "performAction:animated:"_sel, kSuccessAction, true);
      break;
    case IndicatorKind::None:
      break;
  }

  if (!label_) return;
  std::optional<std::string> text;
  switch (settings().percentOnIconStyle.load()) {
    case 0:
      text = formatted("%d%%", figures.percent);
      break;
    case 1:
      text = stringWithBytes(downloadBytesDone(currentDownloadOf(view))) + "/" +
             stringWithBytes(downloadBytesTotal(currentDownloadOf(view)));
      break;
    case 2:
      text = formatted("%02d:%02d:%02d", figures.hours, figures.minutes, figures.seconds);
      break;
    default:
      return;  // a style this version does not know: the label keeps its text
  }
  label_->setText(text);
}

// --- The replacements on SBIconProgressView --------------------------------------------------------

id progressViewInitWithFrame(Object* self, SEL sel, CGRect frame) {
  id initialised = callSlot(previousProgressViewInitWithFrame, self, sel, frame);
  if (!initialised) return nullptr;
  IconProgressOverlay::attach(retain(self));
  return initialised;
}

void progressViewUpdateFractionTransition(Object* self, SEL sel, bool animated) {
  callSlot(previousProgressViewUpdateFractionTransition, self, sel, animated);
}

// The home screen's own look is drawn only while the user keeps the system style, read at every
// call, so a change shows at the next drawing of every progress view.
void progressViewDrawPause(Object* self, SEL sel, CGPoint center) {
  if (settings().isDefaultStyleProgress.load()) callSlot(previousProgressViewDrawPause, self, sel, center);
}
void progressViewDrawIncomingCircle(Object* self, SEL sel, CGPoint center) {
  if (settings().isDefaultStyleProgress.load()) callSlot(previousProgressViewDrawIncomingCircle, self, sel, center);
}
void progressViewDrawOutgoingCircle(Object* self, SEL sel, CGPoint center) {
  if (settings().isDefaultStyleProgress.load()) callSlot(previousProgressViewDrawOutgoingCircle, self, sel, center);
}
void progressViewDrawPie(Object* self, SEL sel, CGPoint center) {
  if (settings().isDefaultStyleProgress.load()) callSlot(previousProgressViewDrawPie, self, sel, center);
}
