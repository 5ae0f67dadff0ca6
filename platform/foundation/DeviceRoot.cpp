#include "foundation/DeviceFiles.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The root as given and as it really is (every symbolic link of it followed), set together.
struct Root {
  std::string path;
  fs::path real;
};

// The root is set once by the host or the test, and read from any thread: each value set stays
// alive (and reachable, for the leak checker), so get() can hand out a reference without a lock.
std::atomic<const Root*> g_root{nullptr};

const Root* keep(std::unique_ptr<Root> root) {
  static std::mutex mutex;
  static auto* const kept = new std::vector<std::unique_ptr<Root>>;  // never destroyed: read at exit too
  std::lock_guard lock(mutex);
  kept->push_back(std::move(root));
  return kept->back().get();
}

const Root& currentRoot() {
  static const Root none;
  const Root* root = g_root.load(std::memory_order_acquire);
  return root ? *root : none;
}

// A path with every link of the part that exists followed; empty when that part cannot be
// followed (a loop, a directory it may not search).
fs::path realPathOf(const std::string& path) {
  std::error_code ec;
  fs::path real = fs::weakly_canonical(path, ec);
  return ec ? fs::path() : real;
}

}  // namespace

namespace DeviceRoot {

void set(const std::string& hostDirectory) {
  auto root = std::make_unique<Root>();
  if (!hostDirectory.empty()) {
    std::error_code ec;
    root->path = fs::absolute(hostDirectory, ec).lexically_normal().string();
    if (ec) root->path = hostDirectory;
    while (root->path.size() > 1 && root->path.back() == '/') root->path.pop_back();
    root->real = realPathOf(root->path);
  }
  g_root.store(keep(std::move(root)), std::memory_order_release);
}

const std::string& get() { return currentRoot().path; }

std::optional<std::string> lexicalHostPath(const std::string& devicePath) {
  const std::string& root = get();
  if (root.empty() || devicePath.empty() || devicePath.front() != '/') return std::nullopt;
  if (devicePath.find('\0') != std::string::npos) return std::nullopt;
  // "." and empty components drop, ".." climbs one, and climbing above "/" is refused.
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
  if (parts.empty()) return root;
  std::string host = root == "/" ? std::string() : root;
  for (const auto& p : parts) host.append("/").append(p);
  return host;
}

bool holdsRealPath(const std::string& hostPath) {
  const Root& root = currentRoot();
  if (root.real.empty()) return false;
  const fs::path reached = realPathOf(hostPath);
  if (reached.empty()) return false;
  const fs::path inside = reached.lexically_relative(root.real);
  return !inside.empty() && *inside.begin() != "..";
}

std::optional<std::string> resolve(const std::string& devicePath) {
  auto host = lexicalHostPath(devicePath);
  if (!host || *host == get()) return host;
  // Only the directories on the way: what the last part is, is for the reader or writer to judge.
  if (!holdsRealPath(fs::path(*host).parent_path().string())) return std::nullopt;
  return host;
}

}  // namespace DeviceRoot
