/*
 * Builds a row with one centred label: buildViews chooses the frame by device, reads the stored
 * style and the clock, and exampleText turns them into the sample.
 */
#include "ZentakAlarmGroupCell.h"

#include "SettingsAccess.h"

#include "foundation/Calendar.h"
#include "uikit/UILabel.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Any stored style but 0 reads as the long wording.
std::string exampleText(std::int32_t style, long hour, long minute) {
  const int h = static_cast<int>(hour), m = static_cast<int>(minute);
  // Room for any two ints: the long wording has 43 fixed characters, plus at most 11 for each
  // number and the terminator, 66 in all.
  char text[96];
  // At 14:05, style 1 gives "14 hours and 5 minutes left" and style 0 "14 hours 5 minutes".
  if (style != 0) std::snprintf(text, sizeof text, "Alarm ETA example:\n%i hours and %i minutes left", h, m);
  else std::snprintf(text, sizeof text, "Alarm ETA example:\n%i hours %i minutes", h, m);
  return text;
}

}  // namespace

ZentakAlarmGroupCell::ZentakAlarmGroupCell(Class cls) : FixedCell(cls, kHeight) {}

Class ZentakAlarmGroupCell::staticClass() {
  static const Class cls = FixedCell::classBuilder<ZentakAlarmGroupCell>("ZentakAlarmGroupCell").done();
  return cls;
}
ZK_REGISTER_CLASS(ZentakAlarmGroupCell)

void ZentakAlarmGroupCell::buildViews() {
  const CGRect frame = isTablet() ? CGRectMake(0, 0, 2 * bounds().size.width, kTabletLabelHeight)
                                             : this->frame();
  const UILabelRef label = UILabel::make(frame);
  label->setTextAlignment(NSTextAlignmentCenter);
  // The text holds a line break, and a label's default of one line would hide the second.
  label->setNumberOfLines(2);
  label->setTextColor(UIColor::darkGrayColor());

  const std::int32_t style = readIntPreference("alarmEtaStyle");
  const NSDateComponentsRef now =
      NSCalendar::gregorian()->componentsFromDate(NSCalendarUnitHour | NSCalendarUnitMinute, *NSDate::date());
  label->setText(exampleText(style, now->hour, now->minute));

  addSubview(label);
  setBackgroundColor(UIColor::clearColor());
}
