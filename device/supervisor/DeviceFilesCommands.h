// The supervisor's commands on the files of the device root: the preference file of Zentak, the
// injected libraries with their filters, and any file, for bad input and missing resources.
#pragma once

#include "common/Control.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zk::device {

inline constexpr const char* kPreferencePath = "/var/mobile/Library/Preferences/com.pellworth.Zentak.plist";
inline constexpr const char* kPreferenceDirectory = "/var/mobile/Library/Preferences";

// Each rewrites the whole dictionary atomically; a file that is missing or unreadable is treated
// as an empty dictionary. None posts a notification: a script does that with `notify`.
Reply prefsSet(const std::string& key, const std::string& kind, const std::string& value);  // bool|int|real|string
Reply prefsColor(const std::string& key, double red, double green, double blue, double alpha);
Reply prefsDelete(const std::string& key);
Reply prefsRemoveFile();
Reply prefsCopy(const std::string& hostFile);  // installs any file as the preference file

// A copy of a file of this machine as a file of the device (its directories made as needed), and
// the removal of a device file or directory. A path that leaves the device root is refused.
Reply putFile(const std::string& devicePath, const std::string& hostFile, mode_t mode = 0644);
Reply removeFile(const std::string& devicePath);

// The filter a `library install` writes; nothing set means no filter file.
struct FilterSpec {
  std::optional<std::vector<std::string>> bundles, executables, classes;
  std::string mode;        // "" or e.g. "Any"
  std::string copiedFile;  // a host file installed as NAME.plist as it stands
  bool emptyPlist = false;  // a property list without "Filter"
  bool any() const { return bundles || executables || classes || !mode.empty() || !copiedFile.empty() || emptyPlist; }
};

// Installs a library of this machine as Library/MobileSubstrate/DynamicLibraries/NAME.dylib, with
// NAME.plist from the filter (or without one).
Reply installLibrary(const std::string& name, const std::string& hostLibrary, const FilterSpec& filter);
Reply removeLibrary(const std::string& name);

}  // namespace zk::device
