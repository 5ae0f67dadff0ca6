// A command runner that runs nothing: it keeps every command line it is given and answers
// readOutput from a table of outputs (a line missing from the table cannot be started).
#pragma once

#include "foundation/Shell.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class RecordingShell : public ShellRunner {
 public:
  int system(const std::string& command) override {
    commands.push_back(command);
    return systemStatus;
  }
  std::optional<std::string> readOutput(const std::string& command) override {
    commands.push_back(command);
    const auto it = outputs.find(command);
    return it == outputs.end() ? std::nullopt : it->second;
  }

  std::vector<std::string> commands;
  std::map<std::string, std::optional<std::string>> outputs;
  int systemStatus = 0;
};

// Installs a RecordingShell for the life of the object.
class ShellInstalled {
 public:
  ShellInstalled() : shell_(std::make_shared<RecordingShell>()) { setShellRunner(shell_); }
  ~ShellInstalled() { setShellRunner(nullptr); }
  ShellInstalled(const ShellInstalled&) = delete;
  ShellInstalled& operator=(const ShellInstalled&) = delete;
  RecordingShell& operator*() const { return *shell_; }
  RecordingShell* operator->() const { return shell_.get(); }

 private:
  std::shared_ptr<RecordingShell> shell_;
};
