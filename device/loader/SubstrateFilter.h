// The loading filter of an injected library: the property list "NAME.plist" beside "NAME.dylib",
// whose "Filter" dictionary says which processes the library is loaded into.
//   Bundles      array of bundle identifiers: matches when the process has loaded one of them
//   Executables  array of executable names: matches when the process's executable is one of them
//   Classes      array of class names: matches when the runtime has one of them
//   Mode         "Any": one matching rule is enough; otherwise every rule present must match
// No plist, or a plist without "Filter": the library loads everywhere. A plist that cannot be read,
// or whose filter is malformed, or a filter with no rule at all: the library loads nowhere.
#pragma once

#include "runtime/Runtime.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zk::device {

// The process a filter is matched against.
struct LoadTarget {
  std::vector<std::string> bundleIdentifiers;  // the host's own, then the frameworks it declares
  std::string executableName;
  // Whether the process has a class of that name; the runtime's registry when empty.
  std::function<bool(const std::string&)> hasClass;
};

class SubstrateFilter {
 public:
  enum class Kind { Everywhere, Rules, Unreadable };

  static SubstrateFilter everywhere() { return SubstrateFilter(Kind::Everywhere); }
  static SubstrateFilter unreadable(std::string why) {
    SubstrateFilter f(Kind::Unreadable);
    f.problem_ = std::move(why);
    return f;
  }
  // From the parsed property list (nil: it could not be parsed).
  static SubstrateFilter fromPropertyList(const id& root);
  // From the file at a host path: missing gives everywhere; unreadable, not a regular file or
  // larger than kPropertyListFileLimit gives unreadable, the problem saying which.
  static SubstrateFilter fromFile(const std::string& hostPath);

  Kind kind() const { return kind_; }
  const std::string& problem() const { return problem_; }  // why a filter is unreadable
  bool matches(const LoadTarget& target) const;

 private:
  explicit SubstrateFilter(Kind kind) : kind_(kind) {}

  Kind kind_;
  std::string problem_;
  std::optional<std::vector<std::string>> bundles_, executables_, classes_;
  bool anyMode_ = false;
};

}  // namespace zk::device
