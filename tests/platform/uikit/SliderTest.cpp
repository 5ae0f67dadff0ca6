/*
 * Exercises how a slider keeps its value: clamping to the bounds, bounds that push each other, and
 * which changes reach listeners. Values are set both by selector and by direct C++ calls, while
 * simulated drags stand in for the user. A recorder attached with listenTo collects the events, so
 * a test can tell silent changes from sent ones. The last test reads the same state back as
 * description text.
 */
#include "ControlsRecorder.h"

#include "uikit/UISlider.h"
#include "uikit/ViewDescription.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Used as the recorder's sample function: it reads the value from the sender of an event, so each
// sample shows what a target would find at that moment.
std::string valueOf(const id& slider) { return ViewProperties::number(send<float>(slider, "value"_sel)); }

TEST(UISliderTest, TheValueStaysWithinTheBounds) {
  struct Case {
    const char* name;
    float minimum, maximum, set, expected;
  };
  const Case cases[] = {
      {"inside", 0, 1, 0.65f, 0.65f},
      {"above the maximum", 0, 1, 2, 1},
      {"below the minimum", 0, 1, -0.5f, 0},
      {"not a number", 0, 1, NAN, 0},
      {"other bounds", 0.2f, 0.8f, 0.1f, 0.2f},
      {"infinite", 0, 10, INFINITY, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto slider = UISlider::make(CGRectMake(20, 0, 295, 10));
    // Bounds go in before the value, because clamping uses the bounds in force. With the default
    // maximum of 1, infinity would stop at 1 instead of the expected 10.
    send(slider, "setMinimumValue:"_sel, c.minimum);
    send(slider, "setMaximumValue:"_sel, c.maximum);
    send(slider, "setValue:"_sel, c.set);
    EXPECT_FLOAT_EQ(send<float>(slider, "value"_sel), c.expected);
  }
}

TEST(UISliderTest, MovingABoundPastTheOtherMovesBothAndTheValue) {
  auto slider = UISlider::make();
  EXPECT_EQ(slider->minimumValue(), 0);
  EXPECT_EQ(slider->maximumValue(), 1);
  slider->setValue(0.5f);
  // The minimum of 2 passes the maximum of 1 and takes it along, leaving the range 2...2, so the
  // value 0.5 has to become 2.
  slider->setMinimumValue(2);
  EXPECT_EQ(slider->maximumValue(), 2);
  EXPECT_EQ(slider->value(), 2);
  slider->setMaximumValue(-1);
  EXPECT_EQ(slider->minimumValue(), -1);
  EXPECT_EQ(slider->value(), -1);
  slider->setMinimumValue(NAN);  // ignored: no value lies inside a NaN bound
  EXPECT_EQ(slider->minimumValue(), -1);
}

TEST(UISliderTest, ValuesSetFromCodeSendNothing) {
  auto recorder = ControlsRecorder::make();
  auto slider = UISlider::make();
  recorder->listenTo(*slider);
  send(slider, "setValue:"_sel, 0.3f);
  EXPECT_EQ(slider->animationDuration("value"), std::nullopt);
  send(slider, "setValue:animated:"_sel, 0.7f, true);
  EXPECT_EQ(slider->value(), 0.7f);
  EXPECT_EQ(slider->animationDuration("value"), UISlider::kAnimationDuration);
  EXPECT_TRUE(recorder->log.empty());
}

TEST(UISliderTest, ADragSendsOneEventPerChangeOfTheValue) {
  auto recorder = ControlsRecorder::make();
  recorder->sample = valueOf;
  auto slider = UISlider::make();
  recorder->listenTo(*slider);
  // 0.1 twice is one change; 1.5 and 2 both stop at 1, which is one change.
  EXPECT_EQ(slider->userDrag({0.1f, 0.1f, 0.2f, 1.5f, 2.0f, 0.5f}), 4);
  EXPECT_EQ(recorder->samples, (std::vector<std::string>{"0.1", "0.2", "1", "0.5"}));
  EXPECT_EQ(recorder->senders.back(), slider);
  EXPECT_FALSE(slider->userSetValue(0.5f));  // already there
  EXPECT_TRUE(slider->userSetValue(0.25f));
  EXPECT_EQ(recorder->samples.back(), "0.25");

  slider->setEnabled(false);
  EXPECT_EQ(slider->userDrag({0.9f}), 0);
  EXPECT_EQ(slider->value(), 0.25f);
  // Four events from the first drag and one from setting 0.25; the disabled drag adds none.
  EXPECT_EQ(recorder->log.size(), 5u);
}

TEST(UISliderTest, TheDescriptionShowsTheValueAndOtherBounds) {
  auto slider = UISlider::make(CGRectMake(20, 0, 295, 10));
  slider->setValue(0.65f);
  EXPECT_EQ(describeView(*slider), "UISlider frame=(20,0,295,10) value=0.65");
  slider->setMaximumValue(100);
  EXPECT_EQ(describeView(*slider), "UISlider frame=(20,0,295,10) value=0.65 range=0...100");
}

}  // namespace
