// The preview row: the product icon with an "Animate" button. A tap plays a four-second
// imitation of a download on the icon, with what the settings hold at that moment: the system's
// dimmed ring and pie (the platform's download overlay) when the system style is kept, the
// percentage label and the thin bar, in their chosen colours.
//
// A run: the overlay opens (0.25 s), then a repeating 0.02 s timer adds 0.005 to the progress at
// every tick (about 200 ticks), then the overlay closes (0.25 s) and the row returns to rest. The
// button stays disabled from the tap to the end of the closing; a tap or an animate: message
// during a run is ignored. The bar and the percentage stand for every indicator and label style:
// the row shows the colours and which parts show, not the kinds.
//
// Settings are read as single keys with the bundle's own fallbacks: a missing switch is off and a
// missing colour index is 0, which shows red here.
//
// Ownership: the timer's block and the delayed steps hold the cell until its run has ended, so a
// row dropped by its list during a run finishes the run and is then freed; nothing runs on the
// cell after its rest.
//
// Messages: "initWithSpecifier:", "preferredHeightForWidth:" (120), "animate:" (the button),
// "updateProgress" (one tick). Main thread only.
#pragma once

#include "FixedCell.h"

#include "components/DownloadProgressOverlayView.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UIProgressView.h"

#include <memory>

class ZentakPreviewCell : public FixedCell {
 public:
  static constexpr CGFloat kHeight = 120;
  static constexpr NSTimeInterval kTickInterval = 0.02;
  static constexpr double kStep = 0.005;

  enum class Phase { Rest, Opening, Ticking, Closing };

  explicit ZentakPreviewCell(Class cls);
  static Class staticClass();

  void animate(id sender);
  void updateProgress();

  // The views, for the tests and the host's dumps. The overlay is the current or last run's
  // (nil before the first run); the timer the current or last run's.
  const DownloadProgressOverlayViewRef& progressOverlay() const { return progressOverlay_; }
  const UIImageViewRef& icon() const { return icon_; }
  const NSTimerRef& timer() const { return timer_; }
  const UIButtonRef& animateButton() const { return animateButton_; }
  const UILabelRef& progressLabel() const { return progressLabel_; }
  const UIProgressViewRef& progressView() const { return progressView_; }
  Phase phase() const { return phase_; }

 private:
  void buildViews() override;
  void startTicking();
  void endRun();
  void returnToRest();
  // Runs `step` on the main queue once the overlay's open or close animation is over; the block
  // holds the cell.
  void afterOverlayAnimation(void (ZentakPreviewCell::*step)());

  DownloadProgressOverlayViewRef progressOverlay_;
  UIImageViewRef icon_;
  NSTimerRef timer_;
  UIButtonRef animateButton_;
  UILabelRef progressLabel_;
  UIProgressViewRef progressView_;
  Phase phase_ = Phase::Rest;
};
using ZentakPreviewCellRef = std::shared_ptr<ZentakPreviewCell>;
