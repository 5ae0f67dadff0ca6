/*
 * Stores the list of running hosts as a property list and reads it back. The writer makes the
 * control directory first, then puts one dictionary per host into an array under "hosts"; the
 * reader walks that array in the same order. Both sides spell the same keys, so a key changed in
 * one must change in the other.
 */
#include "common/RunningHosts.h"

#include "common/Control.h"
#include "foundation/PropertyList.h"

namespace zk::device {

bool writeRunningHosts(const std::vector<RunningHost>& hosts, std::string* error) {
  if (!makeControlDirectory(error)) return false;
  std::vector<id> entries;
  for (const auto& h : hosts) {
    entries.push_back(NSDictionary::make({{"name", NSStr(h.name)},
                                          {"executable", NSStr(h.executable)},
                                          {"homeScreen", NSNumber::withBool(h.homeScreen)}}));
  }
  WriteResult result = PlistWriteDictionaryAtomically(*NSDictionary::make({{"hosts", NSArray::make(std::move(entries))}}),
                                                      kRunningHostsPath);
  if (!result.ok && error) *error = "cannot write the running hosts: " + result.error;
  return result.ok;
}

std::vector<RunningHost> readRunningHosts() {
  std::vector<RunningHost> hosts;
  NSDictionaryRef file = PlistReadDictionaryFromFile(kRunningHostsPath);
  auto list = file ? file->objectForKeyAs<NSArray>("hosts") : nullptr;
  if (!list) return hosts;
  for (const id& item : list->items()) {
    auto entry = std::dynamic_pointer_cast<NSDictionary>(item);
    if (!entry) continue;
    auto name = stringOf(entry->objectForKey("name"));
    auto executable = stringOf(entry->objectForKey("executable"));
    auto home = entry->objectForKeyAs<NSNumber>("homeScreen");
    // A missing homeScreen counts as false, but an entry without a name or an executable is
    // dropped and the rest are kept.
    if (!name || !executable) continue;
    hosts.push_back({*name, *executable, home && home->boolValue()});
  }
  return hosts;
}

}  // namespace zk::device
