// Bundles: the host's main bundle with its localised strings, and bundles found at a device path
// with their Info.plist.
#pragma once

#include "foundation/Values.h"

#include <map>
#include <mutex>
#include <string>

class NSBundle : public Object {
 public:
  using Object::Object;
  static Class staticClass();

  static std::shared_ptr<NSBundle> mainBundle();
  // The host process sets its main bundle once, at start.
  static void setMainBundle(std::shared_ptr<NSBundle> bundle);
  // A bundle directory at a device path; nil when the directory does not exist.
  static std::shared_ptr<NSBundle> bundleWithPath(const std::string& devicePath);
  static std::shared_ptr<NSBundle> make(std::string identifier, std::string devicePath = {});

  const std::string& bundleIdentifier() const { return identifier_; }
  const std::string& bundlePath() const { return path_; }
  NSDictionaryRef infoDictionary() const;                    // the bundle's Info.plist, or nil
  id objectForInfoDictionaryKey(const std::string& key) const;
  std::string pathForResource(const std::string& name, const std::string& type) const;  // "" if absent

  // The entry of `table` (nil: "Localizable") for `key`; without one, `value` when it is not
  // empty, else the key itself.
  std::string localizedStringForKey(const std::string& key, const std::string& value, const std::string* table = nullptr) const;
  // Localised strings the host provides, table by table.
  void setLocalizedStrings(const std::string& table, std::map<std::string, std::string> strings);

 private:
  std::string identifier_;
  std::string path_;
  mutable std::mutex lock_;
  std::map<std::string, std::map<std::string, std::string>> strings_;
};
using NSBundleRef = std::shared_ptr<NSBundle>;
