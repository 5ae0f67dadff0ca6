/*
 * Converts between moments and calendar fields in the process's time zone, and measures the gap
 * between two dates in calendar units. Everything passes through localFields and fromLocalFields,
 * which wrap the C library's conversions under a shared time zone lock. Differences are taken from
 * the largest unit to the smallest: a cursor moves from the start date by whole months, then whole
 * days, and what is left is divided into fixed-length hours, minutes and seconds.
 */
#include "foundation/Calendar.h"

#include "foundation/internal/TimeZoneLock.h"

#include <cmath>
#include <ctime>

namespace {

// Calendar fields of a moment in the process's time zone, and back.
struct LocalFields {
  long year, month, day, hour, minute, second;
};

double unixSeconds(const NSDate& date) { return date.timeIntervalSince1970(); }

LocalFields localFields(double sinceUnixEpoch) {
  // Floor rather than truncation keeps moments before 1970 in the right second: -0.5 becomes -1,
  // which is 23:59:59 UTC, not 00:00:00.
  const auto t = static_cast<std::time_t>(std::floor(sinceUnixEpoch));
  std::tm tm{};
  {
    // The C library reads process-wide time zone state here, so this shares one lock with the
    // mktime call below.
    std::lock_guard guard(zk::foundation::timeZoneLock());
    ::localtime_r(&t, &tm);
  }
  return {tm.tm_year + 1900L, tm.tm_mon + 1L, static_cast<long>(tm.tm_mday), static_cast<long>(tm.tm_hour),
          static_cast<long>(tm.tm_min), static_cast<long>(tm.tm_sec)};
}

// Seconds since 1970 of local calendar fields; months and days out of range carry over.
double fromLocalFields(long year, long month, long day, long hour, long minute, double second) {
  std::tm tm{};
  tm.tm_year = static_cast<int>(year - 1900);
  tm.tm_mon = static_cast<int>(month - 1);
  tm.tm_mday = static_cast<int>(day);
  tm.tm_hour = static_cast<int>(hour);
  tm.tm_min = static_cast<int>(minute);
  // A tm holds whole seconds only, so the fraction is set aside and added back after the
  // conversion.
  const double whole = std::floor(second);
  tm.tm_sec = static_cast<int>(whole);
  // A negative value makes mktime work out whether daylight saving applies on that date.
  tm.tm_isdst = -1;
  std::time_t t;
  {
    std::lock_guard guard(zk::foundation::timeZoneLock());
    t = ::mktime(&tm);
  }
  return static_cast<double>(t) + (second - whole);
}

// The month must be 1 to 12, as it indexes the table directly.
int daysInMonth(long year, long month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// `t` plus `months` calendar months, the day clamped to the length of the month reached (31 Jan
// plus one month is 28 or 29 Feb), the time of day kept.
double addMonths(double t, long months) {
  const LocalFields f = localFields(t);
  // Counting months from year 0 turns the shift into one addition: January 2023 plus 1 is 2023 *
  // 12 + 0 + 1 = 24277, which splits back into year 2023, month 2.
  long total = f.year * 12 + (f.month - 1) + months;
  // Division is rounded down for negative totals too, so the month stays within 1 to 12: a total
  // of -1 gives year -1 and month 12.
  const long year = total >= 0 ? total / 12 : -((-total + 11) / 12);
  const long month = total - year * 12 + 1;
  const long day = std::min<long>(f.day, daysInMonth(year, month));
  return fromLocalFields(year, month, day, f.hour, f.minute, f.second + (t - std::floor(t)));
}

double addDays(double t, long days) {
  const LocalFields f = localFields(t);
  // The day may run past the month's end and is carried over by mktime. Moving the day field, not
  // adding 86400 seconds, keeps the clock time across a daylight saving change.
  return fromLocalFields(f.year, f.month, f.day + days, f.hour, f.minute, f.second + (t - std::floor(t)));
}

// The largest count n (towards `to`) for which step(from, n) does not pass `to`.
template <class Step>
long wholeSteps(double from, double to, long estimate, Step step) {
  const long sign = to >= from ? 1 : -1;
  auto within = [&](long n) {
    const double t = step(from, n);
    return sign > 0 ? t <= to : t >= to;
  };
  // The estimate may be off either way: the first loop backs towards zero until the step no longer
  // passes the target, the second advances while another step still fits. Each try steps from the
  // original date, so a day clamped in a short month does not affect later ones.
  long n = estimate;
  while (n != 0 && !within(n)) n -= sign;
  while (within(n + sign)) n += sign;
  return n;
}

}  // namespace

Class NSDateComponents::staticClass() {
  static const Class cls = ClassBuilder<NSDateComponents>("NSDateComponents", Object::staticClass()).done();
  return cls;
}
ZK_REGISTER_CLASS(NSDateComponents)

namespace {
id class_currentCalendar(Class) { return NSCalendar::currentCalendar(); }
}  // namespace

Class NSCalendar::staticClass() {
  static const Class cls = ClassBuilder<NSCalendar>("NSCalendar", Object::staticClass())
                               .classMethod<&class_currentCalendar>("currentCalendar")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(NSCalendar)

std::shared_ptr<NSCalendar> NSCalendar::currentCalendar() { return std::make_shared<NSCalendar>(staticClass()); }

std::shared_ptr<NSCalendar> NSCalendar::gregorian() { return std::make_shared<NSCalendar>(staticClass()); }

// Units not asked for keep the value a new NSDateComponents starts with.
NSDateComponentsRef NSCalendar::componentsFromDate(unsigned units, const NSDate& date) const {
  auto c = std::make_shared<NSDateComponents>(NSDateComponents::staticClass());
  const LocalFields f = localFields(unixSeconds(date));
  if (units & NSCalendarUnitYear) c->year = f.year;
  if (units & NSCalendarUnitMonth) c->month = f.month;
  if (units & NSCalendarUnitDay) c->day = f.day;
  if (units & NSCalendarUnitHour) c->hour = f.hour;
  if (units & NSCalendarUnitMinute) c->minute = f.minute;
  if (units & NSCalendarUnitSecond) c->second = f.second;
  return c;
}

NSDateComponentsRef NSCalendar::componentsFromDateToDate(unsigned units, const NSDate& from, const NSDate& to) const {
  auto c = std::make_shared<NSDateComponents>(NSDateComponents::staticClass());
  const double start = unixSeconds(from), end = unixSeconds(to);
  double cursor = start;
  // Years and months are calendar months from the start; days are calendar days after them.
  if (units & (NSCalendarUnitYear | NSCalendarUnitMonth)) {
    // An average month length gives only a starting guess, which wholeSteps corrects. From 31
    // January to 1 March 2023 it is 0, and the result is 1, since one month reaches 28 February
    // and two reach 31 March.
    const long estimate = static_cast<long>((end - start) / (30.436875 * 86400));
    long months = wholeSteps(start, end, estimate, addMonths);
    if (units & NSCalendarUnitYear) {
      c->year = months / 12;
      // Without a month unit, the cursor must go back to whole years so that the remaining months
      // are counted in days: 14 months gives year 1 and leaves 2 months for the smaller units.
      if (!(units & NSCalendarUnitMonth)) months = c->year * 12;
      else c->month = months - c->year * 12;
    } else {
      c->month = months;
    }
    cursor = addMonths(start, months);
  }
  if (units & NSCalendarUnitDay) {
    const long days = wholeSteps(cursor, end, static_cast<long>((end - cursor) / 86400), addDays);
    c->day = days;
    cursor = addDays(cursor, days);
  }
  // Hours, minutes and seconds are fixed lengths of time, each truncated towards zero.
  double rest = end - cursor;
  // Takes one unit out of the remainder, leaving the rest for smaller ones: 3725 seconds becomes 1
  // hour, 2 minutes, 5 seconds. A unit not asked for leaves both its field and the remainder
  // alone.
  auto take = [&](unsigned unit, double seconds, long& field) {
    if (!(units & unit)) return;
    field = static_cast<long>(std::trunc(rest / seconds));
    rest -= static_cast<double>(field) * seconds;
  };
  take(NSCalendarUnitHour, 3600, c->hour);
  take(NSCalendarUnitMinute, 60, c->minute);
  take(NSCalendarUnitSecond, 1, c->second);
  return c;
}

NSDateRef NSCalendar::dateFromComponents(const NSDateComponents& components) const {
  // Undefined fields fall back to the first moment of year 1, 1 January at 00:00:00.
  auto value = [](long v, long fallback) { return v == NSDateComponents::kUndefined ? fallback : v; };
  const double t = fromLocalFields(value(components.year, 1), value(components.month, 1), value(components.day, 1),
                                   value(components.hour, 0), value(components.minute, 0),
                                   static_cast<double>(value(components.second, 0)));
  return NSDate::withTimeIntervalSince1970(t);
}
