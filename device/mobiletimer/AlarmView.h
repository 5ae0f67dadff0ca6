// The content of one alarm row: the time ("timeLabel", a DigitalClockLabel) and below it the
// detail line ("detailLabel", a UILabel: "Alarm" and the repeat days).
#pragma once

#include "mobiletimer/DigitalClockLabel.h"

class AlarmView : public UIView {
 public:
  explicit AlarmView(Class cls) : UIView(cls) {}
  static Class staticClass();

  id initWithFrame(CGRect frame);
  id timeLabel() const { return timeLabel_; }
  id detailLabel() const { return detailLabel_; }
  const std::shared_ptr<DigitalClockLabel>& clock() const { return timeLabel_; }
  const std::shared_ptr<UILabel>& detail() const { return detailLabel_; }

 private:
  std::shared_ptr<DigitalClockLabel> timeLabel_;
  std::shared_ptr<UILabel> detailLabel_;
};
