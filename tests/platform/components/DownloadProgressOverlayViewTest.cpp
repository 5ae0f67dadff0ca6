/*
 * Follows a download overlay through closed, opening, open and closing on a virtual clock,
 * checking both the values it computes for the moment and what its last drawing pass used.
 * Progress sets how much of the pie is left, while openness from 0 to 1 sets the radii of ring and
 * pie. The drawn values lag behind the computed ones until the main loop has run, so tests call
 * run, even with 0 seconds, before they read a drawing.
 */
#include "components/DownloadProgressOverlayView.h"

#include "uikit/UIWindow.h"
#include "uikit/ViewDescription.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr NSTimeInterval kDuration = DownloadProgressOverlayView::kStateChangeAnimationDuration;
// An 80-point icon: the ring at rest from 20 to 24 points, a corner at 40 * sqrt(2).
constexpr CGFloat kRingOuter = 24;
constexpr CGFloat kRingInner = 20;
// About 56.57 points. A gap of this radius around the centre reaches the corners of the icon, so
// nothing outside it is left to dim.
const CGFloat kToCorner = std::hypot(40.0f, 40.0f);

// An overlay over an icon in a visible window, so the platform's display pass draws it.
class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = UIWindow::make();
    window_->makeKeyAndVisible();
    overlay_ = DownloadProgressOverlayView::make(CGRectMake(0, 0, 80, 80));
    window_->addSubview(overlay_);
  }
  void run(NSTimeInterval seconds) { NSRunLoop::mainRunLoop().runFor(seconds); }
  NSInteger stateMessage() const { return send<NSInteger>(overlay_, "state"_sel); }
  // Needs a finished drawing pass, since it dereferences the last drawing without a check.
  const DownloadProgressOverlayView::Drawing& drawn() const { return *overlay_->lastDrawing(); }

  // Declared first and initialised with the fixture, so the virtual clock is in place before SetUp
  // makes the window and the overlay.
  std::shared_ptr<VirtualClock> clock_ = useVirtualClock(100);
  std::shared_ptr<UIWindow> window_;
  DownloadProgressOverlayViewRef overlay_;
};

TEST_F(OverlayTest, ANewOverlayIsClosedAtNoProgressAndDimsNothing) {
  EXPECT_EQ(send<double>(overlay_, "stateChangeAnimationDuration"_sel), 0.25);
  EXPECT_EQ(stateMessage(), DownloadProgressOverlayStateClosed);
  EXPECT_EQ(send<float>(overlay_, "progress"_sel), 0.0f);
  EXPECT_FALSE(overlay_->isUserInteractionEnabled());
  // Lets the queued display pass draw without moving the clock.
  run(0);
  ASSERT_TRUE(overlay_->lastDrawing());
  EXPECT_FALSE(drawn().dimsOutsideRing);
  EXPECT_FALSE(drawn().drawsPie);
  // Closing what never opened changes nothing.
  send(overlay_, "startClosingAnimation"_sel);
  EXPECT_EQ(overlay_->state(), DownloadProgressOverlayStateClosed);
  // No state animation was started, so the closing call was ignored and did not play a closing
  // from nothing.
  EXPECT_EQ(overlay_->animationDuration("state"), std::nullopt);
}

TEST_F(OverlayTest, OpeningMovesTheRingInFromTheCornersOverAQuarterSecond) {
  run(0);
  // Counted after the first pass, so that a higher count later proves a redraw caused by the
  // animation.
  const int passesBefore = overlay_->drawPasses();
  send(overlay_, "startOpeningAnimation"_sel);
  EXPECT_EQ(stateMessage(), DownloadProgressOverlayStateOpening);
  EXPECT_EQ(overlay_->animationDuration("state"), kDuration);
  EXPECT_FLOAT_EQ(overlay_->gapRadius(), kToCorner);

  run(kDuration / 2);
  EXPECT_EQ(overlay_->state(), DownloadProgressOverlayStateOpening);
  // Halfway, the gap is midway between corner and rest, (56.57 + 24) / 2 or about 40.28. The pie
  // grows from 0 at the same time and has reached 10 of its 20 points.
  EXPECT_NEAR(overlay_->gapRadius(), (kToCorner + kRingOuter) / 2, 1e-3);
  EXPECT_NEAR(overlay_->pieRadius(), kRingInner / 2, 1e-3);
  send(overlay_, "startOpeningAnimation"_sel);  // opening again does not start over
  // Had the second call restarted the animation, openness would have fallen back to 0 here.
  EXPECT_NEAR(overlay_->openness(), 0.5f, 1e-4);

  run(kDuration / 2);
  EXPECT_EQ(stateMessage(), DownloadProgressOverlayStateOpen);
  // The pass after the animation drew the ring at rest, the whole pie dimmed.
  EXPECT_GT(overlay_->drawPasses(), passesBefore);
  EXPECT_EQ(drawn().state, DownloadProgressOverlayStateOpen);
  EXPECT_FLOAT_EQ(drawn().gapRadius, kRingOuter);
  EXPECT_FLOAT_EQ(drawn().pieRadius, kRingInner);
  EXPECT_TRUE(drawn().dimsOutsideRing);
  EXPECT_TRUE(drawn().drawsPie);
  EXPECT_EQ(drawn().pieFraction, 1.0f);
}

TEST_F(OverlayTest, ThePieShrinksAsProgressGrowsAndClosingUncoversEverything) {
  overlay_->startOpeningAnimation();
  run(kDuration);
  send(overlay_, "setProgress:"_sel, 0.25f);
  run(0);
  // The pie is what remains: 1 - 0.25 = 0.75.
  EXPECT_EQ(drawn().pieFraction, 0.75f);
  send(overlay_, "setProgress:"_sel, 1.0f);
  run(0);
  // At full progress the remaining fraction is 0, so the pie is left out, while the area around
  // the ring stays dimmed until the overlay closes.
  EXPECT_FALSE(drawn().drawsPie);  // nothing left to do
  EXPECT_TRUE(drawn().dimsOutsideRing);

  send(overlay_, "startClosingAnimation"_sel);
  EXPECT_EQ(stateMessage(), DownloadProgressOverlayStateClosing);
  run(kDuration / 2);
  EXPECT_EQ(overlay_->state(), DownloadProgressOverlayStateClosing);
  run(kDuration / 2);
  EXPECT_EQ(overlay_->state(), DownloadProgressOverlayStateClosed);
  EXPECT_EQ(drawn().state, DownloadProgressOverlayStateClosed);
  EXPECT_FALSE(drawn().dimsOutsideRing);
  EXPECT_FLOAT_EQ(drawn().pieRadius, 0);
  EXPECT_EQ(overlay_->progress(), 1.0f);  // the run's progress stays until the owner resets it
}

TEST_F(OverlayTest, ATurnMidwayGoesBackFromWhereTheAnimationIs) {
  overlay_->startOpeningAnimation();
  clock_->advanceTo(100 + 0.1);
  overlay_->startClosingAnimation();
  EXPECT_EQ(overlay_->state(), DownloadProgressOverlayStateClosing);
  // After 0.1 of 0.25 s openness is 0.4, and closing starts from that value instead of from 1.
  EXPECT_NEAR(overlay_->openness(), 0.4f, 1e-4);  // no jump
  clock_->advanceTo(100 + 0.1 + kDuration / 2);
  // The way back takes a full duration whatever its starting point: half of it takes 0.4 down to
  // 0.2. Only the clock is advanced here, with no call to run, so the values follow from the time
  // at which they are read.
  EXPECT_NEAR(overlay_->openness(), 0.2f, 1e-4);
  clock_->advanceTo(100 + 0.1 + kDuration);
  EXPECT_EQ(overlay_->state(), DownloadProgressOverlayStateClosed);
  EXPECT_EQ(overlay_->openness(), 0.0f);
}

TEST_F(OverlayTest, ProgressIsKeptWithinZeroAndOne) {
  struct Case {
    const char* name;
    float set;
    float kept;
  };
  const Case cases[] = {
      {"inside", 0.5f, 0.5f},
      {"below zero", -0.5f, 0.0f},
      {"above one", 1.5f, 1.0f},
      {"not a number", std::numeric_limits<float>::quiet_NaN(), 0.0f},
  };
  // The cases share one overlay, so each value must also replace the one before. Not a number
  // counts as 0, which keeps it out of the pie fraction.
  for (const Case& c : cases) {
    send(overlay_, "setProgress:"_sel, c.set);
    EXPECT_EQ(overlay_->progress(), c.kept) << c.name;
    EXPECT_EQ(overlay_->pieFraction(), 1 - c.kept) << c.name;
  }
}

TEST_F(OverlayTest, TheDescriptionShowsStateProgressAndPie) {
  overlay_->setProgress(0.25f);
  // A visible overlay has no word for it in its description. Only a hidden one is marked, as the
  // second half of the test shows.
  EXPECT_EQ(describeView(*overlay_),
            "DownloadProgressOverlayView frame=(0,0,80,80) state=closed progress=0.25 pie=0.75");
  overlay_->startOpeningAnimation();
  send(overlay_, "setHidden:"_sel, true);
  const std::string line = describeView(*overlay_);
  EXPECT_NE(line.find(" hidden"), std::string::npos) << line;
  EXPECT_NE(line.find("state=opening progress=0.25 pie=0.75"), std::string::npos) << line;
}

TEST_F(OverlayTest, AnOverlayGoneBeforeItsAnimationEndsIsNotKeptAlive) {
  std::weak_ptr<DownloadProgressOverlayView> weak = overlay_;
  overlay_->startOpeningAnimation();
  overlay_->removeFromSuperview();
  // Once the window has let the view go, this is the last strong reference. Neither the running
  // animation nor its queued redraw may hold another.
  overlay_.reset();
  EXPECT_TRUE(weak.expired());
  run(kDuration);  // the queued redraw finds nothing to do
}

}  // namespace
