// The time of an alarm row: the digits in "dateLabel" and, in the 12-hour form, the AM or PM
// marker in a label of its own beside them (hidden in the 24-hour form). So the digits read
// "7:30" for half past seven in the morning and in the evening alike when the clock shows 12 hours.
// Messages "dateLabel", "meridiemLabel" (UILabel).
#pragma once

#include "uikit/UILabel.h"

class DigitalClockLabel : public UIView {
 public:
  explicit DigitalClockLabel(Class cls) : UIView(cls) {}
  static Class staticClass();

  id initWithFrame(CGRect frame);
  id dateLabel() const { return dateLabel_; }
  id meridiemLabel() const { return meridiemLabel_; }
  const std::shared_ptr<UILabel>& digits() const { return dateLabel_; }
  const std::shared_ptr<UILabel>& meridiem() const { return meridiemLabel_; }

  // "H:mm" in the 24-hour form; "h:mm" and "AM" or "PM" in the 12-hour form.
  void setTime(NSInteger hour, NSInteger minute, bool twentyFourHour);
  static std::string digitsFor(NSInteger hour, NSInteger minute, bool twentyFourHour);

 private:
  std::shared_ptr<UILabel> dateLabel_;
  std::shared_ptr<UILabel> meridiemLabel_;
};
