// A slider: a value between a minimum and a maximum (0 and 1 to start), always kept inside them.
//
// A user's drag moves the thumb through a series of values and sends value-changed once for each
// change of the value while the thumb moves (the platform's continuous slider); setting the value
// from code sends nothing.
#pragma once

#include "uikit/UIControl.h"

#include <initializer_list>
#include <vector>

class UISlider : public UIControl {
 public:
  static constexpr NSTimeInterval kAnimationDuration = 0.2;

  explicit UISlider(Class cls);
  static Class staticClass();
  static std::shared_ptr<UISlider> make(CGRect frame = CGRectZero);

  // Messages "minimumValue", "setMinimumValue:", "maximumValue", "setMaximumValue:", "value",
  // "setValue:", "setValue:animated:" (floats). Moving one bound past the other moves that one
  // too; the value follows the bounds. NaN counts as the minimum. An animated change records
  // animationDuration("value").
  float minimumValue() const { return minimum_; }
  void setMinimumValue(float minimum);
  float maximumValue() const { return maximum_; }
  void setMaximumValue(float maximum);
  float value() const { return value_; }
  void setValue(float value) { setValueAnimated(value, false); }
  void setValueAnimated(float value, bool animated);

  // A user's drag through `values`, in order: each is kept inside the bounds, and each that
  // changes the value sends value-changed. Nothing happens when the slider takes no touches.
  // Answers how many events were sent.
  int userDrag(const std::vector<float>& values);
  int userDrag(std::initializer_list<float> values) { return userDrag(std::vector<float>(values)); }
  bool userSetValue(float value) { return userDrag({value}) > 0; }

  void describeProperties(ViewProperties& out) const override;

 private:
  float clamped(float value) const;

  float minimum_ = 0;
  float maximum_ = 1;
  float value_ = 0;
};
using UISliderRef = std::shared_ptr<UISlider>;
