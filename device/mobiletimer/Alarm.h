// One alarm of the Clock app: a time of day, on or off, and the days it repeats on.
//
// Messages: "hour", "minute" (NSInteger), "isActive" (bool), "daySetting" (NSUInteger, the
// repeat days: bit 0 Sunday ... bit 6 Saturday; 0 rings once), "repeats" (bool),
// "nextFireDate" (an NSDate, or nil for an alarm that is off).
//
// The next ringing is computed at each ask from the process clock, in the current calendar and
// time zone: the first time of day strictly after now, on a repeat day when it repeats. Main thread.
#pragma once

#include "foundation/Values.h"
#include "uikit/UIKitDefines.h"

class Alarm : public Object {
 public:
  enum Day : NSUInteger {
    Sunday = 1u << 0, Monday = 1u << 1, Tuesday = 1u << 2, Wednesday = 1u << 3,
    Thursday = 1u << 4, Friday = 1u << 5, Saturday = 1u << 6,
    Weekdays = Monday | Tuesday | Wednesday | Thursday | Friday,
    Weekends = Saturday | Sunday,
    EveryDay = Weekdays | Weekends,
  };

  explicit Alarm(Class cls) : Object(cls) {}
  static Class staticClass();
  // Hours 0 to 23, minutes 0 to 59 (values outside are brought into range).
  static std::shared_ptr<Alarm> make(NSInteger hour, NSInteger minute, bool active = true, NSUInteger days = 0);

  NSInteger hour() const { return hour_; }
  NSInteger minute() const { return minute_; }
  bool isActive() const { return active_; }
  void setActive(bool active) { active_ = active; }
  NSUInteger daySetting() const { return days_; }
  void setDaySetting(NSUInteger days) { days_ = days & EveryDay; }
  bool repeats() const { return days_ != 0; }
  id nextFireDate() const;

 private:
  NSInteger hour_ = 0;
  NSInteger minute_ = 0;
  bool active_ = true;
  NSUInteger days_ = 0;
};
using AlarmRef = std::shared_ptr<Alarm>;
