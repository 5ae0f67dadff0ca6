// The device's command runner: what it knows, what it refuses, and that it never reaches the
// machine's shell.
#include "common/DeviceShell.h"
#include "common/DpkgStatus.h"
#include "common/RunningHosts.h"
#include "common/ShellLine.h"
#include "common/SupervisorRequests.h"
#include "DeviceRootTest.h"

#include <filesystem>
#include <fstream>

using namespace zk::device;
namespace fs = std::filesystem;

namespace {

using Words = std::vector<std::string>;
using Requests = std::vector<Words>;

// The first name is the one a stop request carries, the second is the process name that killall
// matches. The flag marks the home screen, whose end is asked for as "respring" instead of "stop".
const RunningHost kHomeScreen{"springboard", "SpringBoard", true};
const RunningHost kClock{"mobiletimer", "MobileTimer", false};
const RunningHost kSettings{"preferences", "Preferences", false};

// The test framework makes a new fixture object for each test, so shell_ starts with no recorded
// commands.
class DeviceShellTest : public DeviceRootTest {
 protected:
  // Replaces the whole list that killall looks in. A failed ASSERT here returns from this helper
  // alone; the test that called it goes on.
  void running(const std::vector<RunningHost>& hosts) {
    std::string error;
    ASSERT_TRUE(writeRunningHosts(hosts, &error)) << error;
  }
  // Writes the whole status file anew, so a second call replaces the first text.
  void statusFile(const std::string& text) {
    fs::create_directories(root_ + "/var/lib/dpkg");
    std::ofstream(root_ + "/var/lib/dpkg/status") << text;
  }
  DeviceShell shell_;
};

// backboardd counts as running just when the home screen does: it fails with the clock alone.
// Naming both backboardd and SpringBoard still queues one respring. "mobiletimer" fails because
// the process is called MobileTimer, and "-9" is not taken as an option, so that line ends
// nothing. Stop requests follow the order of the words, not that of the running list.
TEST_F(DeviceShellTest, KillallEndsWhatRunsAndTheHomeScreenComesBack) {
  struct Case {
    const char* line;
    std::vector<RunningHost> hosts;
    int status;
    Requests requests;
  } cases[] = {
      {"killall backboardd", {kClock, kHomeScreen}, 0, {{"respring"}}},
      {"killall SpringBoard", {kHomeScreen}, 0, {{"respring"}}},
      {"/usr/bin/killall backboardd", {kHomeScreen}, 0, {{"respring"}}},
      {"killall \"backboardd\" # restart", {kHomeScreen}, 0, {{"respring"}}},
      {"killall backboardd SpringBoard", {kHomeScreen}, 0, {{"respring"}}},
      {"killall MobileTimer", {kHomeScreen, kClock}, 0, {{"stop", "mobiletimer"}}},
      {"killall Preferences MobileTimer", {kHomeScreen, kClock, kSettings}, 0, {{"stop", "preferences"}, {"stop", "mobiletimer"}}},
      // What no process runs under fails; the others still end, as killall does.
      {"killall backboardd", {kClock}, 1, {}},
      {"killall mobiletimer", {kClock}, 1, {}},
      {"killall Nothing", {kHomeScreen, kClock}, 1, {}},
      {"killall backboardd Nothing", {kHomeScreen}, 1, {{"respring"}}},
      {"killall backboardd", {}, 1, {}},
      {"killall", {kHomeScreen}, 1, {}},
      {"killall -9 SpringBoard", {kHomeScreen}, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    running(c.hosts);
    EXPECT_EQ(shell_.system(c.line), c.status);
    // Taking the requests also empties the queue, so the next case starts with none.
    EXPECT_EQ(takeSupervisorRequests(), c.requests);
  }
}

TEST_F(DeviceShellTest, AnythingElseCannotBeStartedAndNothingRuns) {
  // The home screen runs, so that a line whose first part was carried out before the rest was
  // refused would leave a respring in the queue.
  running({kHomeScreen});
  const std::string marker = root_ + "/ran";
  const std::string touch = "touch " + marker;
  // A line is refused as a whole if it holds any shell feature beyond plain words, quotes and
  // comments: separators, pipes, substitutions, redirections, assignments, patterns, "~", open
  // quotes or a trailing backslash. The string with a zero byte needs its length, 8 + 4 + 1 + 6 =
  // 19, since a plain literal would end at "killall back".
  const std::string lines[] = {
      touch,
      "killall backboardd; " + touch,
      "killall backboardd && " + touch,
      "killall backboardd | " + touch,
      "killall backboardd\n" + touch,
      "killall $(" + touch + ")",
      "killall `" + touch + "`",
      "killall \"$(" + touch + ")\"",
      "killall backboardd > " + marker,
      "/usr/bin/dpkg -l > " + marker,
      "/bin/sh -c 'killall backboardd'",
      "X=1 killall backboardd",
      "killall back*",
      "killall ~root",
      "killall 'open",
      "killall \"open",
      "killall backboardd \\",
      std::string("killall back\0boardd", 19),
      "dpkg",
      "dpkg -s com.pellworth.zentak",
      "/usr/local/bin/dpkg -l",
      "",
      "   ",
      "# only a comment",
  };
  for (const auto& line : lines) {
    SCOPED_TRACE(line);
    // This status is distinct from the 1 that killall gives when it finds no such process.
    EXPECT_EQ(shell_.system(line), kCommandNotFound);
    EXPECT_EQ(shell_.readOutput(line), std::nullopt);
    EXPECT_TRUE(takeSupervisorRequests().empty());
  }
  // Checked after system() and readOutput() have both tried every line, as either could have
  // created the file.
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(DeviceShellTest, DpkgListsTheStatusFile) {
  // Given out of order, to show that the listing sorts by name. Only the first line of a
  // description is listed, "deinstall ok config-files" becomes "rc", and the package that is not
  // installed is left out.
  statusFile(
      "Package: zeta\nStatus: install ok installed\nVersion: 1.0\nArchitecture: iphoneos-arm\n"
      "Description: the last\n continued text\n\n"
      "Package: alpha-package\nStatus: deinstall ok config-files\nVersion: 10.2-1\nArchitecture: all\n"
      "Description: the first\n\n"
      "Package: gone\nStatus: purge ok not-installed\nDescription: not listed\n");
  // Each column is as wide as its longest entry or its heading: 13 for "alpha-package", 7 for the
  // heading "Version" because "10.2-1" has just 6, and 12 for "iphoneos-arm".
  const std::string expected =
      "Desired=Unknown/Install/Remove/Purge/Hold\n"
      "| Status=Not/Inst/Conf-files/Unpacked/halF-conf/Half-inst/trig-aWait/Trig-pend\n"
      "|/ Err?=(none)/Reinst-required (Status,Err: uppercase=bad)\n"
      "||/ Name          Version Architecture Description\n"
      "+++-=============-=======-============-===========\n"
      "rc  alpha-package 10.2-1  all          the first\n"
      "ii  zeta          1.0     iphoneos-arm the last\n";
  EXPECT_EQ(shell_.readOutput("/usr/bin/dpkg -l"), expected);
  EXPECT_EQ(shell_.readOutput("dpkg --list"), expected);
  EXPECT_EQ(shell_.system("/usr/bin/dpkg -l"), 0);
}

TEST_F(DeviceShellTest, DpkgWithoutAReadableStatusFileFails) {
  // A missing file and a malformed one fail alike with status 2, and readOutput gives no value
  // rather than an empty listing.
  EXPECT_EQ(shell_.system("/usr/bin/dpkg -l"), 2);
  EXPECT_EQ(shell_.readOutput("/usr/bin/dpkg -l"), std::nullopt);
  statusFile("this is not\na status file\n");
  EXPECT_EQ(shell_.system("/usr/bin/dpkg -l"), 2);
  EXPECT_EQ(shell_.readOutput("/usr/bin/dpkg -l"), std::nullopt);
}

TEST_F(DeviceShellTest, EveryCommandIsRecordedForTheDumpOnce) {
  running({kHomeScreen});
  shell_.system("killall backboardd");
  shell_.readOutput("/usr/bin/dpkg -l");
  shell_.system("say \"hi\"");
  // The dpkg status is 2 because this test writes no status file. Quotes inside a command are
  // escaped, so that each record stays one quoted field.
  EXPECT_EQ(shell_.takeDumpLines(), (Words{"shell \"killall backboardd\" status=0", "shell \"/usr/bin/dpkg -l\" status=2",
                                           "shell \"say \\\"hi\\\"\" status=127"}));
  EXPECT_TRUE(shell_.takeDumpLines().empty());
  shell_.system("killall Nothing");
  EXPECT_EQ(shell_.takeDumpLines(), Words{"shell \"killall Nothing\" status=1"});
  // Taking the dump lines does not shorten the records: three commands before the first take and
  // one after it make 4.
  EXPECT_EQ(shell_.records().size(), 4u);
}

TEST_F(DeviceShellTest, InstalledItIsTheProcesssShell) {
  // Holds only if no earlier test in this process left a runner installed.
  EXPECT_FALSE(DeviceShell::installed());
  auto runner = DeviceShell::install();
  EXPECT_EQ(DeviceShell::installed(), runner);
  EXPECT_EQ(&shell(), runner.get());
  EXPECT_EQ(shell().system("true"), kCommandNotFound);
  // The runner belongs to the whole process, so it is taken out again before other tests run.
  setShellRunner(nullptr);
}

TEST_F(DeviceShellTest, RequestsComeOutOldestFirstAndOnlyOnce) {
  std::string error;
  // The space must survive the queue: "two words" comes back as one word, not as two.
  ASSERT_TRUE(queueSupervisorRequest({"stop", "two words"}, &error)) << error;
  ASSERT_TRUE(queueSupervisorRequest({"respring"}, &error)) << error;
  // A name with a leading dot stands for a request still being written, and the reader must pass
  // over it although its content looks complete.
  std::ofstream(root_ + std::string(kRequestsDirectory) + "/.half-written") << "respring";
  EXPECT_EQ(takeSupervisorRequests(), (Requests{{"stop", "two words"}, {"respring"}}));
  EXPECT_TRUE(takeSupervisorRequests().empty());
  EXPECT_EQ(fs::status(root_ + kRequestsDirectory).permissions() & fs::perms::all, fs::perms::owner_all);
}

// Quoted and bare pieces that touch form one word, so a'b'"c"d is abcd, and empty quotes still
// make an empty word. In double quotes a backslash stays before an ordinary letter, while outside
// them it makes the next space literal. "#" starts a comment only at the start of a word, and x=1
// is refused only in front of the command.
TEST(ShellLine, SplitsAsTheShellDoes) {
  struct Case {
    const char* line;
    Words words;
  } cases[] = {
      {"killall backboardd", {"killall", "backboardd"}},
      {"  /usr/bin/dpkg\t-l  ", {"/usr/bin/dpkg", "-l"}},
      {"say 'two words' \"and \\\"more\\\"\"", {"say", "two words", "and \"more\""}},
      {"a'b'\"c\"d", {"abcd"}},
      {"say \"a\\b\" a\\ b", {"say", "a\\b", "a b"}},
      {"say '$HOME `x` *'", {"say", "$HOME `x` *"}},
      {"say \"\" ''", {"say", "", ""}},
      {"say x=1 a#b # comment", {"say", "x=1", "a#b"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ShellWords split = splitShellLine(c.line);
    EXPECT_TRUE(split.ok()) << split.refused;
    EXPECT_EQ(split.words, c.words);
  }
}

TEST(DpkgStatus, MalformedFilesAreRefused) {
  // In order: a line without a colon, a continuation with no field before it, a paragraph without
  // a package, a status of two words, an unknown status word, a package without a status and an
  // empty field name. One bad paragraph refuses the whole file, even when the next one is
  // complete.
  for (const char* text : {"Package zentak\n", " continued\n", "Status: install ok installed\n",
                           "Package: a\nStatus: install ok\n", "Package: a\nStatus: install fine installed\n",
                           "Package: a\n\nPackage: b\nStatus: install ok installed\n", ": empty name\n"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parseDpkgStatus(text), std::nullopt);
  }
  // Blank lines alone are a valid file with no packages, which differs from a refusal.
  auto empty = parseDpkgStatus("\n\n");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

}  // namespace
