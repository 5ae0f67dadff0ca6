// Small file helpers of the device tools, on paths of this machine.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

namespace zk::device {

// The directory of the running executable (through /proc/self/exe).
std::string executableDirectory();

// mkdir -p; each directory made gets `mode`.
bool makeDirectories(const std::string& hostPath, mode_t mode, std::string* error);
// mkdir -p, then the directory itself must belong to this user and is set to 0700.
bool makePrivateDirectory(const std::string& hostPath, std::string* error);
// Copies to a temporary file beside `to`, flushed and given `mode`, then renamed over `to`, so a
// process that has the old file mapped keeps it and a reader never sees a part.
bool copyFileAtomically(const std::string& from, const std::string& to, mode_t mode, std::string* error);
// Whether two files have the same bytes (false when either cannot be read).
bool sameContents(const std::string& a, const std::string& b);

// mkdir -p of a device path, then made owner-only (makePrivateDirectory); answers its host path, or
// nullopt with *error set.
std::optional<std::string> makePrivateDeviceDirectory(const std::string& devicePath, std::string* error);

// The device path that a host path under the device root names, for messages: the root as given
// or as its links lead; any other path (a directory of this machine above the root) as it stands,
// there being no other name for it.
std::string devicePathOf(const std::string& hostPath);

// The host path of a device path that a scenario asks to change, refused (nullopt, *error saying
// why) when it is not absolute, when it is the root itself, or when it leaves the root, by ".."
// or through a symbolic link in the part of it that exists.
std::optional<std::string> hostPathInDeviceRoot(const std::string& devicePath, std::string* error);

}  // namespace zk::device
