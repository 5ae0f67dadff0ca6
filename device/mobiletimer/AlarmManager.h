// The Clock app's alarms, in the order the user made them.
// Class message "sharedManager"; message "alarms" (an NSArray snapshot of Alarm). Main thread.
#pragma once

#include "mobiletimer/Alarm.h"

#include <mutex>
#include <vector>

class AlarmManager : public Object {
 public:
  explicit AlarmManager(Class cls) : Object(cls) {}
  static Class staticClass();
  static std::shared_ptr<AlarmManager> sharedManager();

  id alarms() const;
  std::vector<AlarmRef> alarmList() const;
  void addAlarm(const AlarmRef& alarm);
  bool removeAlarm(const Alarm* alarm);
  void removeAllAlarms();

 private:
  mutable std::mutex lock_;
  std::vector<AlarmRef> alarms_;
};
