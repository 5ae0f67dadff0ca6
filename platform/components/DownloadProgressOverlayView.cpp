/*
 * Turns two progress models into the overlay's geometry: the download progress, set without
 * animation, and the openness, which moves between 0 and 1. The start messages go through
 * animateOpenness, which begins a move and asks for display; drawRect then samples the state,
 * radii and pie into one Drawing. The phase is not stored but derived from the openness, so it
 * cannot drift from the radii.
 */
#include "components/DownloadProgressOverlayView.h"

#include "uikit/ViewDescription.h"

#include <algorithm>
#include <cmath>

namespace {

DownloadProgressOverlayView* overlay(Object* self) { return static_cast<DownloadProgressOverlayView*>(self); }
NSInteger msgState(Object* self, SEL) { return overlay(self)->state(); }

const char* stateName(DownloadProgressOverlayState state) {
  switch (state) {
    case DownloadProgressOverlayStateClosed: return "closed";
    case DownloadProgressOverlayStateOpening: return "opening";
    case DownloadProgressOverlayStateOpen: return "open";
    case DownloadProgressOverlayStateClosing: return "closing";
  }
  // An enum variable can hold a number outside its named values, so an answer is still needed
  // here.
  return "?";
}

}  // namespace

// An overlay only shows; taps go to the icon beneath it.
DownloadProgressOverlayView::DownloadProgressOverlayView(Class cls) : UIView(cls) { setUserInteractionDefault(false); }

Class DownloadProgressOverlayView::staticClass() {
  static const Class cls =
      ClassBuilder<DownloadProgressOverlayView>("DownloadProgressOverlayView", UIView::staticClass())
          .method<&DownloadProgressOverlayView::startOpeningAnimation>("startOpeningAnimation")
          .method<&DownloadProgressOverlayView::startClosingAnimation>("startClosingAnimation")
          .method<&DownloadProgressOverlayView::stateChangeAnimationDuration>("stateChangeAnimationDuration")
          .imp("state", &msgState)
          .method<&DownloadProgressOverlayView::progress>("progress")
          .method<&DownloadProgressOverlayView::setProgress>("setProgress:")
          .method<&DownloadProgressOverlayView::drawRect>("drawRect:")
          .method<&DownloadProgressOverlayView::layoutSubviews>("layoutSubviews")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(DownloadProgressOverlayView)

std::shared_ptr<DownloadProgressOverlayView> DownloadProgressOverlayView::make(CGRect frame) {
  return makeView<DownloadProgressOverlayView>(staticClass(), frame);
}

void DownloadProgressOverlayView::setProgress(float progress) {
  progress_.setValue(progress, false);
  setNeedsDisplay();
}

float DownloadProgressOverlayView::openness() const { return openness_.presentation(); }

DownloadProgressOverlayState DownloadProgressOverlayView::state() const {
  // value() is the target, not the position: it is 1 from the first moment of opening and 0 from
  // the first moment of closing.
  const bool opening = openness_.value() > 0;
  if (!openness_.isMoving()) return opening ? DownloadProgressOverlayStateOpen : DownloadProgressOverlayStateClosed;
  return opening ? DownloadProgressOverlayStateOpening : DownloadProgressOverlayStateClosing;
}

void DownloadProgressOverlayView::animateOpenness(float target) {
  // Compares targets, so a repeated start message does not restart a running move. Exact equality
  // works because the callers pass only 0 or 1.
  if (target == openness_.value()) return;
  // A move turned back halfway starts from 0.5 but still takes the full duration, so it runs at
  // half the speed.
  noteAnimatedChange("state", openness_.moveTo(target, kStateChangeAnimationDuration));
  setNeedsDisplay();
  // The pass after the animation shows where it ended; an overlay gone by then needs none.
  std::weak_ptr<UIView> weakSelf = self();
  // The animations argument is empty: the call is made for its completion block alone.
  UIView::animateWithDuration(kStateChangeAnimationDuration, {}, [weakSelf](bool) {
    if (auto view = weakSelf.lock()) view->setNeedsDisplay();
  });
}

CGFloat DownloadProgressOverlayView::shorterSide() const {
  const CGSize s = bounds().size;
  return std::min(s.width, s.height);
}

// Runs from the corner distance down to the ring. With bounds of 60 by 80 the corner is 50 away
// and the ring rests at 60 * 0.3 = 18, so half open gives 50 + 0.5 * (18 - 50) = 34.
CGFloat DownloadProgressOverlayView::gapRadius() const {
  const CGSize s = bounds().size;
  const CGFloat toCorner = std::hypot(s.width, s.height) / 2;
  const CGFloat atRest = shorterSide() * kRingRadiusFraction;
  return toCorner + openness() * (atRest - toCorner);
}

// For the same 60 by 80 bounds the radius at rest is 60 * 0.25 = 15, and 7.5 when half open.
CGFloat DownloadProgressOverlayView::pieRadius() const {
  const CGFloat atRest = shorterSide() * (kRingRadiusFraction - kRingWidthFraction);
  return openness() * atRest;
}

void DownloadProgressOverlayView::drawRect(CGRect) {
  ++passes_;
  const CGSize s = bounds().size;
  Drawing d{};
  d.state = state();
  d.gapRadius = gapRadius();
  d.pieRadius = pieRadius();
  d.pieFraction = pieFraction();
  // The comparison is strict because a closed overlay's gap radius equals the corner distance, and
  // nothing may count as dimmed then. Empty bounds compare 0 with 0 and also give false.
  d.dimsOutsideRing = d.gapRadius < std::hypot(s.width, s.height) / 2;
  d.drawsPie = d.pieRadius > 0 && d.pieFraction > 0;
  drawn_ = d;
}

void DownloadProgressOverlayView::describeProperties(ViewProperties& out) const {
  UIView::describeProperties(out);
  out.add("state", stateName(state()));
  out.add("progress", ViewProperties::number(progress()));
  out.add("pie", ViewProperties::number(pieFraction()));
}
