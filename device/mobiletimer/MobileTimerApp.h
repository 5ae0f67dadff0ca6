// The Clock app as a host app of the simulated device ("mobiletimer", com.apple.mobiletimer).
//
// Commands:
//   alarm add HH:MM [off] [repeat=DAYS]   DAYS: daily, weekdays, weekends, or days such as mon,wed,fri
//   clock format 12h|24h
//
// Dump, one line per row the alarm list shows:
//   alarm-row N time="TEXT" detail="TEXT" [meridiem="AM|PM"] on=yes|no
// (time: the digits of the row's time label; meridiem only in the 12-hour form).
#pragma once

#include "host/HostApp.h"
#include "mobiletimer/ClockModel.h"

#include <memory>

class MobileTimerApp : public zk::device::HostApp {
 public:
  std::string name() const override { return "mobiletimer"; }
  std::string bundleIdentifier() const override { return "com.apple.mobiletimer"; }
  std::string executableName() const override { return "MobileTimer"; }
  std::vector<std::string> frameworkBundleIdentifiers() const override { return {"com.apple.UIKit"}; }
  std::vector<std::string> commandWords() const override { return {"alarm", "clock"}; }

  void start() override;
  zk::device::CommandResult handleCommand(const std::vector<std::string>& words) override;
  std::vector<std::string> dump() override;
  void stop() override;

  ClockModel* model() { return model_.get(); }

  // "7:30" or "07:30" (hour 0 to 23, two digits of minute).
  static std::optional<std::pair<NSInteger, NSInteger>> parseTime(const std::string& text);
  // "daily", "weekdays", "weekends", or a comma list of mon tue wed thu fri sat sun.
  static std::optional<NSUInteger> parseDays(const std::string& text);

 private:
  std::unique_ptr<ClockModel> model_;
};
