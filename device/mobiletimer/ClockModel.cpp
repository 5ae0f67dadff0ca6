/*
 * Puts the alarm list on screen and drives it as a user of the app would. Changes go to
 * AlarmManager or the controller and end in a reload; displayedRows() then reads the result back
 * from the labels in the visible cells, not from the alarms. The format and reload calls go
 * through runtime messages.
 */
#include "mobiletimer/ClockModel.h"

#include "mobiletimer/AlarmManager.h"
#include "uikit/UILabel.h"

ClockModel::ClockModel()
    : window_(UIWindow::make()),
      controller_(std::dynamic_pointer_cast<AlarmViewController>(
          UITableViewController::make(UITableViewStylePlain, AlarmViewController::staticClass()))) {
  window_->setRootViewController(controller_);
  window_->makeKeyAndVisible();
}

ClockModel::~ClockModel() {
  window_->setHidden(true);  // the application keeps every visible window
  // Takes out only the alarms added through this model; others in the shared manager stay.
  for (const auto& alarm : alarms_) AlarmManager::sharedManager()->removeAlarm(alarm.get());
}

AlarmRef ClockModel::addAlarm(NSInteger hour, NSInteger minute, bool active, NSUInteger days) {
  auto alarm = Alarm::make(hour, minute, active, days);
  // Must precede the reload, which counts and reads the manager's alarms.
  AlarmManager::sharedManager()->addAlarm(alarm);
  alarms_.push_back(alarm);
  reload();
  return alarm;
}

bool ClockModel::uses24HourClock() const { return send<bool>(controller_, "uses24HourClock"_sel); }

void ClockModel::setUses24HourClock(bool twentyFourHour) { send(controller_, "setUses24HourClock:"_sel, twentyFourHour); }

void ClockModel::reload() { send(controller_, "reloadAlarms"_sel); }

UITableViewRef ClockModel::table() const { return controller_ ? controller_->tableView() : nullptr; }

std::vector<ClockModel::Row> ClockModel::displayedRows() const {
  std::vector<Row> rows;
  auto tableView = table();
  if (!tableView) return rows;
  for (const auto& path : tableView->indexPathsForVisibleRows()) {
    auto cell = tableView->cellForRowAtIndexPath(path);
    // A skipped row leaves a gap in the result, which is why each Row carries its own table index.
    if (!cell) continue;
    // Read as the screen shows it: the content view's first subview is the row's alarm view.
    const auto& content = cell->contentView()->subviews();
    id alarmView = content.empty() ? nullptr : id(content.front());
    auto label = [](const id& l) { return stringOf(send<id>(l, "text"_sel)).value_or(""); };
    Row row;
    row.index = path->row();
    id clock = send<id>(alarmView, "timeLabel"_sel);
    row.time = label(send<id>(clock, "dateLabel"_sel));
    id meridiem = send<id>(clock, "meridiemLabel"_sel);
    // A hidden marker counts as absent, so the 24-hour form leaves meridiem empty.
    if (meridiem && !send<bool>(meridiem, "isHidden"_sel)) row.meridiem = label(meridiem);
    row.detail = label(send<id>(alarmView, "detailLabel"_sel));
    rows.push_back(std::move(row));
  }
  return rows;
}
