/*
 * Passes requests between processes as files, one request each, in an owner-only directory. The
 * queuing side writes a line of quoted words under a name that sorts by time; the taking side
 * lists the names, sorts them, and reads and removes each file in turn.
 */
#include "common/SupervisorRequests.h"

#include "common/Files.h"
#include "common/Words.h"
#include "foundation/DeviceFiles.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zk::device {

namespace {

// Names that sort in the order the requests were made, across processes: the monotonic clock is
// the machine's, the process and a counter tell apart two requests of the same instant.
std::string nextRequestName() {
  // The zero-padded widths make text order equal number order: 900 ns and 1000 ns become ...0900
  // and ...1000, where unpadded "900" would sort after "1000".
  static std::atomic<unsigned> counter{0};
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch()).count();
  char name[96];
  std::snprintf(name, sizeof name, "%020lld-%010d-%06u.request", static_cast<long long>(ns), static_cast<int>(::getpid()),
                counter.fetch_add(1) % 1000000u);
  return name;
}

std::vector<std::string> queuedNames(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return names;
  while (const dirent* entry = ::readdir(d)) {
    const std::string name = entry->d_name;
    if (name.empty() || name.front() == '.') continue;  // ".", "..", and files still being written
    names.push_back(name);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

bool queueSupervisorRequest(const std::vector<std::string>& words, std::string* error) {
  auto dir = makePrivateDeviceDirectory(kRequestsDirectory, error);
  if (!dir) return false;
  // joinWords escapes a line break within a word, so the only raw one in the file is the one added
  // here.
  const std::string line = joinWords(words) + "\n";
  return writeHostFileAtomically(*dir + "/" + nextRequestName(), std::vector<std::uint8_t>(line.begin(), line.end()),
                                 error);
}

std::vector<std::vector<std::string>> takeSupervisorRequests() {
  std::vector<std::vector<std::string>> requests;
  auto dir = makePrivateDeviceDirectory(kRequestsDirectory, nullptr);
  if (!dir) return requests;
  for (const std::string& name : queuedNames(*dir)) {
    const std::string path = *dir + "/" + name;
    struct stat st;
    // lstat does not follow a symbolic link, so a link fails the regular-file test and its target
    // is not read.
    const bool mine = ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid();
    auto bytes = mine ? readHostFile(path) : std::nullopt;
    ::unlink(path.c_str());
    // The file is gone by now, so a request that cannot be read or split is dropped and not tried
    // again.
    if (!bytes) continue;
    std::string line(bytes->begin(), bytes->end());
    if (!line.empty() && line.back() == '\n') line.pop_back();
    SplitResult split = splitWords(line);
    if (split.ok() && !split.words.empty()) requests.push_back(std::move(split.words));
  }
  return requests;
}

void clearSupervisorRequests() { takeSupervisorRequests(); }

}  // namespace zk::device
