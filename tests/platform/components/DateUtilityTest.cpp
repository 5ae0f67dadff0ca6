/*
 * Checks that the hour and minute of a date are read in the process's default time zone, which the
 * test switches between reads.
 */
#include "components/DateUtility.h"

#include "foundation/Calendar.h"

#include <gtest/gtest.h>

namespace {

TEST(DateUtilityTest, HourAndMinuteInTheDefaultTimeZone) {
  // 2001-01-01 07:30:59 UTC.
  auto date = NSDate::withTimeIntervalSinceReferenceDate(7 * 3600 + 30 * 60 + 59);
  ASSERT_TRUE(NSTimeZone::setDefaultTimeZone("UTC"));
  EXPECT_EQ(DateUtility::hour(*date), 7);
  EXPECT_EQ(DateUtility::minute(*date), 30);
  ASSERT_TRUE(NSTimeZone::setDefaultTimeZone("Asia/Kolkata"));  // +5:30
  // 07:30:59 plus 5:30 is 13:00:59, so the half-hour offset carries into the hour.
  EXPECT_EQ(send<NSInteger>(date, "hour"_sel), 13);
  EXPECT_EQ(send<NSInteger>(date, "minute"_sel), 0);
  auto lateEvening = NSDate::withTimeIntervalSinceReferenceDate(18 * 3600 + 45 * 60);  // 23:15 there
  // 18:45 UTC plus 5:30 passes midnight and gives 00:15 on the next day, so the hour wraps to 0.
  EXPECT_EQ(DateUtility::hour(*lateEvening), 0);
  EXPECT_EQ(DateUtility::minute(*lateEvening), 15);
}

}  // namespace
