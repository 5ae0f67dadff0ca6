// Reading and writing the files of this machine: the one place every file of the device goes
// through, so a bad file in the root is met with the same care whoever reads it.
#include "foundation/DeviceFiles.h"
#include "foundation/Descriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace {

std::atomic<RefusedFileReporter> g_reporter{nullptr};

// mkostemp's six random characters after the writer's ".NAME." prefix.
constexpr std::size_t kTemporarySuffixLength = 6;

std::string lastError(const std::string& step) { return step + ": " + std::strerror(errno); }

std::string sizeText(std::size_t bytes) {
  if (bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

FileRead refused(FileRead read, std::string problem) {
  read.status = FileRead::Status::Refused;
  read.bytes.clear();
  read.problem = std::move(problem);
  return read;
}

bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool isTemporaryName(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + kTemporarySuffixLength || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// Removes the temporary files of one target that no writer holds any more: a writer keeps its
// file locked from creation to rename, so a lock this one can take belongs to a writer that died.
void removeLeftovers(const std::string& directory, const std::string& prefix) {
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!isTemporaryName(name, prefix)) continue;
    Descriptor fd(::openat(dirFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened{}, named{};
    if (fd.get() < 0 || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) continue;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;  // a writer at work
    // Still the file that was locked, not one a new writer has made under the same name since.
    if (::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino)
      ::unlinkat(dirFd, name.c_str(), 0);
  }
  ::closedir(dir);
}

// A temporary file beside the target, locked by this writer; -1 with errno set on failure.
int createLockedTemporary(std::string& temp, const std::string& pattern) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    temp = pattern;
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st{};
    // Another writer clearing leftovers may have taken the file before the lock was held.
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
    ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

// The permissions of the new file: a regular file's own, without set-id bits; a new file, or
// whatever else stands at the path, the owner's alone.
mode_t modeReplacing(const std::string& hostPath) {
  struct stat existing{};
  if (::lstat(hostPath.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) return existing.st_mode & 0777;
  return 0600;
}

// Opened without blocking: a FIFO opens at once instead of waiting for a writer that never comes.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The checks every read makes on the open descriptor, then its bytes, read straight into place.
FileRead readOpened(FileRead read, int fd, std::size_t limit) {
  struct stat st{};
  if (::fstat(fd, &st) != 0) return refused(std::move(read), lastError("it cannot be examined"));
  if (!S_ISREG(st.st_mode)) return refused(std::move(read), "it is not a regular file");
  if (static_cast<std::uint64_t>(st.st_size) > limit)
    return refused(std::move(read), "it is larger than " + sizeText(limit));
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    return refused(std::move(read), lastError("it cannot be read"));
  // One byte more than the file holds, so that its end is met without a second buffer; a file
  // that has grown since gets more room, up to one byte past the limit.
  const std::size_t room = limit < SIZE_MAX ? limit + 1 : limit;
  std::vector<std::uint8_t>& bytes = read.bytes;
  bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(std::min(std::max(2 * filled, std::size_t{4096}), room));
    const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      return refused(std::move(read), lastError("it cannot be read"));
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
    // A file that grows while it is read is held to the same limit.
    if (filled > limit) return refused(std::move(read), "it is larger than " + sizeText(limit));
  }
  bytes.resize(filled);
  read.status = FileRead::Status::Read;
  return read;
}

// A host path under the root opened with the kernel keeping every step of the walk, every
// symbolic link followed included, inside the root: no link can lead the read out of it, and
// none of the path's directories needs a look of its own. -1 whenever the kernel refuses,
// whatever the reason: the caller then judges the path step by step.
int openBeneathRoot(const std::string& hostPath) {
  const std::string& root = DeviceRoot::get();
  if (root.empty() || hostPath.size() <= root.size() || hostPath.compare(0, root.size(), root) != 0) return -1;
  std::size_t start = root.size();
  while (start < hostPath.size() && hostPath[start] == '/') ++start;
  if (start == root.size() && root != "/") return -1;  // "/rootx" is no path under "/root"
  const Descriptor rootFd(::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (rootFd.get() < 0) return -1;
  open_how how{};
  how.flags = static_cast<std::uint64_t>(kReadFlags);
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  return static_cast<int>(::syscall(SYS_openat2, rootFd.get(), hostPath.c_str() + start, &how, sizeof how));
}

}  // namespace

void setRefusedFileReporter(RefusedFileReporter reporter) { g_reporter.store(reporter, std::memory_order_release); }

void reportRefusedFile(const FileRead& read) {
  if (read.status != FileRead::Status::Refused) return;
  if (auto reporter = g_reporter.load(std::memory_order_acquire)) reporter(read.hostPath, read.problem);
}

FileRead readRegularHostFile(const std::string& hostPath, std::size_t limit) {
  FileRead read;
  read.hostPath = hostPath;
  Descriptor fd(::open(hostPath.c_str(), kReadFlags));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return read;
    return refused(std::move(read), lastError("it cannot be opened"));
  }
  return readOpened(std::move(read), fd.get(), limit);
}

FileRead readDeviceFile(const std::string& devicePath, std::size_t limit) {
  const auto host = DeviceRoot::lexicalHostPath(devicePath);
  if (!host) return {};
  // The usual case, a file whose path stays in the root, costs one walk of the path; anything
  // else (a link that leaves the root or comes back into it by a host path, no file, a kernel
  // without the call) is judged below, step by step, as it always was.
  const Descriptor beneath(openBeneathRoot(*host));
  if (beneath.get() >= 0) {
    FileRead read;
    read.hostPath = *host;
    return readOpened(std::move(read), beneath.get(), limit);
  }
  if (!DeviceRoot::holdsRealPath(*host)) {
    FileRead read;
    read.hostPath = *host;
    return refused(std::move(read), "it leads out of the device root through a symbolic link");
  }
  return readRegularHostFile(*host, limit);
}

std::optional<std::vector<std::uint8_t>> readHostFile(const std::string& hostPath, std::size_t limit) {
  FileRead read = readRegularHostFile(hostPath, limit);
  reportRefusedFile(read);
  return read.take();
}

bool writeHostFileAtomically(const std::string& hostPath, const std::vector<std::uint8_t>& bytes, std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  const std::filesystem::path target(hostPath);
  if (!target.has_filename()) return fail("not a file path: " + hostPath);
  const std::string directory = target.has_parent_path() ? target.parent_path().string() : ".";
  const std::string prefix = "." + target.filename().string() + ".";
  std::string temp;
  // The lock is held until the rename: see removeLeftovers.
  Descriptor fd(createLockedTemporary(temp, directory + "/" + prefix + "XXXXXX"));
  if (fd.get() < 0) return fail(lastError("create temporary file"));
  auto abandon = [&](const std::string& step) {
    std::string message = lastError(step);
    ::unlink(temp.c_str());
    return fail(std::move(message));
  };
  if (::fchmod(fd.get(), modeReplacing(hostPath)) != 0) return abandon("set permissions");
  if (!writeAll(fd.get(), bytes)) return abandon("write");
  if (::fsync(fd.get()) != 0) return abandon("flush");
  // A symbolic link at the path is replaced by the rename, never followed.
  if (::rename(temp.c_str(), hostPath.c_str()) != 0) return abandon("rename over " + hostPath);
  ::close(fd.release());  // flushed already: the file in place is whole
  // The rename itself lasts once the directory is flushed too.
  const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  removeLeftovers(directory, prefix);
  if (error) error->clear();
  return true;
}
