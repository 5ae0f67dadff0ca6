// The Clock app's alarm list: a table controller that serves its table as data source and
// delegate, one row per alarm of AlarmManager in its order.
//
// Messages (the table sends them through the runtime):
//   long  numberOfSectionsInTableView:(id table)                        1
//   long  tableView:numberOfRowsInSection:(id table, long section)      the number of alarms
//   id    tableView:cellForRowAtIndexPath:(id table, id indexPath)      an AlarmTableViewCell with
//         the alarm's time (in the form the clock setting asks for) and the detail line
//   void  tableView:willDisplayCell:forRowAtIndexPath:(id, id cell, id) dims the row of an alarm
//         that is off
//   float tableView:heightForRowAtIndexPath:(id table, id indexPath)    80
//   "uses24HourClock", "setUses24HourClock:" (bool; the list reloads), "reloadAlarms",
//   "significantTimeChange:" (an NSNotification: the clock or the time zone changed; the list
//   reloads, so every row is displayed again).
// Main thread.
#pragma once

#include "mobiletimer/Alarm.h"
#include "uikit/UITableViewController.h"

#include <string>

class AlarmViewController : public UITableViewController {
 public:
  static constexpr const char* kCellIdentifier = "AlarmCell";
  static constexpr CGFloat kRowHeight = 80;

  explicit AlarmViewController(Class cls) : UITableViewController(cls) {}
  static Class staticClass();

  id initWithStyle(NSInteger style);
  void viewDidLoad();  // registers AlarmTableViewCell for the rows
  NSInteger numberOfSectionsInTableView(id table);
  NSInteger numberOfRowsInSection(id table, NSInteger section);
  id cellForRowAtIndexPath(id table, id indexPath);
  void willDisplayCell(id table, id cell, id indexPath);
  CGFloat heightForRowAtIndexPath(id table, id indexPath);

  bool uses24HourClock() const { return twentyFourHour_; }
  void setUses24HourClock(bool twentyFourHour);
  void reloadAlarms();
  void significantTimeChange(id notification);

  // "Alarm" and the repeat days: "Alarm", "Alarm, every day", "Alarm, weekdays", "Alarm, weekends"
  // or the days by name, "Alarm, Mon Wed Fri".
  static std::string detailText(const Alarm& alarm);

 private:
  AlarmRef alarmAt(const id& indexPath) const;

  bool twentyFourHour_ = true;
};
using AlarmViewControllerRef = std::shared_ptr<AlarmViewController>;
