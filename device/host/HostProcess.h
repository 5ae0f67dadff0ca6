// One host process of the simulated device (the body of `zentak-host`).
#pragma once

#include "host/HostApp.h"
#include "loader/InjectionLoader.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class VirtualClock;

namespace zk::device {

struct HostOptions {
  std::string root;      // the device root, a directory of this machine
  std::string hostName;  // "springboard"
  int readyFd = -1;      // gets "ready" or "error MESSAGE" once the host takes commands
  std::optional<double> virtualTime;  // start of a virtual clock; real time without it
  std::string timeZone;               // the process's default time zone; the machine's when empty
  long boots = 1;                     // this start of the host in the supervisor's run, from 1
};

// `zentak-host --root DIR --host NAME [--ready-fd N] [--virtual-time SECONDS] [--time-zone NAME]
//  [--boots N]`
std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, std::string* error);

class HostProcess {
 public:
  explicit HostProcess(HostOptions options);
  ~HostProcess();

  // Sets the process up, injects, starts the app and serves its control socket until `quit`.
  int run();

  // The steps of run(), on the main thread: set up, inject and start the app, open the control
  // socket; then serve it until `quit` (virtual time: on the main thread itself; real time: from a
  // control thread that hands each request to the main queue while the main run loop runs).
  bool start(std::string* error);
  void serve();
  const std::string& socketPath() const { return socketPath_; }

  // One request of the control channel, on the main thread. A dump begins with the line
  // "host NAME boots=N".
  Reply execute(const std::vector<std::string>& words);

 private:
  void useDeviceServices();
  bool openControlSocket(std::string* error);
  bool settle();
  void serveOnMainThread();
  void serveFromControlThread();
  bool serveConnection(int fd, bool onMainThread);
  void reportReady(const std::string& error);

  HostOptions options_;
  std::unique_ptr<HostApp> app_;
  std::shared_ptr<VirtualClock> clock_;
  std::vector<LoadRecord> libraries_;
  std::string socketPath_;
  int listenFd_ = -1;
  bool quitting_ = false;
};

}  // namespace zk::device
