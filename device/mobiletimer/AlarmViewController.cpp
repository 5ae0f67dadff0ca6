/*
 * Feeds the alarm table from the shared AlarmManager and redraws it when the clock format or the
 * system time changes. It keeps no alarms of its own: the row count and each row's content are
 * looked up afresh in the manager's list. The text of a row is filled in when its cell is made,
 * its dimming just before it is displayed. Changes to alarms are not observed here, so whoever
 * makes one has to call reloadAlarms().
 */
#include "mobiletimer/AlarmViewController.h"

#include "foundation/NotificationCenter.h"
#include "mobiletimer/AlarmManager.h"
#include "mobiletimer/AlarmTableViewCell.h"

Class AlarmViewController::staticClass() {
  static const Class cls =
      ClassBuilder<AlarmViewController>("AlarmViewController", UITableViewController::staticClass())
          .method<&AlarmViewController::initWithStyle>("initWithStyle:")
          .method<&AlarmViewController::viewDidLoad>("viewDidLoad")
          .method<&AlarmViewController::numberOfSectionsInTableView>("numberOfSectionsInTableView:")
          .method<&AlarmViewController::numberOfRowsInSection>("tableView:numberOfRowsInSection:")
          .method<&AlarmViewController::cellForRowAtIndexPath>("tableView:cellForRowAtIndexPath:")
          .method<&AlarmViewController::willDisplayCell>("tableView:willDisplayCell:forRowAtIndexPath:")
          .method<&AlarmViewController::heightForRowAtIndexPath>("tableView:heightForRowAtIndexPath:")
          .method<&AlarmViewController::uses24HourClock>("uses24HourClock")
          .method<&AlarmViewController::setUses24HourClock>("setUses24HourClock:")
          .method<&AlarmViewController::reloadAlarms>("reloadAlarms")
          .method<&AlarmViewController::significantTimeChange>("significantTimeChange:")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(AlarmViewController)

id AlarmViewController::initWithStyle(NSInteger style) {
  id self = UITableViewController::initWithStyle(style);
  setTitle(std::string("Alarm"));
  // What the platform posts when the clock or the time zone changes under the process.
  auto center = NSNotificationCenter::defaultCenter();
  // Both notifications lead to the same method, which reloads the list.
  center->addObserver(self, "significantTimeChange:"_sel, "UIApplicationSignificantTimeChangeNotification", nullptr);
  center->addObserver(self, "significantTimeChange:"_sel, "NSSystemTimeZoneDidChangeNotification", nullptr);
  return self;
}

void AlarmViewController::viewDidLoad() {
  UITableViewController::viewDidLoad();
  // Has to come before the first row is asked for: cellForRowAtIndexPath() dequeues by this
  // identifier and returns nil unless it gets an AlarmTableViewCell.
  if (auto table = tableView()) table->registerClassForCellReuseIdentifier(AlarmTableViewCell::staticClass(), kCellIdentifier);
}

NSInteger AlarmViewController::numberOfSectionsInTableView(id) { return 1; }

NSInteger AlarmViewController::numberOfRowsInSection(id, NSInteger section) {
  return section == 0 ? static_cast<NSInteger>(AlarmManager::sharedManager()->alarmList().size()) : 0;
}

// Gives nullptr for anything but an existing row of section 0. The list may have become shorter
// since the table last counted it, so the row is checked against a fresh copy.
AlarmRef AlarmViewController::alarmAt(const id& indexPath) const {
  auto path = std::dynamic_pointer_cast<NSIndexPath>(indexPath);
  // A negative row is turned away before the cast to an unsigned type below.
  if (!path || path->section() != 0 || path->row() < 0) return nullptr;
  auto alarms = AlarmManager::sharedManager()->alarmList();
  const auto row = static_cast<std::size_t>(path->row());
  return row < alarms.size() ? alarms[row] : nullptr;
}

id AlarmViewController::cellForRowAtIndexPath(id table, id indexPath) {
  auto tableView = std::dynamic_pointer_cast<UITableView>(table);
  auto path = std::dynamic_pointer_cast<NSIndexPath>(indexPath);
  if (!tableView) return nullptr;
  auto cell = std::dynamic_pointer_cast<AlarmTableViewCell>(tableView->dequeueReusableCell(kCellIdentifier, path));
  if (!cell) return nullptr;
  if (auto alarm = alarmAt(indexPath)) {
    cell->view()->clock()->setTime(alarm->hour(), alarm->minute(), twentyFourHour_);
    cell->view()->detail()->setText(detailText(*alarm));
  }
  return cell;
}

void AlarmViewController::willDisplayCell(id, id cell, id indexPath) {
  auto alarmCell = std::dynamic_pointer_cast<AlarmTableViewCell>(cell);
  auto alarm = alarmAt(indexPath);
  if (!alarmCell || !alarm) return;
  // Set for both states, since a reused cell may still be dimmed from an alarm that was off.
  alarmCell->view()->setAlpha(alarm->isActive() ? 1.0f : 0.5f);
}

CGFloat AlarmViewController::heightForRowAtIndexPath(id, id) { return kRowHeight; }

void AlarmViewController::setUses24HourClock(bool twentyFourHour) {
  twentyFourHour_ = twentyFourHour;
  // The format is stored first, because the reload makes the cells read it again.
  reloadAlarms();
}

void AlarmViewController::reloadAlarms() {
  // With no view loaded there are no rows to refresh, and a later load reads the current alarms
  // and format anyway.
  if (!isViewLoaded()) return;
  if (auto table = tableView()) send(table, "reloadData"_sel);
}

void AlarmViewController::significantTimeChange(id) { reloadAlarms(); }

std::string AlarmViewController::detailText(const Alarm& alarm) {
  const NSUInteger days = alarm.daySetting();
  // The whole-set names are tried before single days, as the loop below would otherwise spell them
  // out: Weekends would read "Alarm, Sat Sun".
  if (days == 0) return "Alarm";
  if (days == Alarm::EveryDay) return "Alarm, every day";
  if (days == Alarm::Weekdays) return "Alarm, weekdays";
  if (days == Alarm::Weekends) return "Alarm, weekends";
  // Monday first, as the list reads.
  static const std::pair<NSUInteger, const char*> names[] = {
      {Alarm::Monday, "Mon"}, {Alarm::Tuesday, "Tue"},   {Alarm::Wednesday, "Wed"}, {Alarm::Thursday, "Thu"},
      {Alarm::Friday, "Fri"}, {Alarm::Saturday, "Sat"}, {Alarm::Sunday, "Sun"}};
  // Each name brings its own leading space: days 42 (2 + 8 + 32) gives "Alarm, Mon Wed Fri".
  std::string text = "Alarm,";
  for (const auto& [bit, name] : names)
    if (days & bit) text += std::string(" ") + name;
  return text;
}
