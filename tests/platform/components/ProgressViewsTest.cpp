/*
 * Checks the ring and the striped bar, both of which keep a model value that changes at once and a
 * presentation value that moves with the clock. Success is an action on top of the progress, and
 * repeating it must leave the view and its recorded animation as they were. Time is virtual, so
 * each animation is read at chosen moments instead of being waited for.
 */
#include "components/ProgressCheckmarkView.h"
#include "components/RingProgressView.h"
#include "components/StripedProgressBar.h"

#include "uikit/ViewDescription.h"

#include <gtest/gtest.h>

namespace {

TEST(RingProgressViewTest, SuccessShowsTheCheckMarkInThePrimaryColourAndRepeatsChangeNothing) {
  useVirtualClock(0);
  auto ring = RingProgressView::make(CGRectMake(4, 4, 54, 54));
  auto blue = UIColor::colorWithRed(0.067f, 1, 1, 1);
  send(ring, "setPrimaryColor:"_sel, id(blue));
  send(ring, "setSecondaryColor:"_sel, id(blue));
  EXPECT_TRUE(ring->showsText());
  send(ring, "setShowsText:"_sel, false);
  EXPECT_TRUE(ring->percentLabel()->isHidden());
  EXPECT_TRUE(ring->checkmarkView()->isHidden());

  send(ring, "setProgress:animated:"_sel, 1.0f, true);
  // The action is an enum value, so it is cast to NSInteger to match the type that the message
  // takes.
  send(ring, "performAction:animated:"_sel, static_cast<NSInteger>(ProgressActionSuccess), true);
  EXPECT_EQ(ring->currentAction(), ProgressActionSuccess);
  EXPECT_FALSE(ring->checkmarkView()->isHidden());
  EXPECT_TRUE(ring->checkmarkView()->strokeColor()->isEqual(*blue));
  EXPECT_EQ(ring->animationDuration("action"), RingProgressView::kActionDuration);

  // The whole tree is compared as text, so a change in a subview would show as well.
  const std::string before = describeViewTree(ring);
  // The overlay repeats progress and success at every tick once a download is done.
  ring->setProgressAnimated(1.0f, true);
  ring->performAction(ProgressActionSuccess, false);
  EXPECT_EQ(describeViewTree(ring), before);
  // The repeat asked for no animation. Had it been carried out, the recorded duration would not
  // still be that of the first call.
  EXPECT_EQ(ring->animationDuration("action"), RingProgressView::kActionDuration);  // no new change
}

TEST(RingProgressViewTest, AnimatedProgressMovesOnTheClock) {
  auto clock = useVirtualClock(100);
  auto ring = RingProgressView::make(CGRectMake(0, 0, 70, 70));
  ring->setProgressAnimated(0.5f, true);
  EXPECT_EQ(ring->progress(), 0.5f);  // the model value at once
  EXPECT_EQ(ring->presentationProgress(), 0.0f);
  clock->advanceTo(100 + RingProgressView::kAnimationDuration / 2);
  // Halfway in time is halfway in value: 0.25 on the way from 0 to 0.5.
  EXPECT_NEAR(ring->presentationProgress(), 0.25f, 1e-4);
  clock->advanceTo(101);
  EXPECT_EQ(ring->presentationProgress(), 0.5f);
  EXPECT_EQ(ring->percentLabel()->textOrEmpty(), "50%");
  ring->setProgress(0.75f);
  EXPECT_EQ(ring->presentationProgress(), 0.75f);
  // Setting progress without animation shows the value at once and drops the record of the earlier
  // animation.
  EXPECT_EQ(ring->animationDuration("progress"), std::nullopt);
}

TEST(StripedProgressBarTest, SuccessTurnsTheFillGreenOnce) {
  useVirtualClock(0);
  auto bar = StripedProgressBar::make(CGRectMake(10, 55, 40, 2));
  auto orange = UIColor::orangeColor();
  bar->setPrimaryColor(orange);
  bar->setSecondaryColor(UIColor::redColor());
  send(bar, "setStripesAnimated:"_sel, true);
  send(bar, "setShowsStripes:"_sel, true);
  send(bar, "setProgress:animated:"_sel, 0.5f, true);
  // Half of the 40 points, at once: the frame has its final width although the change is animated.
  EXPECT_EQ(bar->fillView()->frame(), CGRectMake(0, 0, 20, 2));
  EXPECT_TRUE(bar->fillView()->backgroundColor()->isEqual(*orange));
  EXPECT_TRUE(bar->layer()->borderColor()->isEqual(*UIColor::redColor()));
  EXPECT_FALSE(bar->stripesView()->isHidden());

  bar->performAction(ProgressActionSuccess, true);
  auto green = UIColor::colorWithRed(63 / 255.0f, 226 / 255.0f, 80 / 255.0f, 1);
  EXPECT_TRUE(bar->fillColor()->isEqual(*green));
  EXPECT_TRUE(bar->fillView()->backgroundColor()->isEqual(*green));
  // Success overrides the colour that is shown, not the one that was set, so the fill colour and
  // the primary colour differ from here on.
  EXPECT_TRUE(bar->primaryColor()->isEqual(*orange));  // the setting itself stays
  const std::string before = describeViewTree(bar);
  send(bar, "performAction:animated:"_sel, static_cast<NSInteger>(ProgressActionSuccess), false);
  EXPECT_EQ(describeViewTree(bar), before);
  EXPECT_EQ(bar->animationDuration("action"), StripedProgressBar::kActionDuration);
}

TEST(StripedProgressBarTest, StripesMoveOnlyWhileAnimated) {
  auto clock = useVirtualClock(0);
  auto bar = StripedProgressBar::make(CGRectMake(0, 0, 40, 2));
  bar->setShowsStripes(true);
  clock->advanceTo(1);
  // Visible stripes alone do not move. A second has passed and the offset is still 0.
  EXPECT_EQ(bar->stripeOffset(), 0);
  bar->setStripesAnimated(true);
  clock->advanceTo(1.25);
  // The offset counts from the moment the stripes were switched on, not from time 0: 0.25 s at 16
  // points a second is 4.
  EXPECT_FLOAT_EQ(bar->stripeOffset(), 4);
  clock->advanceTo(1.5);
  EXPECT_FLOAT_EQ(bar->stripeOffset(), 0);  // one whole stripe later it repeats
  clock->advanceTo(1.625);
  bar->setStripesAnimated(false);  // stopped where it is
  clock->advanceTo(9);
  // Stopped after 0.625 s, which is 10 points. With a stripe repeating every 8 points, 2 remain,
  // and the later time adds nothing.
  EXPECT_FLOAT_EQ(bar->stripeOffset(), 2);
}

}  // namespace
