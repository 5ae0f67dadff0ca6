/*
 * Checks the process-wide shell runner, first with a recording double that gives fixed replies,
 * then with the real shell on short commands. The first test has to end by installing null,
 * because the second relies on the real runner being back.
 */
#include "foundation/Shell.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingShell : public ShellRunner {
 public:
  int system(const std::string& command) override {
    commands.push_back(command);
    return 0;
  }
  std::optional<std::string> readOutput(const std::string& command) override {
    commands.push_back(command);
    // One command has output; any other reads as a failed one.
    if (command == "/usr/bin/dpkg -l") return std::string("ii  zentak 1.0\n");
    return std::nullopt;
  }
  std::vector<std::string> commands;
};

TEST(Shell, AnInstalledRunnerTakesEveryCommand) {
  auto fake = std::make_shared<RecordingShell>();
  setShellRunner(fake);
  EXPECT_EQ(shell().system("killall backboardd"), 0);
  EXPECT_EQ(shell().readOutput("/usr/bin/dpkg -l"), "ii  zentak 1.0\n");
  EXPECT_EQ(shell().readOutput("false"), std::nullopt);
  EXPECT_EQ(fake->commands, (std::vector<std::string>{"killall backboardd", "/usr/bin/dpkg -l", "false"}));
  setShellRunner(nullptr);
}

// The real shell, with commands this test chose: output, exit status, and a failure giving nothing.
TEST(Shell, TheRealShellReportsOutputAndStatus) {
  EXPECT_EQ(shell().readOutput("printf 'a\\nb'"), "a\nb");
  // Text printed before the failing exit is dropped, not returned in part.
  EXPECT_EQ(shell().readOutput("printf partial; exit 3"), std::nullopt);
  EXPECT_EQ(shell().system("exit 7"), 7);
  EXPECT_EQ(shell().system("true"), 0);
}

}  // namespace
