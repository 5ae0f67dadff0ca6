// zentak-host: one host app of the simulated device in a process of its own. Started by the
// supervisor (`zentak-device`); see HostProcess.h.
#include "host/HostProcess.h"

#include <cstdio>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = zk::device::parseHostOptions(args, &error);
  if (!options) {
    std::cerr << "zentak-host: " << error << "\n"
              << "usage: zentak-host --root DIR --host NAME [--ready-fd N] [--virtual-time SECONDS] [--time-zone NAME] [--boots N]\n";
    return 2;
  }
  const int status = zk::device::HostProcess(*options).run();
  // A device process is ended, not unwound: the injected libraries' statics and the platform's
  // worker threads are not torn down behind them.
  std::fflush(stdout);
  std::cerr.flush();
  ::_exit(status);
}
