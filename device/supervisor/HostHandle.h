// The supervisor's side of one running host process: started with `zentak-host`, reached through
// its control socket, ended with `quit`.
#pragma once

#include "common/Control.h"

#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zk::device {

struct BootSpec {
  std::string hostExecutable;  // the zentak-host binary
  std::string root;            // the device root
  std::string name;            // "springboard"
  std::optional<double> virtualTime;
  std::string timeZone;
  long boots = 1;  // the host's starts in this run of the supervisor, this one included
};

class HostHandle {
 public:
  // Starts the process and waits until it takes commands. Null with *error on failure.
  static std::unique_ptr<HostHandle> boot(const BootSpec& spec, std::string* error);
  ~HostHandle();  // a host still running is killed

  const std::string& name() const { return name_; }
  const std::string& bundleIdentifier() const { return bundle_; }
  const std::string& executableName() const { return executable_; }
  bool isHomeScreen() const { return homeScreen_; }
  const std::vector<std::string>& commandWords() const { return commands_; }
  bool takes(const std::string& word) const;

  // A failure when the host answers one, or when it has ended.
  Reply request(const std::vector<std::string>& words);
  // Asks the host to end and waits for it.
  bool quit(std::string* error);
  // Whether the process has gone: crashed, killed from outside, or found dead by a request. An
  // ended process is reaped here, and endedHow() then says how it ended.
  bool hasEnded();
  const std::string& endedHow() const { return endedHow_; }

 private:
  HostHandle() = default;
  // Reaps the process (killing it first when asked and it is still there) and says how it ended.
  std::string endedText(bool killFirst);
  // What waitpid answered for the process, kept in endedHow_; the process is then forgotten.
  const std::string& reaped(pid_t waited, int status);

  std::string name_;
  std::string bundle_;
  std::string executable_;
  bool homeScreen_ = false;
  std::vector<std::string> commands_;
  pid_t pid_ = -1;
  std::string endedHow_;  // "it ended with signal 9 (Killed)", once it has
  std::unique_ptr<Channel> channel_;
};

}  // namespace zk::device
