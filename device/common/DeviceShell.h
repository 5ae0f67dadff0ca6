// The command runner of a host process. Nothing that a host or an injected bundle asks to run is
// run on this machine: the device knows two commands and answers them itself.
//   killall NAME...  "backboardd" and "SpringBoard" end the home screen, which the supervisor then
//                    starts again (loading its libraries anew); the executable of another running
//                    host ends that host. Status 0 when every NAME ran, 1 otherwise.
//   dpkg -l          the packages of "/var/lib/dpkg/status" in dpkg's list form, status 0; no
//                    readable status file: status 2 and no output.
// "killall" and "dpkg" may be written with their directory, /usr/bin. The line is split as a shell
// would split it, and anything else a shell would do with it (expand, redirect, chain) or any other
// program answers as a command that cannot be started: status 127, no output.
// Every command run is recorded, for the host's dump.
#pragma once

#include "foundation/Shell.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zk::device {

inline constexpr int kCommandNotFound = 127;

class DeviceShell : public ShellRunner {
 public:
  struct Record {
    std::string command;
    int status;
  };

  // The output is thrown away, as a command's output that nobody reads.
  int system(const std::string& command) override;
  std::optional<std::string> readOutput(const std::string& command) override;

  std::vector<Record> records() const;  // every command so far, in order
  // "shell \"COMMAND\" status=N" for each command since the last call.
  std::vector<std::string> takeDumpLines();

  // Makes a runner, installs it as the process's shell and keeps it for installed().
  static std::shared_ptr<DeviceShell> install();
  static std::shared_ptr<DeviceShell> installed();  // null until install()

 private:
  struct Outcome {
    int status;
    std::optional<std::string> output;  // given when the status is 0
  };
  Outcome run(const std::string& line);
  Outcome record(const std::string& line, Outcome outcome);

  mutable std::mutex lock_;
  std::vector<Record> records_;
  std::size_t dumped_ = 0;
};

}  // namespace zk::device
