// A command line as a shell would split it into words, for the device's command runner. Only a
// plain command is taken: words separated by blanks, with single quotes, double quotes and
// backslashes as the shell reads them, and a '#' comment. Anything the shell would expand, redirect
// or chain (variables, command substitution, globs, tildes, pipes, lists, redirections,
// assignments, several lines) makes the line refused, so no line ever means more than its words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zk::device {

struct ShellWords {
  std::vector<std::string> words;
  std::string refused;  // why the line is not a plain command; empty when it is
  bool ok() const { return refused.empty(); }
};

ShellWords splitShellLine(std::string_view line);

}  // namespace zk::device
