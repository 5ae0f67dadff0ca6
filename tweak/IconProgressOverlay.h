// What the tweak adds to each progress view the home screen lays over a downloading icon: an
// optional extra indicator (a thin bar, a ring or a striped bar), an info label, and a timer that
// refreshes both once a second from the icon's current download.
//
// The progress view owns the indicator and the label as its subviews; the run loop owns the
// timer, whose work holds this overlay (and so the indicator and the label) but refers to the
// progress view weakly: the overlay never keeps a progress view alive, and the timer stops for
// good at its first tick after the view has gone. Main thread only.
#pragma once

#include "components/BlockTimer.h"
#include "uikit/UILabel.h"
#include "uikit/UIView.h"

#include <memory>

class IconProgressOverlay : public std::enable_shared_from_this<IconProgressOverlay> {
 public:
  enum class IndicatorKind { None, Bar, Ring, StripedBar };

  // Builds the overlay on a progress view that the host has just initialised, reading the
  // settings that shape it now, and queues the start of its timer for a later turn of the main
  // queue. A view that is not a view of the platform gets nothing (null).
  static std::shared_ptr<IconProgressOverlay> attach(const id& progressView);

  IndicatorKind indicatorKind() const { return kind_; }
  const UIViewRef& indicatorView() const { return indicator_; }
  const UILabelRef& overlayLabel() const { return label_; }
  // Null until the queued start has run, and again once the timer has stopped.
  BlockTimerRef overlayTimer() const;

  // One refresh, as the timer runs it each second: the indicator's progress, the success state
  // at 100 percent, and the label's text in the style chosen now.
  void tick();

  IconProgressOverlay(const IconProgressOverlay&) = delete;
  IconProgressOverlay& operator=(const IconProgressOverlay&) = delete;

 private:
  IconProgressOverlay() = default;
  void buildIndicator(const UIViewRef& view, bool tablet);
  void buildLabel(const UIViewRef& view, bool tablet);
  void startTimer();

  std::weak_ptr<UIView> progressView_;
  IndicatorKind kind_ = IndicatorKind::None;
  UIViewRef indicator_;
  UILabelRef label_;
  std::weak_ptr<BlockTimer> timer_;
};
