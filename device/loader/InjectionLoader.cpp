#include "loader/InjectionLoader.h"

#include "common/Words.h"

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace zk::device {

namespace {

constexpr std::string_view kSuffix = ".dylib";

}  // namespace

// Code is run from here: refuse a file or directory that another user could have replaced.
bool isSafeToLoadFrom(const std::string& path, std::string* why) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    *why = "cannot be examined";
    return false;
  }
  if (st.st_uid != ::getuid() && st.st_uid != 0) {
    *why = "belongs to another user";
    return false;
  }
  if (st.st_mode & (S_IWGRP | S_IWOTH)) {
    *why = "is writable by other users";
    return false;
  }
  return true;
}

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
  std::error_code ec;
  if (!fs::is_directory(hostDirectory, ec)) return records;  // nothing installed

  std::string why;
  if (!isSafeToLoadFrom(hostDirectory, &why)) {
    errors << who << ": " << hostDirectory << " " << why << "; nothing is loaded from it\n";
    return records;
  }

  std::vector<std::string> names;
  for (fs::directory_iterator it(hostDirectory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= kSuffix.size() || name.front() == '.' || !name.ends_with(kSuffix)) continue;
    if (!it->is_regular_file(ec)) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());

  for (const std::string& name : names) {
    const std::string stem = name.substr(0, name.size() - kSuffix.size());
    const std::string libraryPath = hostDirectory + "/" + name;
    LoadRecord record{name, LoadRecord::State::Skipped, {}};

    const SubstrateFilter filter = SubstrateFilter::fromFile(hostDirectory + "/" + stem + ".plist");
    if (filter.kind() == SubstrateFilter::Kind::Unreadable) {
      record.state = LoadRecord::State::BadFilter;
      record.detail = stem + ".plist: " + filter.problem();
      errors << who << ": not loading " << name << ": the filter " << record.detail << "\n";
    } else if (!filter.matches(target)) {
      record.state = LoadRecord::State::Skipped;
    } else if (!isSafeToLoadFrom(libraryPath, &why)) {
      record.state = LoadRecord::State::Unsafe;
      record.detail = name + " " + why;
      errors << who << ": not loading " << record.detail << "\n";
    } else if (::dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_GLOBAL) == nullptr) {
      const char* error = ::dlerror();
      record.state = LoadRecord::State::Failed;
      record.detail = error ? error : "dlopen failed";
      // The reason names the library by its full path; the device root is of no interest there.
      for (std::size_t at; (at = record.detail.find(hostDirectory + "/")) != std::string::npos;)
        record.detail.erase(at, hostDirectory.size() + 1);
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
