// The download overlay of an app icon: it dims its area except a ring-shaped gap, and inside the
// ring a dimmed pie shows the part not yet done, shrinking as the progress grows. Before a run it
// opens: the dimming closes in from beyond the corners to the ring while the pie grows out of the
// centre; after a run it closes the same way back, until nothing is dimmed.
//
// No pixels: the view is its properties. Its openness moves between 0 (closed: nothing dimmed)
// and 1 (open: the ring at rest) over kStateChangeAnimationDuration on the process's uptime, and with
// it the radii below. Every change asks for the platform's display pass, as does the end of each
// animation; drawRect: records what the pass drew (lastDrawing).
//
// Geometry, from the centre, s being the shorter side of the bounds:
//   gap radius   the ring's outer edge: beyond it the area is dimmed; s * kRingRadiusFraction when
//                open, the distance to a corner when closed (so nothing is dimmed then);
//   pie radius   the ring's inner edge and the pie's radius: s * kRingRadiusFraction minus the
//                ring width (s * kRingWidthFraction) when open, 0 when closed;
//   pie          the dimmed sector of the pie, 1 - progress of the full turn.
//
// Messages: "startOpeningAnimation", "startClosingAnimation",
// "stateChangeAnimationDuration" (NSTimeInterval, a double), "state" (a
// DownloadProgressOverlayState as NSInteger), "progress", "setProgress:" (float, kept within 0 to
// 1, NaN as 0; a new view is at 0), "drawRect:", "layoutSubviews"; hidden and shown as any view.
// Opening an open or opening overlay, or closing a closed or closing one, changes nothing; the
// other way round, the animation turns back from where it is. Main thread.
#pragma once

#include "components/AnimatedProgress.h"
#include "uikit/UIView.h"

#include <optional>

enum DownloadProgressOverlayState : NSInteger {
  DownloadProgressOverlayStateClosed = 0,
  DownloadProgressOverlayStateOpening = 1,
  DownloadProgressOverlayStateOpen = 2,
  DownloadProgressOverlayStateClosing = 3,
};

class DownloadProgressOverlayView : public UIView {
 public:
  static constexpr NSTimeInterval kStateChangeAnimationDuration = 0.25;
  static constexpr CGFloat kRingRadiusFraction = 0.3f;
  static constexpr CGFloat kRingWidthFraction = 0.05f;

  // What one display pass drew.
  struct Drawing {
    DownloadProgressOverlayState state;
    CGFloat gapRadius;
    CGFloat pieRadius;
    float pieFraction;
    bool dimsOutsideRing;  // false once the gap reaches the corners
    bool drawsPie;         // false while the pie has no radius or nothing is left to do
  };

  explicit DownloadProgressOverlayView(Class cls);
  static Class staticClass();
  static std::shared_ptr<DownloadProgressOverlayView> make(CGRect frame = CGRectZero);

  void startOpeningAnimation() { animateOpenness(1); }
  void startClosingAnimation() { animateOpenness(0); }
  NSTimeInterval stateChangeAnimationDuration() const { return kStateChangeAnimationDuration; }
  DownloadProgressOverlayState state() const;
  float progress() const { return progress_.value(); }
  void setProgress(float progress);
  float pieFraction() const { return 1 - progress(); }

  // Where the animation is now, on the process's uptime.
  float openness() const;
  CGFloat gapRadius() const;
  CGFloat pieRadius() const;

  void drawRect(CGRect rect);
  const std::optional<Drawing>& lastDrawing() const { return drawn_; }
  int drawPasses() const { return passes_; }
  void layoutSubviews() { setNeedsDisplay(); }  // a new size moves the ring: draw it again

  void describeProperties(ViewProperties& out) const override;

 private:
  void animateOpenness(float target);
  CGFloat shorterSide() const;

  AnimatedProgress progress_;
  AnimatedProgress openness_;  // 0 closed, 1 open; its value is where the last animation goes
  std::optional<Drawing> drawn_;
  int passes_ = 0;
};
using DownloadProgressOverlayViewRef = std::shared_ptr<DownloadProgressOverlayView>;
