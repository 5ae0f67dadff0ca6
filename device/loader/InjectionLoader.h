// The injection loader of the simulated device. When a host process starts it looks at every
// "NAME.dylib" in Library/MobileSubstrate/DynamicLibraries of the device root, in name order, reads
// "NAME.plist" beside it and dlopens the library when the filter matches the process, so the
// library's load-time initialiser runs then, on the calling thread. A library that fails to load
// is reported and the next one is tried; loaded libraries stay until the process ends.
#pragma once

#include "loader/SubstrateFilter.h"

#include <ostream>
#include <string>
#include <vector>

namespace zk::device {

inline constexpr const char* kDynamicLibrariesPath = "/Library/MobileSubstrate/DynamicLibraries";

struct LoadRecord {
  enum class State {
    Loaded,     // the filter matched and dlopen succeeded
    Skipped,    // the filter does not name this process
    BadFilter,  // the filter could not be read: loaded nowhere
    Failed,     // dlopen failed
    Unsafe,     // the file or its directory can be changed by another user: not loaded
  };
  std::string name;  // "Zentak.dylib"
  State state;
  std::string detail;  // why, for the states other than Loaded and Skipped

  // "library Zentak.dylib state=loaded", with detail="..." when there is one.
  std::string describe() const;
};

const char* stateName(LoadRecord::State state);

// Whether code may be run from a file or directory of this machine: it belongs to this user (or
// to root) and nobody else can write to it. *why says what is wrong when it may not. The Settings
// app holds its preference bundles to the same rule.
bool isSafeToLoadFrom(const std::string& hostPath, std::string* why);

// Loads from a directory of this machine; problems are written to `errors` as they happen, each
// line beginning with `who`.
std::vector<LoadRecord> loadInjectedLibraries(const std::string& hostDirectory, const LoadTarget& target,
                                              std::ostream& errors, const std::string& who = "loader");

}  // namespace zk::device
