/*
 * Decides whether a library is loaded into a given process. A property list, from a file or
 * already parsed, becomes one of three kinds of filter: load everywhere, load nowhere with a
 * reason kept in problem(), or rules to test. matches() answers for the first two at once; for
 * rules it computes one result per rule present and combines them by the mode.
 */
#include "loader/SubstrateFilter.h"

#include "foundation/DeviceFiles.h"
#include "foundation/PropertyList.h"

#include <algorithm>

namespace zk::device {

namespace {

// An array of strings under `key`: nullopt when absent; *bad set when present in another form.
std::optional<std::vector<std::string>> stringList(const NSDictionary& filter, const std::string& key, bool* bad) {
  id value = filter.objectForKey(key);
  if (!value) return std::nullopt;
  auto array = std::dynamic_pointer_cast<NSArray>(value);
  if (!array) {
    *bad = true;
    return std::nullopt;
  }
  // An empty array gives an empty list, not nullopt: the rule then counts as present.
  std::vector<std::string> out;
  for (const id& item : array->items()) {
    auto text = stringOf(item);
    if (!text) {
      *bad = true;
      return std::nullopt;
    }
    out.push_back(*text);
  }
  return out;
}

// False for an empty list, so a rule that is present but names nothing never matches.
bool anyOf(const std::vector<std::string>& wanted, const std::function<bool(const std::string&)>& has) {
  return std::any_of(wanted.begin(), wanted.end(), has);
}

}  // namespace

SubstrateFilter SubstrateFilter::fromPropertyList(const id& root) {
  auto plist = std::dynamic_pointer_cast<NSDictionary>(root);
  if (!plist) return unreadable(root ? "its root is not a dictionary" : "it is not a property list");
  id filterValue = plist->objectForKey("Filter");
  if (!filterValue) return everywhere();
  auto filter = std::dynamic_pointer_cast<NSDictionary>(filterValue);
  if (!filter) return unreadable("its Filter is not a dictionary");

  SubstrateFilter f(Kind::Rules);
  bool bad = false;
  f.bundles_ = stringList(*filter, "Bundles", &bad);
  f.executables_ = stringList(*filter, "Executables", &bad);
  f.classes_ = stringList(*filter, "Classes", &bad);
  // The flag is only ever set, so one check after the three reads covers them all.
  if (bad) return unreadable("a rule of its Filter is not a list of strings");
  if (id mode = filter->objectForKey("Mode")) {
    auto text = stringOf(mode);
    if (!text) return unreadable("its Mode is not a string");
    // The comparison is exact: "any" or another string leaves every rule required.
    f.anyMode_ = *text == "Any";
  }
  // A filter that names nothing was meant to restrict; loading everywhere would be the surprise.
  if (!f.bundles_ && !f.executables_ && !f.classes_) return unreadable("its Filter has no rule");
  return f;
}

SubstrateFilter SubstrateFilter::fromFile(const std::string& hostPath) {
  FileRead read = readRegularHostFile(hostPath, kPropertyListFileLimit);
  switch (read.status) {
    case FileRead::Status::Missing: return everywhere();
    case FileRead::Status::Refused: return unreadable(read.problem);
    case FileRead::Status::Read: break;
  }
  // A nil result of the parse is turned into an unreadable filter there, not into one that loads
  // everywhere.
  return fromPropertyList(PlistParse(read.bytes));
}

bool SubstrateFilter::matches(const LoadTarget& target) const {
  switch (kind_) {
    case Kind::Everywhere: return true;
    case Kind::Unreadable: return false;
    case Kind::Rules: break;
  }
  auto hasClass = target.hasClass ? target.hasClass
                                  : std::function<bool(const std::string&)>([](const std::string& name) {
                                      return objc_getClass(name) != nullptr;
                                    });
  // Absent rules add no entry, so they neither help nor block a match.
  std::vector<bool> results;
  if (bundles_) {
    results.push_back(anyOf(*bundles_, [&](const std::string& id) {
      return std::find(target.bundleIdentifiers.begin(), target.bundleIdentifiers.end(), id) !=
             target.bundleIdentifiers.end();
    }));
  }
  if (executables_) {
    results.push_back(anyOf(*executables_, [&](const std::string& name) { return name == target.executableName; }));
  }
  if (classes_) results.push_back(anyOf(*classes_, hasClass));
  // With bundles matching and executables not, the results are {true, false}: this line gives
  // true, the one below false.
  if (anyMode_) return std::find(results.begin(), results.end(), true) != results.end();
  return std::find(results.begin(), results.end(), false) == results.end();
}

}  // namespace zk::device
