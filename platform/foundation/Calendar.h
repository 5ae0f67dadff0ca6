// Calendars, time zones and the one date format the system parses.
#pragma once

#include "foundation/Values.h"

#include <optional>
#include <string>

// The process's time zone (the platform's default time zone). Names are tz database names;
// an unknown name is refused.
namespace NSTimeZone {
bool setDefaultTimeZone(const std::string& name);
std::string defaultTimeZoneName();
}  // namespace NSTimeZone

enum NSCalendarUnit : unsigned {
  NSCalendarUnitYear = 1u << 2,
  NSCalendarUnitMonth = 1u << 3,
  NSCalendarUnitDay = 1u << 4,
  NSCalendarUnitHour = 1u << 5,
  NSCalendarUnitMinute = 1u << 6,
  NSCalendarUnitSecond = 1u << 7,
};

class NSDateComponents : public Object {
 public:
  static constexpr long kUndefined = 0x7fffffffffffffffL;  // NSDateComponentUndefined
  using Object::Object;
  static Class staticClass();
  long year = kUndefined, month = kUndefined, day = kUndefined;
  long hour = kUndefined, minute = kUndefined, second = kUndefined;
};
using NSDateComponentsRef = std::shared_ptr<NSDateComponents>;

class NSCalendar : public Object {
 public:
  using Object::Object;
  static Class staticClass();
  static std::shared_ptr<NSCalendar> currentCalendar();  // Gregorian, in the default time zone
  static std::shared_ptr<NSCalendar> gregorian();         // NSCalendarIdentifierGregorian

  // The components of a date in the calendar's time zone.
  NSDateComponentsRef componentsFromDate(unsigned units, const NSDate& date) const;
  // The difference between two dates in the requested units only, the larger units first, each
  // truncated towards zero (so 59 min 30 s in hours and minutes is 0 h 59 min).
  NSDateComponentsRef componentsFromDateToDate(unsigned units, const NSDate& from, const NSDate& to) const;
  // A date from year, month, day, hour, minute, second in the calendar's time zone.
  NSDateRef dateFromComponents(const NSDateComponents& components) const;
};

// NSDateFormatter for the fixed pattern "H:mm": hour 0 to 23 (one or two digits), a colon, two
// digits of minute, nothing else. The date it gives is that time on 2000-01-01 in the default time
// zone, as the platform's formatter does for a pattern without a date. Other simple patterns work
// the same way, field by field: H HH h hh a m mm s ss d dd M MM y yyyy and literal text.
class NSDateFormatter : public Object {
 public:
  using Object::Object;
  static Class staticClass();
  static std::shared_ptr<NSDateFormatter> make();
  void setDateFormat(std::string format);
  const std::string& dateFormat() const { return format_; }
  NSDateRef dateFromString(const std::string& text) const;  // nil when it does not match exactly
  std::string stringFromDate(const NSDate& date) const;

 private:
  std::string format_;
};
