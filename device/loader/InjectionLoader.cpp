#include "loader/InjectionLoader.h"

#include "common/Words.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace zk::device {

namespace {

constexpr std::string_view kSuffix = ".dylib";

// Code is run from here: a file or directory that another user could replace is refused. A
// directory others may write to is safe only with the sticky bit (as /tmp is): there no one but
// an entry's owner can rename or remove it.
const char* unsafeBecause(const struct stat& st) {
  if (st.st_uid != ::getuid() && st.st_uid != 0) return "belongs to another user";
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)))
    return "is writable by other users";
  return nullptr;
}

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// The library directory, reached one directory at a time from "/" without following a link, each
// one checked on its descriptor as it is opened, so what is checked is what is read from. On a
// problem, the directory at fault and why; a directory that does not exist is no problem.
struct CheckedDirectory {
  Descriptor fd;
  std::string where, why;
  bool missing = false;
};

void openCheckedDirectory(const std::string& hostDirectory, CheckedDirectory& out) {
  std::error_code ec;
  const fs::path real = fs::canonical(hostDirectory, ec);  // the links of the path, followed once
  if (ec || !fs::is_directory(real, ec)) {
    out.missing = true;
    return;
  }
  auto refuse = [&](const fs::path& where, const char* why) {
    out.fd.reset();
    out.where = where.string();
    out.why = why;
  };
  fs::path reached = "/";
  out.fd.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  for (auto part = real.begin();; ++part) {
    struct stat st;
    if (out.fd.get() < 0 || ::fstat(out.fd.get(), &st) != 0) return refuse(reached, "cannot be examined");
    if (const char* why = unsafeBecause(st)) return refuse(reached, why);
    if (part == real.end()) break;
    if (*part == "/") continue;
    reached /= *part;
    out.fd.reset(::openat(out.fd.get(), part->c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  }
  out.fd.reset(::openat(out.fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (out.fd.get() < 0) refuse(real, "cannot be read");
}

// The names of the libraries in the directory, in name order.
std::vector<std::string> libraryNames(int dirFd) {
  std::vector<std::string> names;
  DIR* dir = ::fdopendir(::dup(dirFd));
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() <= kSuffix.size() || name.front() == '.' || !name.ends_with(kSuffix)) continue;
    struct stat st;
    if (::fstatat(dirFd, name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

std::string descriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// The library file opened and checked; -1 with *why set when it must not be loaded.
int openCheckedLibrary(int dirFd, const std::string& name, std::string* why) {
  Descriptor fd(::openat(dirFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  struct stat st;
  if (fd.get() < 0) {
    *why = errno == ELOOP ? "is a symbolic link" : "cannot be opened";
    return -1;
  }
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    *why = "is not a regular file";
    return -1;
  }
  if (const char* unsafe = unsafeBecause(st)) {
    *why = unsafe;
    return -1;
  }
  return fd.release();
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size()) text.replace(at, what.size(), with);
}

}  // namespace

bool isSafeToLoadFrom(const std::string& hostPath, std::string* why) {
  struct stat st;
  if (::stat(hostPath.c_str(), &st) != 0) {
    *why = "cannot be examined";
    return false;
  }
  if (const char* unsafe = unsafeBecause(st)) {
    *why = unsafe;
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
  CheckedDirectory directory;
  openCheckedDirectory(hostDirectory, directory);
  if (directory.missing) return records;  // nothing installed
  if (directory.fd.get() < 0) {
    errors << who << ": " << directory.where << " " << directory.why << "; nothing is loaded from "
           << (directory.where == hostDirectory ? "it" : hostDirectory) << "\n";
    return records;
  }
  // The filters and libraries are read through the directory that was checked.
  const std::string checked = descriptorPath(directory.fd.get());

  for (const std::string& name : libraryNames(directory.fd.get())) {
    const std::string stem = name.substr(0, name.size() - kSuffix.size());
    LoadRecord record{name, LoadRecord::State::Skipped, {}};
    std::string why;

    const SubstrateFilter filter = SubstrateFilter::fromFile(checked + "/" + stem + ".plist");
    if (filter.kind() == SubstrateFilter::Kind::Unreadable) {
      record.state = LoadRecord::State::BadFilter;
      record.detail = stem + ".plist: " + filter.problem();
      errors << who << ": not loading " << name << ": the filter " << record.detail << "\n";
      records.push_back(std::move(record));
      continue;
    }
    if (!filter.matches(target)) {
      records.push_back(std::move(record));
      continue;
    }
    Descriptor library(openCheckedLibrary(directory.fd.get(), name, &why));
    if (library.get() < 0) {
      record.state = LoadRecord::State::Unsafe;
      record.detail = name + " " + why;
      errors << who << ": not loading " << record.detail << "\n";
    } else if (::dlopen(descriptorPath(library.get()).c_str(), RTLD_NOW | RTLD_GLOBAL) == nullptr) {
      const char* error = ::dlerror();
      record.state = LoadRecord::State::Failed;
      record.detail = error ? error : "dlopen failed";
      // The reason names the library by its name; the descriptor and the root are of no interest.
      replaceAll(record.detail, descriptorPath(library.get()), name);
      replaceAll(record.detail, hostDirectory + "/", "");
      errors << who << ": cannot load " << name << ": " << record.detail << "\n";
    } else {
      // The dynamic linker knows the library by its descriptor's name: kept open for as long as
      // the library stays (the life of the process), no later library can take that name.
      library.release();
      record.state = LoadRecord::State::Loaded;
    }
    records.push_back(std::move(record));
  }
  errors.flush();
  return records;
}

}  // namespace zk::device
