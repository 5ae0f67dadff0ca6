#include "foundation/DeviceFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

namespace {

// The root is set once by the host or the test, and read from any thread: each value set stays
// alive, so get() can hand out a reference without a lock.
std::atomic<const std::string*> g_root{nullptr};

const std::string& emptyRoot() {
  static const std::string empty;
  return empty;
}

std::string lastError(const std::string& step) { return step + ": " + std::strerror(errno); }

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

}  // namespace

namespace DeviceRoot {

void set(const std::string& hostDirectory) {
  std::string root;
  if (!hostDirectory.empty()) {
    std::error_code ec;
    root = std::filesystem::absolute(hostDirectory, ec).lexically_normal().string();
    if (ec) root = hostDirectory;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
  }
  g_root.store(new std::string(std::move(root)), std::memory_order_release);  // kept, see above
}

const std::string& get() {
  const std::string* root = g_root.load(std::memory_order_acquire);
  return root ? *root : emptyRoot();
}

std::optional<std::string> resolve(const std::string& devicePath) {
  const std::string& root = get();
  if (root.empty() || devicePath.empty() || devicePath.front() != '/') return std::nullopt;
  if (devicePath.find('\0') != std::string::npos) return std::nullopt;
  // Lexical: "." and empty components drop, ".." climbs one, and climbing above "/" is refused.
  std::vector<std::string> parts;
  std::size_t pos = 1;
  while (pos <= devicePath.size()) {
    std::size_t end = devicePath.find('/', pos);
    if (end == std::string::npos) end = devicePath.size();
    std::string part = devicePath.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
      continue;
    }
    parts.push_back(std::move(part));
  }
  std::string host = root == "/" ? "" : root;
  for (const auto& p : parts) host += "/" + p;
  if (host.empty()) host = "/";
  return host;
}

}  // namespace DeviceRoot

std::optional<std::vector<std::uint8_t>> readHostFile(const std::string& hostPath) {
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  std::uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return bytes;
}

bool writeHostFileAtomically(const std::string& hostPath, const std::vector<std::uint8_t>& bytes, std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  const std::filesystem::path target(hostPath);
  if (!target.has_filename()) return fail("not a file path: " + hostPath);
  const std::string directory = target.has_parent_path() ? target.parent_path().string() : ".";
  std::string temp = directory + "/." + target.filename().string() + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return fail(lastError("create temporary file"));
  // A file that is replaced keeps its permissions; a new one is the owner's alone.
  struct stat existing{};
  const mode_t mode = ::stat(hostPath.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0600;
  auto abandon = [&](const char* step) {
    std::string message = lastError(step);
    ::close(fd);
    ::unlink(temp.c_str());
    return fail(std::move(message));
  };
  if (::fchmod(fd, mode) != 0) return abandon("set permissions");
  if (!writeAll(fd, bytes)) return abandon("write");
  if (::fsync(fd) != 0) return abandon("flush");
  if (::close(fd) != 0) {
    std::string message = lastError("close");
    ::unlink(temp.c_str());
    return fail(std::move(message));
  }
  if (::rename(temp.c_str(), hostPath.c_str()) != 0) {
    std::string message = lastError("rename over " + hostPath);
    ::unlink(temp.c_str());
    return fail(std::move(message));
  }
  // The rename itself lasts once the directory is flushed too.
  const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  if (error) error->clear();
  return true;
}
