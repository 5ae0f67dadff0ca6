/*
 * Reads the hour or minute of a date through one shared helper, and adds both as messages to the
 * date class from a static initialiser.
 */
#include "components/DateUtility.h"

#include "foundation/Calendar.h"

namespace {

// Both units are requested whichever is wanted, and the result is picked afterwards. Missing
// components or an undefined field answer 0, which a caller cannot tell from midnight or a full
// hour.
NSInteger component(const NSDate& date, unsigned unit) {
  auto parts = NSCalendar::currentCalendar()->componentsFromDate(NSCalendarUnitHour | NSCalendarUnitMinute, date);
  if (!parts) return 0;
  const long value = unit == NSCalendarUnitHour ? parts->hour : parts->minute;
  return value == NSDateComponents::kUndefined ? 0 : value;
}

NSInteger msgHour(Object* self, SEL) { return DateUtility::hour(*static_cast<NSDate*>(self)); }
NSInteger msgMinute(Object* self, SEL) { return DateUtility::minute(*static_cast<NSDate*>(self)); }

// The date class answers hour and minute from the moment this library is loaded.
[[maybe_unused]] const bool addedToDates = [] {
  Class cls = NSDate::staticClass();
  class_addMethod(cls, "hour"_sel, &msgHour);
  class_addMethod(cls, "minute"_sel, &msgMinute);
  return true;
}();

}  // namespace

NSInteger DateUtility::hour(const NSDate& date) { return component(date, NSCalendarUnitHour); }
NSInteger DateUtility::minute(const NSDate& date) { return component(date, NSCalendarUnitMinute); }
