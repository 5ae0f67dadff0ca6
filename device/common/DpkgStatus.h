// The package database of the device, "/var/lib/dpkg/status" (stanzas of "Field: value" lines,
// blank lines between packages), and the list that `dpkg -l` prints from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk::device {

inline constexpr const char* kDpkgStatusPath = "/var/lib/dpkg/status";

struct DpkgPackage {
  std::string name;          // Package:
  std::string status;        // Status: "install ok installed"
  std::string version;       // Version:
  std::string architecture;  // Architecture:
  std::string description;   // the first line of Description:
};

// The packages in file order; nullopt when the text is not a status file (a line that is no
// field, a stanza without Package, a Status that is not three known words), where dpkg stops with
// an error too.
std::optional<std::vector<DpkgPackage>> parseDpkgStatus(std::string_view text);

// `dpkg -l`: the three legend lines, the column heads and their rule, then one row a package
// ("ii  name  version  arch  description"), sorted by name, columns as wide as their longest
// value. Packages that are not installed and not wanted are left out, as dpkg leaves them.
std::string formatDpkgList(std::vector<DpkgPackage> packages);

}  // namespace zk::device
