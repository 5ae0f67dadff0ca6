/*
 * Runs the Clock app from text commands and reports its rows as text lines. start() creates the
 * ClockModel and stop() destroys it; in between, handleCommand() parses words into alarms or a
 * clock format and passes them to the model. dump() combines what the rows display with the on/off
 * state of the alarms behind them.
 */
#include "mobiletimer/MobileTimerApp.h"

#include "common/Words.h"
#include "host/DumpFormat.h"
#include "mobiletimer/AlarmManager.h"

#include <cctype>

using zk::device::CommandResult;
using zk::device::DumpLine;

ZK_REGISTER_HOST_APP("mobiletimer", MobileTimerApp)

std::optional<std::pair<NSInteger, NSInteger>> MobileTimerApp::parseTime(const std::string& text) {
  const auto colon = text.find(':');
  // One or two digits, a colon, then exactly two: "7:30" has its colon at 1 and size 4, while
  // "7:5" is refused.
  if (colon == std::string::npos || colon == 0 || colon > 2 || text.size() != colon + 3) return std::nullopt;
  // Every other character must be a digit, so the conversions below cannot throw and no sign gets
  // through.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (i != colon && !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  const NSInteger hour = std::stol(text.substr(0, colon));
  const NSInteger minute = std::stol(text.substr(colon + 1));
  if (hour > 23 || minute > 59) return std::nullopt;
  return std::make_pair(hour, minute);
}

std::optional<NSUInteger> MobileTimerApp::parseDays(const std::string& text) {
  if (text == "daily") return NSUInteger{Alarm::EveryDay};
  if (text == "weekdays") return NSUInteger{Alarm::Weekdays};
  if (text == "weekends") return NSUInteger{Alarm::Weekends};
  static const std::pair<const char*, NSUInteger> names[] = {
      {"sun", Alarm::Sunday}, {"mon", Alarm::Monday}, {"tue", Alarm::Tuesday}, {"wed", Alarm::Wednesday},
      {"thu", Alarm::Thursday}, {"fri", Alarm::Friday}, {"sat", Alarm::Saturday}};
  // Days are combined as bits, so their order does not matter and a repeated day changes nothing.
  NSUInteger days = 0;
  std::size_t start = 0;
  // The equal case matters: after "mon," start is 4, the size of the text, and the empty last day
  // is refused. Empty text fails the same way.
  while (start <= text.size()) {
    const auto comma = text.find(',', start);
    const std::string day = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    bool known = false;
    for (const auto& [name, bit] : names)
      if (day == name) {
        days |= bit;
        known = true;
      }
    if (!known) return std::nullopt;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return days;
}

void MobileTimerApp::start() { model_ = std::make_unique<ClockModel>(); }

// Destroying the model also hides its window and removes its alarms from the manager.
void MobileTimerApp::stop() { model_.reset(); }

CommandResult MobileTimerApp::handleCommand(const std::vector<std::string>& words) {
  // No command works before start() or after stop().
  if (!model_) return CommandResult::failure("the Clock app has not started");
  if (words.size() >= 3 && words[0] == "alarm" && words[1] == "add") {
    auto time = parseTime(words[2]);
    if (!time) return CommandResult::failure("the alarm time takes HH:MM, not " + zk::device::quoteWord(words[2]));
    bool active = true;
    NSUInteger days = 0;
    // Options may come in either order, and a later repeat= replaces an earlier one. A bad option
    // returns before any alarm is added.
    for (std::size_t i = 3; i < words.size(); ++i) {
      if (words[i] == "off") {
        active = false;
      } else if (words[i].rfind("repeat=", 0) == 0) {
        auto parsed = parseDays(words[i].substr(7));
        if (!parsed) return CommandResult::failure("repeat= takes daily, weekdays, weekends or days such as mon,wed,fri");
        days = *parsed;
      } else {
        return CommandResult::failure("usage: alarm add HH:MM [off] [repeat=DAYS]");
      }
    }
    model_->addAlarm(time->first, time->second, active, days);
    return CommandResult::success();
  }
  if (words.size() == 3 && words[0] == "clock" && words[1] == "format" && (words[2] == "12h" || words[2] == "24h")) {
    model_->setUses24HourClock(words[2] == "24h");
    return CommandResult::success();
  }
  // Reached by a clock command of another shape, which gets its own usage text; the rest get the
  // alarm usage.
  if (!words.empty() && words[0] == "clock") return CommandResult::failure("usage: clock format 12h|24h");
  return CommandResult::failure("usage: alarm add HH:MM [off] [repeat=DAYS]");
}

std::vector<std::string> MobileTimerApp::dump() {
  std::vector<std::string> lines;
  if (!model_) return lines;
  // The rows follow the manager's order, so a row's index also finds its alarm in this copy.
  const auto alarms = AlarmManager::sharedManager()->alarmList();
  for (const auto& row : model_->displayedRows()) {
    DumpLine line("alarm-row");
    line.word(std::to_string(row.index)).string("time", row.time).string("detail", row.detail);
    if (row.meridiem) line.string("meridiem", *row.meridiem);
    const auto index = static_cast<std::size_t>(row.index);
    // A row still on screen past the end of the list is reported without its state.
    if (index < alarms.size()) line.yesNo("on", alarms[index]->isActive());
    lines.push_back(line);
  }
  return lines;
}
