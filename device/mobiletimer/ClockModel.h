// The Clock app as a whole, for the host process, the tests and the scenario scripts: the alarm
// list (AlarmViewController) as the root of a visible key window, and the alarms of AlarmManager.
// Each change reloads the list, so its rows are made and displayed again through the table's
// data source and delegate messages.
//
// One model per process, on the main thread. Destroying it takes its alarms out of AlarmManager.
#pragma once

#include "mobiletimer/AlarmViewController.h"
#include "uikit/UIWindow.h"

#include <optional>
#include <string>
#include <vector>

class ClockModel {
 public:
  ClockModel();
  ~ClockModel();
  ClockModel(const ClockModel&) = delete;
  ClockModel& operator=(const ClockModel&) = delete;

  AlarmRef addAlarm(NSInteger hour, NSInteger minute, bool active = true, NSUInteger days = 0);
  bool uses24HourClock() const;
  void setUses24HourClock(bool twentyFourHour);
  void reload();

  // The rows the table shows, in order, as they read on screen.
  struct Row {
    NSInteger index = 0;
    std::string time;                     // the digits of the time label
    std::optional<std::string> meridiem;  // "AM" or "PM" in the 12-hour form
    std::string detail;                   // the detail label's text
  };
  std::vector<Row> displayedRows() const;

  const AlarmViewControllerRef& controller() const { return controller_; }
  UITableViewRef table() const;

 private:
  std::shared_ptr<UIWindow> window_;
  AlarmViewControllerRef controller_;
  std::vector<AlarmRef> alarms_;
};
