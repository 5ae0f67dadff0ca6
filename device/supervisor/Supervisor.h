// The device supervisor: boots and stops host processes, keeps their clocks and time zone in step,
// routes host commands, and lets every host settle after each command. It keeps the list of
// running hosts in the device root for the hosts' command runners, and performs what the hosts
// queue for it (a respring asked by `killall backboardd`) when they have settled.
#pragma once

#include "common/Control.h"
#include "supervisor/HostHandle.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zk::device {

// 2014-09-17 09:41:00 UTC, in seconds since 2001-01-01 00:00:00 UTC: where virtual time starts.
inline constexpr double kVirtualStartTime = 432639660.0;
inline constexpr const char* kVirtualStartZone = "UTC";

class Supervisor {
 public:
  // `root` is the device root (absolute, made already); `hostExecutable` the zentak-host binary.
  // A run starts afresh: no host running, nothing queued by hosts, the device's services and web
  // at their defaults.
  Supervisor(std::string root, std::string hostExecutable, bool virtualTime);
  ~Supervisor();  // every host still running is stopped

  bool isVirtual() const { return virtual_; }
  // Virtual time only: each advance also waits out its span on the wall clock, so that a run
  // unfolds at the device's pace and still prints what a run as fast as it goes prints.
  void setPaced(bool paced) { paced_ = paced; }
  const std::string& root() const { return root_; }
  double now() const;  // the device's time (virtual time only)

  Reply boot(const std::string& name);
  Reply stop(const std::string& name);
  Reply restart(const std::string& name);
  Reply respring();  // restarts the running home screen
  void stopAll();

  // Virtual time: every host moves ahead together (in steps of at most one second while several
  // run, so a notification one posts reaches the others close to when it was posted). Real time:
  // waits, then has every host run what fell due in the span.
  Reply advance(double seconds);
  // "YYYY-MM-DDTHH:MM:SS" in the device's time zone.
  Reply setTime(const std::string& localTime);
  Reply setTimeZone(const std::string& name);

  // A host command: to the one running host that takes its first word.
  Reply forward(const std::vector<std::string>& words);
  // Any request to a named host, as it stands.
  Reply send(const std::string& host, const std::vector<std::string>& words);
  // `options`: the words a host takes after "dump" (the Settings app's "views").
  Reply dump(const std::string& host, const std::vector<std::string>& options = {});
  Reply libraries(const std::string& host);

  Reply notify(const std::string& name);  // device-wide, from the supervisor
  // Deliveries and queued work in every host, round after round until nothing runs; then what the
  // hosts asked for, and the hosts settle again.
  Reply settle();

  std::vector<std::string> runningHosts() const;
  long boots(const std::string& name) const;  // the host's starts in this run

 private:
  HostHandle* find(const std::string& name) const;
  // Forgets the hosts whose processes have gone (a crash, a SIGKILL from outside), so that every
  // command sees them as not running and they can boot again.
  void dropEnded();
  Reply notRunning(const std::string& name) const;
  Reply settled(Reply reply);  // settles after a command that succeeded
  Reply settleHosts();
  Reply perform(const std::vector<std::vector<std::string>>& requests);
  Reply publishRunningHosts();

  std::string root_;
  std::string hostExecutable_;
  bool virtual_;
  bool paced_ = false;
  double now_ = kVirtualStartTime;
  std::string timeZone_;
  std::vector<std::unique_ptr<HostHandle>> hosts_;  // in boot order
  std::map<std::string, long> boots_;
  std::map<std::string, std::string> endings_;  // how a host that was dropped ended, by name
  bool performing_ = false;  // while requests are performed, settling leaves new ones queued
};

// Seconds since 2001-01-01 UTC for a local time in the process's default time zone; nullopt when
// the text is not YYYY-MM-DDTHH:MM:SS or names no such moment.
std::optional<double> parseLocalTime(const std::string& text);

}  // namespace zk::device
