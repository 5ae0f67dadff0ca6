/*
 * Checks the Clock app's alarms on a virtual clock that stands at an early Saturday morning in
 * UTC. Each test adds alarms to its own ClockModel, then reads the outcome from the model's
 * displayed rows or by message to the alarms, the shared AlarmManager and the row cells. The hook
 * test first swaps in two replacement functions for the table's messages, which share file-level
 * counters and saved pointers with it. Expected times come from the same calendar and time zone
 * the fixture sets, so they can be compared exactly.
 */
#include "foundation/Calendar.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "mobiletimer/AlarmManager.h"
#include "mobiletimer/ClockModel.h"

#include <gtest/gtest.h>

namespace {

// Member order matters: clock_ is set before model_ is built, and model_ is destroyed before
// clock_. The constructor body runs last, so the main thread and the time zone are set after the
// model exists but before a test adds alarms.
class ClockAppTest : public ::testing::Test {
 protected:
  // Saturday 2016-11-05 00:53:20 UTC.
  static constexpr NSTimeInterval kStart = 500000000;
  ClockAppTest() : clock_(useVirtualClock(kStart)) {
    setMainThreadToCurrent();
    EXPECT_TRUE(NSTimeZone::setDefaultTimeZone("UTC"));
  }

  // Seconds are set to 0, so the result is the start of the minute. at(2016, 11, 5, 0, 53) gives
  // 499999980, which is 20 seconds before kStart.
  static double at(long year, long month, long day, long hour, long minute) {
    auto c = std::static_pointer_cast<NSDateComponents>(class_createInstance(NSDateComponents::staticClass()));
    c->year = year;
    c->month = month;
    c->day = day;
    c->hour = hour;
    c->minute = minute;
    c->second = 0;
    return NSCalendar::currentCalendar()->dateFromComponents(*c)->timeIntervalSinceReferenceDate();
  }
  // An answer that is nil or not an NSDate becomes nullopt, so a missing date can be compared in
  // the same way as a time.
  static std::optional<double> fireTime(const id& alarm) {
    auto date = std::dynamic_pointer_cast<NSDate>(send<id>(alarm, "nextFireDate"_sel));
    if (!date) return std::nullopt;
    return date->timeIntervalSinceReferenceDate();
  }

  std::shared_ptr<VirtualClock> clock_;
  // Held in an optional so that a test can destroy the model before its own end and look at what
  // is left.
  std::optional<ClockModel> model_{std::in_place};
};

TEST_F(ClockAppTest, NextFireDateIsTheNextRingingAfterNow) {
  // Here days is a bit mask, and 0 means no repeat. Now is 00:53:20, so 0:53 began 20 seconds ago
  // and moves to the next day, while a Saturday-only alarm at 0:30 has to wait from the 5th to the
  // 12th.
  struct Case {
    const char* what;
    NSInteger hour, minute;
    bool active;
    NSUInteger days;
    std::optional<double> expected;
  } cases[] = {
      {"later today", 7, 30, true, 0, at(2016, 11, 5, 7, 30)},
      {"passed today: tomorrow", 0, 30, true, 0, at(2016, 11, 6, 0, 30)},
      {"this very minute has begun: tomorrow", 0, 53, true, 0, at(2016, 11, 6, 0, 53)},
      {"weekdays, on a Saturday: Monday", 7, 30, true, Alarm::Weekdays, at(2016, 11, 7, 7, 30)},
      {"Saturdays only, passed today: a week on", 0, 30, true, Alarm::Saturday, at(2016, 11, 12, 0, 30)},
      {"Saturdays only, later today", 23, 0, true, Alarm::Saturday, at(2016, 11, 5, 23, 0)},
      {"off: none", 7, 30, false, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    auto alarm = Alarm::make(c.hour, c.minute, c.active, c.days);
    EXPECT_EQ(fireTime(alarm), c.expected) << c.what;
  }

  // Computed afresh from the clock at every ask.
  auto alarm = Alarm::make(7, 30);
  // The same alarm object is asked after its time has passed. A date stored when the alarm was
  // made would still say the 5th.
  clock_->set(at(2016, 11, 5, 8, 0));
  EXPECT_EQ(fireTime(alarm), at(2016, 11, 6, 7, 30));
}

TEST_F(ClockAppTest, AlarmsAreReadByMessage) {
  model_->addAlarm(6, 45, true, Alarm::Weekends);
  model_->addAlarm(21, 5, false);
  auto alarms = std::dynamic_pointer_cast<NSArray>(
      send<id>(send<id>(objc_getClass("AlarmManager"), "sharedManager"_sel), "alarms"_sel));
  ASSERT_EQ(alarms->count(), 2u);
  id first = alarms->objectAtIndex(0);
  EXPECT_EQ(send<NSInteger>(first, "hour"_sel), 6);
  EXPECT_EQ(send<NSInteger>(first, "minute"_sel), 45);
  EXPECT_TRUE(send<bool>(first, "isActive"_sel));
  // The braces turn the enumerator into the type the message returns, so both sides compare as
  // NSUInteger.
  EXPECT_EQ(send<NSUInteger>(first, "daySetting"_sel), NSUInteger{Alarm::Weekends});
  EXPECT_FALSE(send<bool>(alarms->objectAtIndex(1), "isActive"_sel));

  model_.reset();  // the app's alarms go with it
  EXPECT_TRUE(AlarmManager::sharedManager()->alarmList().empty());
}

TEST_F(ClockAppTest, RowsShowTheTimeInTheChosenForm) {
  model_->addAlarm(7, 30);
  model_->addAlarm(22, 15, false, Alarm::Weekdays);
  model_->addAlarm(0, 5, true, Alarm::Monday | Alarm::Friday);
  model_->addAlarm(12, 0, true, Alarm::EveryDay);

  // The meridiem is optional and absent in the 24-hour form, so the text then has no gap where AM
  // or PM would stand.
  auto rowsText = [&] {
    std::vector<std::string> out;
    for (const auto& r : model_->displayedRows())
      out.push_back(std::to_string(r.index) + " " + r.time + (r.meridiem ? " " + *r.meridiem : "") + " | " + r.detail);
    return out;
  };
  EXPECT_EQ(rowsText(), (std::vector<std::string>{"0 7:30 | Alarm", "1 22:15 | Alarm, weekdays",
                                                  "2 0:05 | Alarm, Mon Fri", "3 12:00 | Alarm, every day"}));
  // The rows already exist, so this also checks that a change of form reaches them. Hour 22
  // becomes 10 PM, hour 0 becomes 12 AM and hour 12 stays 12 but gains PM.
  model_->setUses24HourClock(false);
  EXPECT_EQ(rowsText(), (std::vector<std::string>{"0 7:30 AM | Alarm", "1 10:15 PM | Alarm, weekdays",
                                                  "2 12:05 AM | Alarm, Mon Fri", "3 12:00 PM | Alarm, every day"}));
}

// A library injected into the Clock app replaces both table messages; the table sends them
// through the runtime, so the replacements see every row and write what the row shows.
id (*g_previousCell)(Object*, SEL, id, id) = nullptr;
void (*g_previousWillDisplay)(Object*, SEL, id, id, id) = nullptr;
int g_cells = 0;
id countCell(Object* self, SEL sel, id table, id indexPath) {
  ++g_cells;
  return callSlot(g_previousCell, self, sel, table, indexPath);
}
// The saved implementation runs first, because the host writes its own detail text there and would
// otherwise overwrite this one.
void writeDetail(Object* self, SEL sel, id table, id cell, id indexPath) {
  callSlot(g_previousWillDisplay, self, sel, table, cell, indexPath);
  auto subviews = std::dynamic_pointer_cast<NSArray>(send<id>(send<id>(cell, "contentView"_sel), "subviews"_sel));
  id alarmView = subviews ? subviews->objectAtIndex(0) : nullptr;
  auto time = stringOf(send<id>(send<id>(send<id>(alarmView, "timeLabel"_sel), "dateLabel"_sel), "text"_sel));
  send(send<id>(alarmView, "detailLabel"_sel), "setText:"_sel, id(NSStr("rings at " + time.value_or("?"))));
}

// Both hooks go in before the alarms are added, so that the rows pass through them when they are
// first displayed.
TEST_F(ClockAppTest, TableReachesTheControllerThroughTheRuntime) {
  Class controller = objc_getClass("AlarmViewController");
  MSHookMessageEx(controller, "tableView:cellForRowAtIndexPath:"_sel, &countCell, &g_previousCell);
  MSHookMessageEx(controller, "tableView:willDisplayCell:forRowAtIndexPath:"_sel, &writeDetail, &g_previousWillDisplay);
  ASSERT_NE(g_previousCell, nullptr);
  ASSERT_NE(g_previousWillDisplay, nullptr);
  model_->addAlarm(7, 30);
  model_->addAlarm(22, 15, false);
  // Taken after both alarms are in, so the checks below count only the cells asked for by the
  // notifications: two rows each time, hence +2 and then +4.
  const int cells = g_cells;
  ASSERT_EQ(model_->displayedRows().size(), 2u);
  EXPECT_EQ(model_->displayedRows()[1].detail, "rings at 22:15");

  // A change of the clock or the time zone has every row displayed again.
  NSNotificationCenter::defaultCenter()->postNotificationName("UIApplicationSignificantTimeChangeNotification", nullptr);
  EXPECT_EQ(g_cells, cells + 2);
  NSNotificationCenter::defaultCenter()->postNotificationName("NSSystemTimeZoneDidChangeNotification", nullptr);
  EXPECT_EQ(g_cells, cells + 4);
  EXPECT_EQ(model_->displayedRows()[0].detail, "rings at 7:30");
}

TEST_F(ClockAppTest, RowCellHoldsTheAlarmViewFirst) {
  model_->addAlarm(7, 30, false);
  auto table = model_->table();
  ASSERT_NE(table, nullptr);
  auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(isKindOfClass(cell, objc_getClass("AlarmTableViewCell")));
  // One subview exactly: code that takes the alarm view by index 0, as writeDetail does, depends
  // on this.
  const auto& content = cell->contentView()->subviews();
  ASSERT_EQ(content.size(), 1u);
  EXPECT_TRUE(isKindOfClass(content[0], objc_getClass("AlarmView")));
  EXPECT_EQ(content[0]->alpha(), 0.5f);  // the host dims an alarm that is off
}

}  // namespace
