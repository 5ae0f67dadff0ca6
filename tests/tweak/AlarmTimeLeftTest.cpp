// The time left written on the Clock app's alarm rows.
#include "Tweak.h"
#include "TweakSettings.h"

#include "FakeHosts.h"
#include "TweakFixture.h"
#include "foundation/Calendar.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// Seconds, the unit of NSDate's reference-date values, so spans built from these add directly to a
// fire date.
constexpr double kMinute = 60, kHour = 3600, kDay = 86400;

class AlarmTimeLeftTest : public TweakFixture {
 protected:
  // The Clock app's classes are registered before InitializeTweak runs, and the controller is made
  // only after it. The record of host calls is emptied so that a test compares only the calls it
  // caused itself.
  void SetUp() override {
    TweakFixture::SetUp();
    fakes::registerClockApp();
    fakes::g_hostCalls.clear();
    InitializeTweak();
    controller_ = fakes::make("AlarmViewController");
  }
  // One test moves the default time zone to Asia/Kolkata. It goes back to UTC here because literal
  // times such as 7:30 and 10:41 in the other tests hold only in UTC.
  void TearDown() override {
    NSTimeZone::setDefaultTimeZone("UTC");
    TweakFixture::TearDown();
  }
  // The time a row shows for an alarm ringing at `date`, in the 24-hour form.
  static std::string rowTime(double date) {
    // The text keeps hour and minute and drops the date, so alarms exactly a day apart give the
    // same row time. The formatter is made anew at each call and follows the default zone of that
    // moment.
    auto formatter = NSDateFormatter::make();
    formatter->setDateFormat("H:mm");
    return formatter->stringFromDate(*NSDate::withTimeIntervalSinceReferenceDate(date));
  }
  // What the row's detail line reads after the host has displayed it.
  std::optional<std::string> display(const fakes::AlarmRow& row) {
    send(controller_, "tableView:willDisplayCell:forRowAtIndexPath:"_sel, id{}, row.cell, id{});
    return row.detail->text();
  }
  // Builds a new row for each call, so text written by an earlier display cannot pass for a result
  // of this one.
  std::optional<std::string> displayRow(std::optional<std::string> time) { return display(fakes::makeAlarmRow(time)); }

  std::shared_ptr<fakes::FakeObject> controller_;
};

TEST_F(AlarmTimeLeftTest, WorkedValuesInBothWordingsAndTwoTimeZones) {
  struct Case {
    double span;
    int hours, minutes;
  };
  // Minutes are the whole minutes left plus one, without a carry into the hours: 59 min 30 s gives
  // 0 hours 60 minutes, and exactly 2 h gives 2 hours 1 minute. Hours do not roll over into days:
  // 2 days, 3 h and 10 min give 51 hours 11 minutes.
  const Case cases[] = {
      {20, 0, 1},
      {59 * kMinute + 30, 0, 60},
      {kHour + 29 * kMinute + 30, 1, 30},
      {2 * kHour, 2, 1},
      {2 * kDay + 3 * kHour + 10 * kMinute, 51, 11},
  };
  for (const char* zone : {"UTC", "Asia/Kolkata"}) {
    ASSERT_TRUE(NSTimeZone::setDefaultTimeZone(zone));
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(zone) + ", span " + std::to_string(c.span));
      const double fire = kStart + c.span;
      fakes::setAlarms({fire});
      const std::string h = std::to_string(c.hours), m = std::to_string(c.minutes);
      settings().alarmEtaStyle.store(0);
      EXPECT_EQ(displayRow(rowTime(fire)), h + " hours " + m + " minutes");
      settings().alarmEtaStyle.store(1);
      EXPECT_EQ(displayRow(rowTime(fire)), h + " hours and " + m + " minutes left");
    }
  }
  EXPECT_EQ(rowTime(kStart), "15:11");  // the rows really were written in the zone's own time
}

TEST_F(AlarmTimeLeftTest, TheHostDisplaysTheRowFirst) {
  fakes::setAlarms({kStart + kHour});
  auto row = fakes::makeAlarmRow(rowTime(kStart + kHour));
  display(row);
  EXPECT_EQ(fakes::g_hostCalls, std::vector<std::string>{"willDisplayCell"});
  EXPECT_EQ(row.detail->text(), "1 hours and 1 minutes left");
}

// Style 2 has no wording. A row that matches the 10:41 alarm loses its text, while the 11:41 row
// keeps the "Alarm" it was made with.
TEST_F(AlarmTimeLeftTest, AnUnknownWordingClearsAMatchingRowOnly) {
  fakes::setAlarms({kStart + kHour});
  settings().alarmEtaStyle.store(2);
  EXPECT_EQ(displayRow(rowTime(kStart + kHour)), std::nullopt);
  EXPECT_EQ(displayRow(rowTime(kStart + 2 * kHour)), "Alarm");
}

// From 9:41, tomorrow's 7:30 is 21 h 49 min away and the next one 45 h 49 min, shown as 50 minutes
// after the added one. A row carries no day, so both alarms match and the later entry of the list
// overwrites the earlier, whatever their dates.
TEST_F(AlarmTimeLeftTest, AlarmsAtTheSameTimeOnDifferentDaysAllWriteTheLastOnesText) {
  // Tomorrow at 7:30 and the day after at 7:30, in that order and the other.
  const double tomorrow = kStart + kDay - 2 * kHour - 11 * kMinute;
  const double dayAfter = tomorrow + kDay;
  ASSERT_EQ(rowTime(tomorrow), "7:30");
  fakes::setAlarms({tomorrow, dayAfter});
  EXPECT_EQ(displayRow("7:30"), "45 hours and 50 minutes left");
  EXPECT_EQ(displayRow("07:30"), "45 hours and 50 minutes left");
  fakes::setAlarms({dayAfter, tomorrow});
  EXPECT_EQ(displayRow("7:30"), "21 hours and 50 minutes left");
}

TEST_F(AlarmTimeLeftTest, ARowWrittenInTwelveHourFormReadsAsTheMorning) {
  const double evening = kStart + 9 * kHour + 49 * kMinute;  // today at 19:30
  ASSERT_EQ(rowTime(evening), "19:30");
  fakes::setAlarms({evening});
  EXPECT_EQ(displayRow("7:30"), "Alarm");  // its own evening alarm does not match
  const double morning = kStart + kDay - 2 * kHour - 11 * kMinute;
  fakes::setAlarms({evening, morning});
  EXPECT_EQ(displayRow("7:30"), "21 hours and 50 minutes left");
}

// The first alarm has no fire date; the closing 10:41 check shows that such an entry does not keep
// the next one from matching.
TEST_F(AlarmTimeLeftTest, RowsAndAlarmsThatCannotMatchLeaveTheRowAlone) {
  fakes::setAlarms({std::nullopt, kStart + kHour});
  for (const std::optional<std::string>& time : std::vector<std::optional<std::string>>{
           std::nullopt, "", "10.41", "10:41 AM", "25:00", "1041"}) {
    EXPECT_EQ(displayRow(time), "Alarm") << time.value_or("(no text)");
  }
  EXPECT_EQ(displayRow("10:41"), "1 hours and 1 minutes left");
}

TEST_F(AlarmTimeLeftTest, ACellWithoutAnAlarmViewIsLeftAsTheHostMadeIt) {
  fakes::setAlarms({kStart + kHour});
  auto empty = UITableViewCell::make();
  send(controller_, "tableView:willDisplayCell:forRowAtIndexPath:"_sel, id{}, empty, id{});
  EXPECT_TRUE(empty->contentView()->subviews().empty());
  // A first subview that is not an alarm view.
  auto other = UITableViewCell::make();
  auto label = UILabel::make();
  label->setText(std::string("9:41"));
  other->contentView()->addSubview(label);
  send(controller_, "tableView:willDisplayCell:forRowAtIndexPath:"_sel, id{}, other, id{});
  EXPECT_EQ(label->text(), "9:41");
  EXPECT_EQ(fakes::g_hostCalls, (std::vector<std::string>{"willDisplayCell", "willDisplayCell"}));
}

// setAlarms is not called here, and the assertion makes sure that no AlarmManager class exists
// before the row is displayed.
TEST_F(AlarmTimeLeftTest, WithoutAnAlarmManagerNothingMatches) {
  ASSERT_EQ(objc_getClass("AlarmManager"), nullptr);
  EXPECT_EQ(displayRow("10:41"), "Alarm");
}

TEST_F(AlarmTimeLeftTest, TheSwitchIsReadAtEveryDisplay) {
  fakes::setAlarms({kStart + kHour});
  auto row = fakes::makeAlarmRow("10:41");
  EXPECT_EQ(display(row), "1 hours and 1 minutes left");
  settings().isAlarmEta.store(false);
  // Switched off, the display leaves the text as it finds it, so without this reset the earlier
  // time left would still be there.
  row.detail->setText(std::string("Alarm"));  // the host writes the row anew
  EXPECT_EQ(display(row), "Alarm");
  settings().isAlarmEta.store(true);
  EXPECT_EQ(display(row), "1 hours and 1 minutes left");
}

TEST_F(AlarmTimeLeftTest, TheCellForARowIsTheHosts) {
  auto cell = UITableViewCell::make();
  controller_->answer("nextCell", cell);
  EXPECT_EQ(send<id>(controller_, "tableView:cellForRowAtIndexPath:"_sel, id{}, id{}), cell);
  EXPECT_EQ(fakes::g_hostCalls, std::vector<std::string>{"cellForRow"});
}

}  // namespace
