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
  // The command's whole output when it ran and exited with status 0; nullopt when it could not
  // run or exited otherwise (the settings bundle's shellCommand answers nothing then).
  virtual std::optional<std::string> readOutput(const std::string& command) = 0;
};

ShellRunner& shell();                                  // the process's runner (the real shell by default)
void setShellRunner(std::shared_ptr<ShellRunner> runner);  // null restores the real shell
