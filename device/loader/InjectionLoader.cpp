/*
 * Lists the libraries of one checked directory and takes each through filter, file check and
 * dlopen, stopping at the first step that rules it out. Each listed name ends in one record,
 * whatever the outcome, and a problem with one does not keep the next from being tried. The
 * listing and the filters go through the directory's descriptor, while a library is opened by its
 * full path with every directory checked again.
 */
#include "loader/InjectionLoader.h"

#include "common/Words.h"
#include "loader/CheckedFile.h"

#include <algorithm>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace zk::device {

namespace {

constexpr std::string_view kSuffix = ".dylib";

// The names of the libraries in the directory, in name order.
std::vector<std::string> libraryNames(int dirFd) {
  std::vector<std::string> names;
  // closedir() closes the descriptor it was given, so it gets a duplicate and dirFd stays usable.
  // The two share a read position: a second listing through the same dirFd would start at the end.
  DIR* dir = ::fdopendir(::dup(dirFd));
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() <= kSuffix.size() || name.front() == '.' || !name.ends_with(kSuffix)) continue;
    struct stat st;
    // Links are followed here, so a link to a regular file is listed; if its filter matches,
    // openCheckedFile refuses it and the refusal is recorded.
    if (::fstatat(dirFd, name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    names.push_back(name);
  }
  ::closedir(dir);
  // readdir() promises no order. The sort is by byte value, so "B.dylib" loads before "a.dylib".
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

const char* stateName(LoadRecord::State state) {
  switch (state) {
    case LoadRecord::State::Loaded: return "loaded";
    case LoadRecord::State::Skipped: return "skipped";
    case LoadRecord::State::BadFilter: return "bad-filter";
    case LoadRecord::State::Failed: return "failed";
    case LoadRecord::State::Unsafe: return "unsafe";
  }
  return "?";
}

std::string LoadRecord::describe() const {
  std::string out = "library " + name + " state=" + stateName(state);
  if (!detail.empty()) out += " detail=" + quoteString(detail);
  return out;
}

std::vector<LoadRecord> loadInjectedLibraries(const std::string& hostDirectory, const LoadTarget& target,
                                              std::ostream& errors, const std::string& who) {
  std::vector<LoadRecord> records;
  const CheckedOpen directory = openCheckedDirectory(hostDirectory);
  if (directory.missing) return records;  // nothing installed
  if (!directory.ok()) {
    errors << who << ": " << directory.where << " " << directory.why << "; nothing is loaded from "
           << (directory.where == hostDirectory ? "it" : hostDirectory) << "\n";
    return records;
  }
  // The list and the filters are read through the directory that was checked.
  const std::string checked = descriptorPath(directory.fd.get());

  for (const std::string& name : libraryNames(directory.fd.get())) {
    const std::string stem = name.substr(0, name.size() - kSuffix.size());
    LoadRecord record{name, LoadRecord::State::Skipped, {}};

    // This path leads through the descriptor, as in "/proc/self/fd/5/Zentak.plist", so `directory`
    // has to stay open until the loop ends.
    const SubstrateFilter filter = SubstrateFilter::fromFile(checked + "/" + stem + ".plist");
    if (filter.kind() == SubstrateFilter::Kind::Unreadable) {
      record.state = LoadRecord::State::BadFilter;
      record.detail = stem + ".plist: " + filter.problem();
      errors << who << ": not loading " << name << ": the filter " << record.detail << "\n";
      records.push_back(std::move(record));
      continue;
    }
    // The record began as Skipped and is stored unchanged.
    if (!filter.matches(target)) {
      records.push_back(std::move(record));
      continue;
    }
    // Opened anew from "/" down: what is loaded is what this check saw, whatever happened to the
    // directory since it was listed.
    const std::string path = hostDirectory + "/" + name;
    CheckedOpen library = openCheckedFile(path);
    if (!library.ok()) {
      record.state = LoadRecord::State::Unsafe;
      // When the library itself is at fault its short name is enough; otherwise `where` is a
      // directory on the way, named in full.
      record.detail = (library.where == path ? name : library.where) + " " + library.why;
      errors << who << ": not loading " << record.detail << "\n";
    } else if (!loadCheckedLibrary(library, hostDirectory + "/", "", &record.detail)) {
      // The reason names the library by its name; the root is of no interest.
      record.state = LoadRecord::State::Failed;
      errors << who << ": cannot load " << name << ": " << record.detail << "\n";
    } else {
      record.state = LoadRecord::State::Loaded;
    }
    records.push_back(std::move(record));
  }
  errors.flush();
  return records;
}

}  // namespace zk::device
