/*
 * Makes directories, copies and compares files, and converts between paths of this machine and
 * paths of the device. The directory helpers build on each other: the plain one creates the chain,
 * the private one adds ownership and mode checks, and the device one first resolves the path
 * within the root. Failures come back as false or nullopt with a message, and system call errors
 * are turned into text before another call can change errno.
 */
#include "common/Files.h"

#include "common/Control.h"

#include "foundation/DeviceFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace zk::device {

namespace {
std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// What the tools copy into a root are files of this machine a user named, libraries among them:
// larger than anything the device itself reads, still not without end.
constexpr std::size_t kCopiedFileLimit = std::size_t{1} << 30;

}  // namespace

std::string executableDirectory() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // The link names the running program itself, whatever the working directory or argv[0]; "."
  // stands in when it can't be read.
  if (ec) return ".";
  return exe.parent_path().string();
}

// Works through each prefix in turn: "/a/b" gives "", "/a" and "/a/b". The mode is set only on
// directories made here; existing ones keep theirs.
bool makeDirectories(const std::string& hostPath, mode_t mode, std::string* error) {
  std::string path;
  std::size_t start = 0;
  while (start <= hostPath.size()) {
    std::size_t slash = hostPath.find('/', start);
    if (slash == std::string::npos) slash = hostPath.size();
    path = hostPath.substr(0, slash);
    start = slash + 1;
    if (path.empty()) continue;
    if (::mkdir(path.c_str(), mode) != 0) {
      // EEXIST also comes back for a plain file, so the stat after the loop decides whether the
      // full path is a directory.
      if (errno != EEXIST) {
        if (error) *error = errnoText("cannot make " + path);
        return false;
      }
    } else if (::chmod(path.c_str(), mode) != 0) {  // mkdir's mode went through the umask
      if (error) *error = errnoText("cannot set the mode of " + path);
      return false;
    }
  }
  struct stat st;
  if (::stat(hostPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    if (error) *error = hostPath + " is not a directory";
    return false;
  }
  return true;
}

bool makePrivateDirectory(const std::string& hostPath, std::string* error) {
  if (!makeDirectories(hostPath, 0700, error)) return false;
  struct stat st;
  // lstat doesn't follow a symbolic link, so a link to a directory is refused here though
  // makeDirectories accepts it.
  if (::lstat(hostPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
    if (error) *error = hostPath + " is not a directory of this user";
    return false;
  }
  // A directory that existed before may be wider, say 0755, and is narrowed to 0700.
  if ((st.st_mode & 0777) != 0700 && ::chmod(hostPath.c_str(), 0700) != 0) {
    if (error) *error = errnoText("cannot make " + hostPath + " owner-only");
    return false;
  }
  return true;
}

std::optional<std::string> makePrivateDeviceDirectory(const std::string& devicePath, std::string* error) {
  auto dir = DeviceRoot::resolve(devicePath);
  if (!dir) {
    if (error) *error = "the device root cannot hold " + devicePath;
    return std::nullopt;
  }
  if (!makePrivateDirectory(*dir, error)) return std::nullopt;
  return dir;
}

std::optional<std::string> makeControlDirectory(std::string* error) {
  return makePrivateDeviceDirectory(kControlDirectory, error);
}

bool copyFileAtomically(const std::string& from, const std::string& to, mode_t mode, std::string* error) {
  FileRead read = readRegularHostFile(from, kCopiedFileLimit);
  if (!read.ok()) {
    if (error) *error = "cannot read " + from + (read.problem.empty() ? "" : ": " + read.problem);
    return false;
  }
  const auto bytes = read.take();
  // The new file appears whole, owner-only; the mode it is meant to have follows.
  if (!writeHostFileAtomically(to, *bytes, error)) return false;
  // If this fails, the copy is already in place and stays owner-only.
  if (::chmod(to.c_str(), mode) != 0) {
    if (error) *error = errnoText("cannot set the mode of " + to);
    return false;
  }
  return true;
}

std::optional<std::string> hostPathInDeviceRoot(const std::string& devicePath, std::string* error) {
  const std::string& root = DeviceRoot::get();
  if (root.empty()) {
    *error = "the device root is not set";
    return std::nullopt;
  }
  if (devicePath.empty() || devicePath.front() != '/') {
    *error = "a device path begins with /, not " + devicePath;
    return std::nullopt;
  }
  // Two checks are needed: this one judges the path as written, the next follows links on disk,
  // which the text alone can't reveal.
  auto host = DeviceRoot::lexicalHostPath(devicePath);
  if (!host) {
    *error = devicePath + " leaves the device root";
    return std::nullopt;
  }
  if (!DeviceRoot::holdsRealPath(*host)) {
    *error = devicePath + " leaves the device root through a symbolic link";
    return std::nullopt;
  }
  // The root relative to itself is "."; refusing it means callers get only paths below the root.
  if (fs::path(*host).lexically_relative(root) == ".") {
    *error = devicePath + " is the device root itself";
    return std::nullopt;
  }
  return host;
}

std::string devicePathOf(const std::string& hostPath) {
  const std::string& root = DeviceRoot::get();
  std::error_code ec;
  // On failure canonical returns an empty path, which the loop skips.
  const std::string real = root.empty() ? std::string() : fs::canonical(root, ec).string();
  // The root is tried as it was set and with its links resolved, since a host path may use either
  // form.
  for (const std::string& prefix : {root, real}) {
    if (prefix.empty() || !hostPath.starts_with(prefix)) continue;
    if (hostPath.size() == prefix.size()) return "/";
    // The slash test keeps a mere shared beginning from matching: with root "/r/dev", "/r/dev/a"
    // becomes "/a" but "/r/device" is returned unchanged.
    if (hostPath[prefix.size()] == '/') return hostPath.substr(prefix.size());
  }
  return hostPath;
}

bool sameContents(const std::string& a, const std::string& b) {
  auto x = readRegularHostFile(a, kCopiedFileLimit).take();
  auto y = readRegularHostFile(b, kCopiedFileLimit).take();
  // A file that can't be read equals nothing, not even another unreadable one.
  return x && y && *x == *y;
}

}  // namespace zk::device
