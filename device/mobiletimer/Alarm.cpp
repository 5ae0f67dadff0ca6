/*
 * Holds an alarm's time, state and repeat days, and works out when it rings next. nextFireDate()
 * turns today's date into a day number, steps forward from it, and turns each eligible day back
 * into a date for the calendar. Counting in day numbers lets the search cross month and year ends
 * without special cases.
 */
#include "mobiletimer/Alarm.h"

#include "foundation/Calendar.h"

#include <algorithm>

Class Alarm::staticClass() {
  static const Class cls = ClassBuilder<Alarm>("Alarm", Object::staticClass())
                               .method<&Alarm::hour>("hour")
                               .method<&Alarm::minute>("minute")
                               .method<&Alarm::isActive>("isActive")
                               .method<&Alarm::daySetting>("daySetting")
                               .method<&Alarm::repeats>("repeats")
                               .method<&Alarm::nextFireDate>("nextFireDate")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(Alarm)

std::shared_ptr<Alarm> Alarm::make(NSInteger hour, NSInteger minute, bool active, NSUInteger days) {
  auto alarm = std::static_pointer_cast<Alarm>(class_createInstance(staticClass()));
  alarm->hour_ = std::clamp<NSInteger>(hour, 0, 23);
  alarm->minute_ = std::clamp<NSInteger>(minute, 0, 59);
  alarm->active_ = active;
  // Goes through the setter so that bits above Saturday are dropped.
  alarm->setDaySetting(days);
  return alarm;
}

namespace {

// Days since 1970-01-01 for a date of the proleptic Gregorian calendar, and back.
long daysFromCivil(long y, long m, long d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // Day of the March-based year, from 0: 1 March gives 0 and 1 January gives 306.
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years, or 146097 days. The last term moves day 0 to 1970-01-01.
  return era * 146097 + doe - 719468;
}

struct CivilDate {
  long year, month, day;
};

CivilDate civilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const long d = doy - (153 * mp + 2) / 5 + 1;
  // Month index 0 is March, so 0 to 9 become 3 to 12, and 10 and 11 become 1 and 2.
  const long m = mp + (mp < 10 ? 3 : -9);
  return {yoe + era * 400 + (m <= 2), m, d};
}

// 0 Sunday ... 6 Saturday; 1970-01-01 was a Thursday.
int weekdayOf(long days) { return static_cast<int>(((days % 7) + 7 + 4) % 7); }

}  // namespace

id Alarm::nextFireDate() const {
  if (!active_) return nullptr;
  auto calendar = NSCalendar::currentCalendar();
  auto now = NSDate::date();
  auto today = calendar->componentsFromDate(NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay, *now);
  const long first = daysFromCivil(today->year, today->month, today->day);
  // A week and a day cover every case: today's time may have passed on the only repeat day.
  for (long offset = 0; offset <= 7; ++offset) {
    const long day = first + offset;
    // With days_ 2 (Monday only), a day passes when its weekday is 1. A setting of 0 lets each day
    // through.
    if (days_ != 0 && (days_ & (NSUInteger{1} << weekdayOf(day))) == 0) continue;
    const CivilDate date = civilFromDays(day);
    auto components = std::static_pointer_cast<NSDateComponents>(class_createInstance(NSDateComponents::staticClass()));
    components->year = date.year;
    components->month = date.month;
    components->day = date.day;
    components->hour = hour_;
    components->minute = minute_;
    components->second = 0;
    auto candidate = calendar->dateFromComponents(*components);
    // Strictly later: an alarm for the present instant moves on to the next eligible day.
    if (candidate && candidate->timeIntervalSinceReferenceDate() > now->timeIntervalSinceReferenceDate())
      return candidate;
  }
  return nullptr;
}
