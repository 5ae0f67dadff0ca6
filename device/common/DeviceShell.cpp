/*
 * Answers shell commands inside the process, without starting a program. A line is split into
 * words, matched against the known commands, and turned into a status and perhaps an output; both
 * public entry points then record it, failures included, and hand back their half of the result.
 * Ending a host is only requested here: the request is queued for the supervisor. The records and
 * the dump position share one lock, while the installed shell has its own.
 */
#include "common/DeviceShell.h"

#include "common/DpkgStatus.h"
#include "common/RunningHosts.h"
#include "common/ShellLine.h"
#include "common/SupervisorRequests.h"
#include "common/Words.h"
#include "foundation/DeviceFiles.h"

#include <algorithm>

namespace zk::device {

namespace {

constexpr int kKillallNoProcess = 1;
constexpr int kDpkgError = 2;

// Process names that stand for the home screen: ending backboardd takes SpringBoard with it.
bool namesHomeScreen(const std::string& name, const RunningHost& host) {
  // The home screen answers to three names, but only on the host marked as such; another host is
  // matched by its executable alone.
  return host.homeScreen && (name == "backboardd" || name == "SpringBoard" || name == host.executable);
}

bool isProgram(const std::string& word, const std::string& program) {
  return word == program || word == "/usr/bin/" + program;
}

// Each NAME asks the supervisor to end what runs under it; the home screen comes back.
int killall(const std::vector<std::string>& names) {
  if (names.empty()) return kKillallNoProcess;
  const auto hosts = readRunningHosts();
  std::vector<std::vector<std::string>> requests;
  bool everyNameRan = true;
  for (const std::string& name : names) {
    // Requests are sent only after this loop, so a bad word anywhere in the line means that
    // nothing is ended.
    if (name.empty() || name.front() == '-') return kKillallNoProcess;  // no options on this device
    auto host = std::find_if(hosts.begin(), hosts.end(), [&](const RunningHost& h) {
      return namesHomeScreen(name, h) || (!h.homeScreen && name == h.executable);
    });
    if (host == hosts.end()) {
      // An unknown name doesn't stop the others: they are still ended, and the status reports the
      // miss.
      everyNameRan = false;
      continue;
    }
    std::vector<std::string> request = host->homeScreen ? std::vector<std::string>{"respring"}
                                                        : std::vector<std::string>{"stop", host->name};
    // "killall backboardd SpringBoard" yields "respring" twice; the second is dropped so the home
    // screen restarts once.
    if (std::find(requests.begin(), requests.end(), request) == requests.end()) requests.push_back(std::move(request));
  }
  for (const auto& request : requests) {
    // Requests queued before a failure stay queued.
    if (!queueSupervisorRequest(request, nullptr)) return kKillallNoProcess;
  }
  return everyNameRan ? 0 : kKillallNoProcess;
}

}  // namespace

DeviceShell::Outcome DeviceShell::run(const std::string& line) {
  const ShellWords split = splitShellLine(line);
  if (!split.ok() || split.words.empty()) return {kCommandNotFound, std::nullopt};
  const auto& words = split.words;
  if (isProgram(words[0], "killall")) {
    const int status = killall(std::vector<std::string>(words.begin() + 1, words.end()));
    // Success has an empty output, which differs from the nullopt of a failed command.
    return {status, status == 0 ? std::optional<std::string>("") : std::nullopt};
  }
  if (isProgram(words[0], "dpkg") && words.size() == 2 && (words[1] == "-l" || words[1] == "--list")) {
    auto bytes = NSFileManager::defaultManager()->contentsAtPath(kDpkgStatusPath);
    auto packages = bytes ? parseDpkgStatus(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))
                          : std::nullopt;
    // An unreadable file and one that does not parse end the same way.
    if (!packages) return {kDpkgError, std::nullopt};
    return {0, formatDpkgList(std::move(*packages))};
  }
  return {kCommandNotFound, std::nullopt};
}

DeviceShell::Outcome DeviceShell::record(const std::string& line, Outcome outcome) {
  // The command has already run when the lock is taken, so a slow one doesn't block other threads'
  // records.
  std::lock_guard guard(lock_);
  records_.push_back({line, outcome.status});
  return outcome;
}

int DeviceShell::system(const std::string& command) { return record(command, run(command)).status; }

std::optional<std::string> DeviceShell::readOutput(const std::string& command) {
  return record(command, run(command)).output;
}

std::vector<DeviceShell::Record> DeviceShell::records() const {
  std::lock_guard guard(lock_);
  return records_;
}

std::vector<std::string> DeviceShell::takeDumpLines() {
  std::lock_guard guard(lock_);
  std::vector<std::string> lines;
  // dumped_ counts the records already handed out: with 5 records and dumped_ at 3, this gives the
  // last two. Records are kept, so records() still returns them all.
  for (std::size_t i = dumped_; i < records_.size(); ++i)
    lines.push_back("shell " + quoteString(records_[i].command) + " status=" + std::to_string(records_[i].status));
  dumped_ = records_.size();
  return lines;
}

namespace {
// A static inside a function is built on first use, so these work even when called during another
// file's static initialization.
std::mutex& installedLock() {
  static std::mutex lock;
  return lock;
}
std::shared_ptr<DeviceShell>& installedShell() {
  static std::shared_ptr<DeviceShell> shell;
  return shell;
}
}  // namespace

std::shared_ptr<DeviceShell> DeviceShell::install() {
  auto runner = std::make_shared<DeviceShell>();
  setShellRunner(runner);
  std::lock_guard guard(installedLock());
  installedShell() = runner;
  return runner;
}

std::shared_ptr<DeviceShell> DeviceShell::installed() {
  std::lock_guard guard(installedLock());
  return installedShell();
}

}  // namespace zk::device
