// The injection loader of the simulated device. When a host process starts it looks at every
// "NAME.dylib" in Library/MobileSubstrate/DynamicLibraries of the device root, in name order, reads
// "NAME.plist" beside it and dlopens the library when the filter matches the process, so the
// library's load-time initialiser runs then, on the calling thread. A library that fails to load
// is reported and the next one is tried; loaded libraries stay until the process ends. The
// directory and every library are opened and checked first (loader/CheckedFile.h), a library
// loaded by its descriptor.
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

// Loads from a directory of this machine; problems are written to `errors` as they happen, each
// line beginning with `who`.
std::vector<LoadRecord> loadInjectedLibraries(const std::string& hostDirectory, const LoadTarget& target,
                                              std::ostream& errors, const std::string& who = "loader");

}  // namespace zk::device
