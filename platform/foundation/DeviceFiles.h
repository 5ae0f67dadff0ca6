// The simulated device's file system: every absolute device path ("/var/mobile/...",
// "/Library/...") resolves under one device root chosen by the host process or the test. Nothing
// in the system writes outside the root.
#pragma once

#include "foundation/Values.h"

#include <optional>
#include <string>
#include <vector>

namespace DeviceRoot {
void set(const std::string& hostDirectory);  // an absolute directory of this machine
const std::string& get();                      // "" until set
// The host path of a device path; a relative path, or one that climbs out with "..", is refused
// (nullopt).
std::optional<std::string> resolve(const std::string& devicePath);
}  // namespace DeviceRoot

class NSFileManager : public Object {
 public:
  using Object::Object;
  static Class staticClass();
  static std::shared_ptr<NSFileManager> defaultManager();

  bool fileExistsAtPath(const std::string& devicePath) const;
  bool removeItemAtPath(const std::string& devicePath);  // false when nothing was removed
  bool createDirectoryAtPath(const std::string& devicePath);  // with intermediates
  std::optional<std::vector<std::uint8_t>> contentsAtPath(const std::string& devicePath) const;
  // Temporary file in the same directory, flushed, renamed over the target; false on any failure.
  bool writeAtomically(const std::string& devicePath, const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);
};

// The same on host paths, for the pieces that already hold one.
std::optional<std::vector<std::uint8_t>> readHostFile(const std::string& hostPath);
bool writeHostFileAtomically(const std::string& hostPath, const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);
