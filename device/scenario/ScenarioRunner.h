// Scenario scripts: one command per line, `#` starts a comment, quoted strings with C escapes.
// The runner executes them against a Supervisor, prints dumps and host answers, and checks
// `expect` lines against the last dump. The first failure stops a script with FILE:LINE: MESSAGE.
#pragma once

#include "common/Control.h"
#include "supervisor/Supervisor.h"

#include <ostream>
#include <string>
#include <vector>

namespace zk::device {

class ScenarioRunner {
 public:
  // Relative file names in commands (prefs copy, library install, file put, web serve) are taken
  // from `baseDirectory`.
  ScenarioRunner(Supervisor& supervisor, std::ostream& out);

  void setBaseDirectory(std::string dir) { baseDirectory_ = std::move(dir); }
  // Where `library install NAME LIB` finds a LIB given as a bare name: LIBDIR/libLIB.so.
  void setLibraryDirectory(std::string dir) { libraryDirectory_ = std::move(dir); }

  // Runs a whole script; errors go to `err` as FILE:LINE: MESSAGE. True when every line passed.
  bool runScript(const std::string& text, const std::string& fileName, std::ostream& err);
  // One line; false with *error (without the FILE:LINE prefix) when it failed.
  bool runLine(const std::string& line, std::string* error);
  // One command, its words unquoted.
  Reply execute(const std::vector<std::string>& words);

  // Every command execute() takes, one a line with its form, for the shell's `help`.
  static const char* help();

  const std::vector<std::string>& lastDump() const { return lastDump_; }

 private:
  Reply showDump(const std::string& host, Reply reply);
  Reply expect(const std::vector<std::string>& words, bool present);
  Reply prefs(const std::vector<std::string>& words);
  Reply time(const std::vector<std::string>& words);
  Reply library(const std::vector<std::string>& words);
  Reply file(const std::vector<std::string>& words);
  Reply web(const std::vector<std::string>& words);
  Reply service(const std::vector<std::string>& words);
  std::string pathOf(const std::string& file) const;

  Supervisor& supervisor_;
  std::ostream& out_;
  std::string baseDirectory_ = ".";
  std::string libraryDirectory_;
  std::string lastDumpHost_;
  std::vector<std::string> lastDump_;
  bool haveDump_ = false;
};

}  // namespace zk::device
