// The Clock app's alarm rows: each time the list is about to display a row, the row's detail line
// says how long it is until its alarm rings.
//
// The row's alarm is found by the time the row shows, read as "H:mm" without any AM/PM marker, so
// a row written in 12-hour form matches the alarms at that hour of the morning. Every alarm whose
// next ringing falls on that hour and minute writes its text in turn: the last one in the alarm
// manager's order is what the row shows. Main thread.
#include "Hooks.h"

#include "TweakSettings.h"
#include "components/DateUtility.h"
#include "foundation/Calendar.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

id (*previousAlarmCellForRow)(Object*, SEL, id, id) = nullptr;
void (*previousAlarmWillDisplayCell)(Object*, SEL, id, id, id) = nullptr;

namespace {

struct TimeOfDay {
  NSInteger hour;
  NSInteger minute;
};

// The row's time as written, or nothing when the text is missing or not of the form "H:mm".
std::optional<TimeOfDay> writtenTime(const id& alarmView) {
  const auto text = stringOf(send<id>(send<id>(send<id>(alarmView, "timeLabel"_sel), "dateLabel"_sel), "text"_sel));
  if (!text) return std::nullopt;
  const auto formatter = NSDateFormatter::make();
  formatter->setDateFormat("H:mm");
  const NSDateRef parsed = formatter->dateFromString(*text);
  if (!parsed) return std::nullopt;
  return TimeOfDay{DateUtility::hour(*parsed), DateUtility::minute(*parsed)};
}

// The span's parts as the "%i" of the text takes them (a span never comes near the limits).
int asInt(long value) {
  return static_cast<int>(std::clamp<long>(value, std::numeric_limits<std::int32_t>::min(),
                                           std::numeric_limits<std::int32_t>::max()));
}

// The text for a span of whole hours and minutes; nothing for a style this version does not know.
std::optional<std::string> timeLeftText(std::int32_t style, long hours, long minutes) {
  // The minute under way counts as a whole one: 20 seconds read as 1 minute.
  const int shownHours = asInt(hours);
  const int shownMinutes = asInt(minutes + 1);
  char text[96];
  switch (style) {
    case 0:
      std::snprintf(text, sizeof text, "%i hours %i minutes", shownHours, shownMinutes);
      return std::string(text);
    case 1:
      std::snprintf(text, sizeof text, "%i hours and %i minutes left", shownHours, shownMinutes);
      return std::string(text);
    default:
      return std::nullopt;
  }
}

}  // namespace

void alarmWillDisplayCell(Object* self, SEL sel, id tableView, id cell, id indexPath) {
  callSlot(previousAlarmWillDisplayCell, self, sel, tableView, cell, indexPath);

  const auto subviews = std::dynamic_pointer_cast<NSArray>(send<id>(send<id>(cell, "contentView"_sel), "subviews"_sel));
  const id alarmView = subviews ? subviews->objectAtIndex(0) : nullptr;
  if (!respondsToSelector(alarmView, "timeLabel"_sel) || !respondsToSelector(alarmView, "detailLabel"_sel)) return;

  // One "now" for every alarm of the row.
  const NSDateRef now = NSDate::date();
  const std::optional<TimeOfDay> rowTime = writtenTime(alarmView);

  const id manager = send<id>(objc_getClass("AlarmManager"), "sharedManager"_sel);
  const auto alarms = std::dynamic_pointer_cast<NSArray>(send<id>(manager, "alarms"_sel));
  if (!alarms) return;
  const auto gregorian = NSCalendar::gregorian();
  for (const id& alarm : alarms->items()) {
    const auto fireDate = std::dynamic_pointer_cast<NSDate>(send<id>(alarm, "nextFireDate"_sel));
    if (!rowTime || !fireDate) continue;
    if (DateUtility::hour(*fireDate) != rowTime->hour || DateUtility::minute(*fireDate) != rowTime->minute) continue;

    // Days and longer spans count in hours, so two days read as 48 hours and more.
    const auto span = gregorian->componentsFromDateToDate(NSCalendarUnitHour | NSCalendarUnitMinute, *now, *fireDate);
    // Read at every match: a settings notification between two displays applies to the next.
    if (!settings().isAlarmEta.load()) continue;
    const auto text = timeLeftText(settings().alarmEtaStyle.load(), span ? span->hour : 0, span ? span->minute : 0);
    send(send<id>(alarmView, "detailLabel"_sel), "setText:"_sel, text ? id(NSStr(*text)) : id{});
  }
}

id alarmCellForRow(Object* self, SEL sel, id tableView, id indexPath) {
  return callSlot(previousAlarmCellForRow, self, sel, tableView, indexPath);
}
