// Every animation of the ready-made views runs on the uptime: the user setting
// the date back or ahead in the middle of one neither holds it nor ends it
// early.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/DownloadProgressOverlayView.h"
#include "components/RingProgressView.h"
#include "components/StripedProgressBar.h"
#include "uikit/UIView.h"

namespace {

constexpr NSTimeInterval kStart = 1000;

// Starts an animation and answers how long it lasts and how to tell that it has
// ended.
struct Animation {
  NSTimeInterval duration;
  std::function<bool()> ended;
};

struct Case {
  std::string name;
  std::function<Animation()> start;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"ring progress",
       [] {
         auto ring = RingProgressView::make(CGRectMake(0, 0, 70, 70));
         ring->setProgressAnimated(0.5f, true);
         return Animation{RingProgressView::kAnimationDuration,
                          [ring] { return ring->presentationProgress() == 0.5f; }};
       }},
      {"striped bar progress",
       [] {
         auto bar = StripedProgressBar::make(CGRectMake(0, 0, 40, 2));
         bar->setProgressAnimated(1.0f, true);
         return Animation{StripedProgressBar::kAnimationDuration,
                          [bar] { return bar->presentationProgress() == 1.0f; }};
       }},
      {"overlay opening",
       [] {
         auto overlay = DownloadProgressOverlayView::make(CGRectMake(0, 0, 80, 80));
         overlay->startOpeningAnimation();
         return Animation{DownloadProgressOverlayView::kStateChangeAnimationDuration, [overlay] {
                            return overlay->state() == DownloadProgressOverlayStateOpen && overlay->openness() == 1.0f;
                          }};
       }},
      {"view animation completion",
       [] {
         auto done = std::make_shared<bool>(false);
         UIView::animateWithDuration(0.4, {}, [done](bool) { *done = true; });
         return Animation{0.4, [done] { return *done; }};
       }},
  };
  return all;
}

// Runs the main loop to the uptime `uptime`, firing what falls due on the way.
void runTo(const VirtualClock& clock, NSTimeInterval uptime) {
  NSRunLoop::mainRunLoop().runFor(uptime - clock.uptime());
}

TEST(AnimationUptimeTest, ADateSetMidwayNeitherHoldsNorHurriesAnAnimation) {
  for (const NSTimeInterval shift : {-70.0, 70.0}) {
    for (const Case& c : cases()) {
      SCOPED_TRACE(c.name + ", date moved by " + std::to_string(shift) + " s");
      auto clock = useVirtualClock(kStart);
      const Animation animation = c.start();
      runTo(*clock, kStart + animation.duration / 2);
      clock->set(clock->now() + shift);
      NSRunLoop::mainRunLoop().runUntilIdle();
      EXPECT_FALSE(animation.ended());
      runTo(*clock, kStart + animation.duration - 0.01);
      EXPECT_FALSE(animation.ended());
      runTo(*clock, kStart + animation.duration);
      EXPECT_TRUE(animation.ended());
    }
  }
}

TEST(AnimationUptimeTest, StripesMoveOnTheUptimeWhateverTheDate) {
  auto clock = useVirtualClock(kStart);
  auto bar = StripedProgressBar::make(CGRectMake(0, 0, 40, 2));
  bar->setStripesAnimated(true);
  clock->set(kStart - 0.125);
  EXPECT_FLOAT_EQ(bar->stripeOffset(), 0);
  clock->advanceTo(kStart + 0.25);
  EXPECT_FLOAT_EQ(bar->stripeOffset(),
                  4);  // a quarter second at 16 points a second
}

}  // namespace
