// What runs on the device, as the supervisor keeps it for the hosts to read: which host processes
// are up, under which executable name, and which of them is the home screen. A host's command
// runner answers `killall` from it. Written whole, atomically, after every boot and stop.
#pragma once

#include <string>
#include <vector>

namespace zk::device {

inline constexpr const char* kRunningHostsPath = "/var/run/zentak-device/hosts.plist";

struct RunningHost {
  std::string name;        // "springboard"
  std::string executable;  // "SpringBoard"
  bool homeScreen = false;
  bool operator==(const RunningHost&) const = default;
};

bool writeRunningHosts(const std::vector<RunningHost>& hosts, std::string* error);
// In boot order; empty when the file is missing or unreadable (no supervisor runs the device).
std::vector<RunningHost> readRunningHosts();

}  // namespace zk::device
