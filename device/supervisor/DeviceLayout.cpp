/*
 * Prepares the directory tree that stands for the device and lists the host libraries found in a
 * build directory. prepareDeviceRoot settles the path, clears it if asked, creates it with its
 * marker and the skeleton directories, then copies in what the build laid out. The marker decides
 * what may be cleared: it is written into a directory that was absent or empty, and a fresh start
 * on a filled directory without it is refused.
 */
#include "supervisor/DeviceLayout.h"

#include "common/Control.h"
#include "common/Files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace zk::device {

namespace {
constexpr const char* kMarker = ".zentak-device-root";
// Directories every device has, whatever is installed.
constexpr const char* kSkeleton[] = {"Library/MobileSubstrate/DynamicLibraries", "var/mobile/Library/Preferences"};

// False for a missing path as well as for a filled directory, so a caller that accepts a missing
// one tests for that separately.
bool isEmptyDirectory(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir, ec) && fs::directory_iterator(dir, ec) == fs::directory_iterator();
}
}  // namespace

std::string defaultDeviceRoot() { return fs::path(executableDirectory()).parent_path().string() + "/device-root"; }

std::string buildLayoutDirectory() { return fs::path(executableDirectory()).parent_path().string() + "/device-layout"; }

std::vector<std::string> builtHostApps(const std::string& libraryDirectory) {
  constexpr std::string_view prefix = "libzk_host_", suffix = ".so";
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(libraryDirectory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    // The prefix has 11 characters and the suffix 3, so a file name needs at least 15 to leave a
    // name between them: "libzk_host_ab.so" has 16 and yields the 2 characters "ab".
    if (file.size() <= prefix.size() + suffix.size() || file.rfind(prefix, 0) != 0 ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    std::string name = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
    if (isValidHostName(name)) names.push_back(std::move(name));
  }
  // Directory order is unspecified; sorting gives the same list on each run.
  std::sort(names.begin(), names.end());
  return names;
}

bool prepareDeviceRoot(std::string* root, const LayoutOptions& options, std::string* error) {
  std::error_code ec;
  // Accepts a path that does not exist yet and resolves links in the part that does, so a link to
  // / is caught by the check below.
  fs::path path = fs::weakly_canonical(fs::absolute(*root, ec), ec);
  if (ec || path.empty()) {
    *error = "not a usable directory: " + *root;
    return false;
  }
  std::string text = path.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  if (text == "/") {
    *error = "the device root cannot be / itself";
    return false;
  }
  *root = text;
  const fs::path marker = path / kMarker;

  if (fs::exists(path, ec) && !fs::is_directory(path, ec)) {
    *error = text + " is not a directory";
    return false;
  }
  if (options.fresh && fs::exists(path, ec) && !isEmptyDirectory(path)) {
    if (!fs::exists(marker, ec)) {
      *error = "refusing to clear " + text + ": zentak-device did not make it";
      return false;
    }
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
      // The marker survives the clearing, so a run that stops halfway leaves a directory that the
      // next fresh start may still clear.
      if (it->path().filename() == kMarker) continue;
      fs::remove_all(it->path(), ec);
      if (ec) {
        *error = "cannot clear " + it->path().string() + ": " + ec.message();
        return false;
      }
    }
  }
  // Has to be decided before the skeleton fills the directory. After a clearing the kept marker
  // makes the directory non-empty, so this is false and the marker is not written again.
  const bool made = !fs::exists(path, ec) || isEmptyDirectory(path);
  if (!makeDirectories(text, 0755, error)) return false;
  if (made) std::ofstream(marker) << "made by zentak-device; `zentak-device --fresh` may clear this directory\n";

  for (const char* dir : kSkeleton) {
    if (!makeDirectories(text + "/" + dir, 0755, error)) return false;
  }
  if (!options.fromBuild) return true;

  const fs::path layout = buildLayoutDirectory();
  if (!fs::is_directory(layout, ec)) return true;  // an installed tool has no build tree beside it
  for (fs::recursive_directory_iterator it(layout, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const fs::path relative = fs::relative(it->path(), layout, ec);
    const fs::path target = path / relative;
    if (!makeDirectories(target.parent_path().string(), 0755, error)) return false;
    // Files already equal are left alone, so a repeated run copies what changed; files in the root
    // that the layout lacks stay as they are.
    if (sameContents(it->path().string(), target.string())) continue;
    const bool library = target.extension() == ".dylib" || target.extension() == ".so";
    if (!copyFileAtomically(it->path().string(), target.string(), library ? 0755 : 0644, error)) return false;
  }
  return true;
}

}  // namespace zk::device
