/*
 * Checks calendar arithmetic, time zones and date formatting against dates with known answers.
 * Each test first sets the process-wide default time zone, because the results depend on it and
 * another test may have left a different one. Units that were not requested stay undefined, and
 * the requested ones are filled from the largest down, each taking what the larger ones left over.
 */
#include "foundation/Calendar.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

NSDateRef at(double sinceReferenceDate) { return NSDate::withTimeIntervalSinceReferenceDate(sinceReferenceDate); }

// Looks for the zone's file on the host, so that tests can leave out a zone that the machine lacks
// instead of failing.
bool haveZone(const char* name) {
  struct stat st{};
  return ::stat((std::string("/usr/share/zoneinfo/") + name).c_str(), &st) == 0;
}

// The spans from now to an alarm's next ringing, in the Gregorian calendar's hours and minutes.
TEST(NSCalendar, HourAndMinuteDifferencesTruncateEachUnit) {
  ASSERT_TRUE(NSTimeZone::setDefaultTimeZone("UTC"));
  const struct {
    double seconds;
    long hours, minutes;
  } cases[] = {
      {20, 0, 0},
      {59 * 60 + 30, 0, 59},
      {3600 + 29 * 60 + 30, 1, 29},
      {2 * 3600, 2, 0},
      {2 * 86400 + 3 * 3600 + 10 * 60, 51, 10},
      {-90, 0, -1},  // an alarm in the past counts backwards, still towards zero
  };
  auto gregorian = NSCalendar::gregorian();
  // The fraction of a second checks that a start which is not a whole second does not shift the
  // truncated results.
  const double now = 700000000.25;
  for (const auto& c : cases) {
    // Days are not requested, so they go into the hours: 2 days, 3 hours and 10 minutes give 2 *
    // 24 + 3 = 51 hours and 10 minutes. -90 s is -1.5 minutes and becomes -1, not -2.
    auto d = gregorian->componentsFromDateToDate(NSCalendarUnitHour | NSCalendarUnitMinute, *at(now), *at(now + c.seconds));
    EXPECT_EQ(d->hour, c.hours) << c.seconds;
    EXPECT_EQ(d->minute, c.minutes) << c.seconds;
    EXPECT_EQ(d->day, NSDateComponents::kUndefined);
    EXPECT_EQ(d->second, NSDateComponents::kUndefined);
  }
}

TEST(NSCalendar, HoursDoNotDependOnSummerTime) {
  if (!haveZone("Europe/Berlin")) GTEST_SKIP() << "no time zone database";
  ASSERT_TRUE(NSTimeZone::setDefaultTimeZone("Europe/Berlin"));
  auto cal = NSCalendar::currentCalendar();
  NSDateComponents c(NSDateComponents::staticClass());
  c.year = 2015, c.month = 3, c.day = 29, c.hour = 1, c.minute = 30, c.second = 0;  // the night clocks go forward
  auto before = cal->dateFromComponents(c);
  // In Berlin the clock skips from 02:00 to 03:00 that night, so 01:30 and 03:30 are 3600 s apart.
  c.hour = 3;
  auto after = cal->dateFromComponents(c);
  auto d = cal->componentsFromDateToDate(NSCalendarUnitHour | NSCalendarUnitMinute, *before, *after);
  EXPECT_EQ(d->hour, 1);  // one hour of time passed, though the clock moved two
  EXPECT_EQ(d->minute, 0);
  // The end is 03:30 on 30 March. The day step is taken first, by the calendar, and leads to 01:30
  // on the 30th although only 23 hours have passed.
  auto days = cal->componentsFromDateToDate(NSCalendarUnitDay | NSCalendarUnitHour, *before, *at(after->timeIntervalSinceReferenceDate() + 86400));
  EXPECT_EQ(days->day, 1);
  EXPECT_EQ(days->hour, 2);  // a calendar day later it is 01:30 again, two hours before 03:30
}

TEST(NSCalendar, ComponentsOfADateAreInTheProcesssTimeZone) {
  const double noonUtc = 12 * 3600.0 + 34 * 60 + 56;  // 2001-01-01 12:34:56 UTC
  ASSERT_TRUE(NSTimeZone::setDefaultTimeZone("UTC"));
  auto c = NSCalendar::currentCalendar()->componentsFromDate(NSCalendarUnitHour | NSCalendarUnitMinute, *at(noonUtc));
  EXPECT_EQ(c->hour, 12);
  EXPECT_EQ(c->minute, 34);
  EXPECT_EQ(c->year, NSDateComponents::kUndefined);
  if (haveZone("Asia/Kolkata")) {
    ASSERT_TRUE(NSTimeZone::setDefaultTimeZone("Asia/Kolkata"));  // UTC+5:30
    c = NSCalendar::currentCalendar()->componentsFromDate(NSCalendarUnitHour | NSCalendarUnitMinute | NSCalendarUnitDay, *at(noonUtc));
    // 12:34:56 plus 5:30 is 18:04:56: the minutes carry over into the hour, and the day stays the
    // same.
    EXPECT_EQ(c->hour, 18);
    EXPECT_EQ(c->minute, 4);
    EXPECT_EQ(c->day, 1);
    EXPECT_EQ(NSTimeZone::defaultTimeZoneName(), "Asia/Kolkata");
  }
  // An unknown zone is reported with false, and so is a name that tries to climb out of the zone
  // directory.
  EXPECT_FALSE(NSTimeZone::setDefaultTimeZone("Not/AZone"));
  EXPECT_FALSE(NSTimeZone::setDefaultTimeZone("../../etc/passwd"));
}

TEST(NSCalendar, MonthsAndYearsAreCalendarSteps) {
  ASSERT_TRUE(NSTimeZone::setDefaultTimeZone("UTC"));
  auto cal = NSCalendar::gregorian();
  NSDateComponents c(NSDateComponents::staticClass());
  c.year = 2016, c.month = 1, c.day = 31, c.hour = 8;
  auto jan31 = cal->dateFromComponents(c);
  c.year = 2017, c.month = 3, c.day = 1, c.hour = 9;
  auto mar1 = cal->dateFromComponents(c);
  // Each step starts where the one before ended: a year to 31 January 2017, a month to 28
  // February, as there is no 31st, a day to 1 March at 08:00, and an hour to 09:00.
  auto d = cal->componentsFromDateToDate(NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay | NSCalendarUnitHour, *jan31, *mar1);
  EXPECT_EQ(d->year, 1);
  EXPECT_EQ(d->month, 1);  // to 28 Feb 2017
  EXPECT_EQ(d->day, 1);
  EXPECT_EQ(d->hour, 1);
}

TEST(NSDateFormatter, ParsesExactlyHourColonMinutes) {
  ASSERT_TRUE(NSTimeZone::setDefaultTimeZone("UTC"));
  auto f = NSDateFormatter::make();
  f->setDateFormat("H:mm");
  const struct {
    const char* text;
    bool parses;
    long hour, minute;
  } cases[] = {
      {"7:30", true, 7, 30},   {"07:30", true, 7, 30}, {"23:59", true, 23, 59}, {"0:00", true, 0, 0},
      {"24:00", false, 0, 0},  {"7:60", false, 0, 0},  {"7:5", false, 0, 0},    {"7:305", false, 0, 0},
      {"7:30 PM", false, 0, 0}, {" 7:30", false, 0, 0}, {"730", false, 0, 0},    {"", false, 0, 0},
  };
  auto cal = NSCalendar::currentCalendar();
  for (const auto& c : cases) {
    auto date = f->dateFromString(c.text);
    // Fatal on a mismatch. Texts that rightly fail to parse have no date to take apart and are
    // skipped on the next line.
    ASSERT_EQ(date != nullptr, c.parses) << c.text;
    if (!date) continue;
    auto parts = cal->componentsFromDate(NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay | NSCalendarUnitHour |
                                             NSCalendarUnitMinute,
                                         *date);
    // The format has no date part, so the day is filled in as 1 January 2000. Only the hour and
    // minute carry meaning.
    EXPECT_EQ(parts->year, 2000) << c.text;
    EXPECT_EQ(parts->month, 1);
    EXPECT_EQ(parts->day, 1);
    EXPECT_EQ(parts->hour, c.hour) << c.text;
    EXPECT_EQ(parts->minute, c.minute) << c.text;
  }
  // A single H writes the hour without a leading zero, while mm always writes two digits.
  EXPECT_EQ(f->stringFromDate(*f->dateFromString("7:05")), "7:05");
  f->setDateFormat("h:mm a");
  // The same formatter takes a new format. With h and a, 19:30 becomes 7:30 PM.
  EXPECT_EQ(f->stringFromDate(*at(19 * 3600 + 30 * 60)), "7:30 PM");
}

}  // namespace
