// The shell, as the settings bundle uses it: run a command (`system`) and read a command's output
// (`popen` in read mode). Behind one small interface that tests and the simulated device replace,
// so no test ever runs a real system command it did not choose.
#pragma once

#include <memory>
#include <optional>
#include <string>

class ShellRunner {
 public:
  virtual ~ShellRunner() = default;
  virtual int system(const std::string& command) = 0;                         // exit status
  virtual std::optional<std::string> readOutput(const std::string& command) = 0;  // nullopt: could not run
};

ShellRunner& shell();                                  // the process's runner (the real shell by default)
void setShellRunner(std::shared_ptr<ShellRunner> runner);  // null restores the real shell
