/*
 * Shows a time as digits with a separate AM/PM label. Both labels are made in initWithFrame(),
 * which has to run before setTime() because that uses them unchecked.
 */
#include "mobiletimer/DigitalClockLabel.h"

#include <cstdio>

Class DigitalClockLabel::staticClass() {
  static const Class cls = ClassBuilder<DigitalClockLabel>("DigitalClockLabel", UIView::staticClass())
                               .method<&DigitalClockLabel::initWithFrame>("initWithFrame:")
                               .method<&DigitalClockLabel::dateLabel>("dateLabel")
                               .method<&DigitalClockLabel::meridiemLabel>("meridiemLabel")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(DigitalClockLabel)

id DigitalClockLabel::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  if (!dateLabel_) {
    dateLabel_ = UILabel::make(CGRectMake(0, 0, 120, frame.size.height));
    dateLabel_->setFont(UIFont::systemFontOfSize(40));
    // Starts 4 points right of the 120-point digits and fills the lower half of the height.
    meridiemLabel_ = UILabel::make(CGRectMake(124, frame.size.height / 2, 40, frame.size.height / 2));
    meridiemLabel_->setFont(UIFont::systemFontOfSize(17));
    meridiemLabel_->setHidden(true);
    addSubview(dateLabel_);
    addSubview(meridiemLabel_);
  }
  return shared_from_this();
}

std::string DigitalClockLabel::digitsFor(NSInteger hour, NSInteger minute, bool twentyFourHour) {
  // In the 12-hour form 0 and 12 both show as 12, and 13 shows as 1.
  const NSInteger shown = twentyFourHour ? hour : (hour % 12 == 0 ? 12 : hour % 12);
  char text[16];
  // Only the minutes are padded: hour 7, minute 5 gives "7:05".
  std::snprintf(text, sizeof text, "%ld:%02ld", static_cast<long>(shown), static_cast<long>(minute));
  return text;
}

void DigitalClockLabel::setTime(NSInteger hour, NSInteger minute, bool twentyFourHour) {
  dateLabel_->setText(digitsFor(hour, minute, twentyFourHour));
  // Noon is PM and midnight AM, as the test is on the 24-hour value.
  meridiemLabel_->setText(twentyFourHour ? std::nullopt : std::optional<std::string>(hour < 12 ? "AM" : "PM"));
  meridiemLabel_->setHidden(twentyFourHour);
}
