/*
 * Carries out the supervisor's commands on device files and answers each with a Reply. prefsSet
 * and prefsColor check their input first, then read the whole dictionary, change it in memory and
 * write it back through writePreferences, so refused input leaves the file as it was. prefsCopy
 * and putFile go through copyIntoRoot, which has the device path checked against the root before
 * anything is copied. Library names must pass isLibraryName before they become part of a path.
 */
#include "supervisor/DeviceFilesCommands.h"

#include "common/Files.h"
#include "common/Words.h"
#include "foundation/DeviceFiles.h"
#include "foundation/KeyedArchive.h"
#include "foundation/PropertyList.h"
#include "loader/InjectionLoader.h"
#include "uikit/UIColor.h"

#include <cmath>
#include <filesystem>
#include <sys/stat.h>

namespace zk::device {

namespace {

NSMutableDictionaryRef currentPreferences() {
  NSDictionaryRef existing = PlistReadDictionaryFromFile(kPreferencePath);
  // existing is null for a missing or unreadable file; the copy then starts as an empty
  // dictionary, so the first prefsSet on a new device creates the file.
  return NSMutableDictionary::copyOf(existing.get());
}

Reply writePreferences(const NSDictionary& prefs) {
  // The directory has to exist before the write can put its file there.
  NSFileManager::defaultManager()->createDirectoryAtPath(kPreferenceDirectory);
  WriteResult result = PlistWriteDictionaryAtomically(prefs, kPreferencePath);
  if (!result.ok) return Reply::failure("cannot write the preference file: " + result.error);
  return Reply::success();
}

// Takes exact lower-case words: "on" gives true, while "Yes" gives nullopt, which prefsSet reports
// as an error instead of reading it as false.
std::optional<bool> parseBool(const std::string& text) {
  if (text == "yes" || text == "true" || text == "1" || text == "on") return true;
  if (text == "no" || text == "false" || text == "0" || text == "off") return false;
  return std::nullopt;
}

// The name is pasted into paths, so it may hold no slash and may not start with a dot, which also
// rules out "..": "Tweak-1.2" passes, "../x" and ".x" do not.
bool isLibraryName(const std::string& name) {
  if (name.empty() || name.front() == '.' || name.size() > 128) return false;
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.'))
      return false;
  }
  return true;
}

// Copies a machine file into the root at a checked device path; the error says what went wrong.
bool copyIntoRoot(const std::string& devicePath, const std::string& hostFile, mode_t mode, std::string* error) {
  auto target = hostPathInDeviceRoot(devicePath, error);
  if (!target) return false;
  // The directories come first, and && stops at the first failure, so *error describes the step
  // that failed.
  return makeDirectories(std::filesystem::path(*target).parent_path().string(), 0755, error) &&
         copyFileAtomically(hostFile, *target, mode, error);
}

NSArrayRef stringArray(const std::vector<std::string>& items) {
  std::vector<id> out;
  for (const auto& s : items) out.push_back(NSStr(s));
  return NSArray::make(std::move(out));
}

}  // namespace

Reply prefsSet(const std::string& key, const std::string& kind, const std::string& value) {
  id object;
  if (kind == "bool") {
    auto b = parseBool(value);
    if (!b) return Reply::failure("prefs set " + key + " bool takes yes or no, not " + quoteWord(value));
    object = NSNumber::withBool(*b);
  } else if (kind == "int") {
    auto i = parseInteger(value);
    if (!i) return Reply::failure("prefs set " + key + " int takes a whole number, not " + quoteWord(value));
    object = NSNumber::withInteger(*i);
  } else if (kind == "real") {
    auto r = parseReal(value);
    if (!r) return Reply::failure("prefs set " + key + " real takes a number, not " + quoteWord(value));
    object = NSNumber::withDouble(*r);
  } else if (kind == "string") {
    object = NSStr(value);
  } else {
    return Reply::failure("prefs set takes bool, int, real or string, not " + quoteWord(kind));
  }
  // Read once the value has parsed, so a refused value never reaches the file.
  auto prefs = currentPreferences();
  prefs->setObject(object, key);
  return writePreferences(*prefs);
}

Reply prefsColor(const std::string& key, double red, double green, double blue, double alpha) {
  for (double c : {red, green, blue, alpha}) {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too; 0
    // and 1 themselves pass.
    if (!(c >= 0 && c <= 1)) return Reply::failure("prefs color takes components from 0 to 1");
  }
  auto color = UIColor::colorWithRed(static_cast<CGFloat>(red), static_cast<CGFloat>(green),
                                     static_cast<CGFloat>(blue), static_cast<CGFloat>(alpha));
  // A property list has no colour type, so the colour is stored as the data of a keyed archive.
  NSDataRef archive = NSKeyedArchiver::archivedDataWithRootObject(color);
  if (!archive) return Reply::failure("the colour cannot be archived");
  auto prefs = currentPreferences();
  prefs->setObject(archive, key);
  return writePreferences(*prefs);
}

Reply prefsDelete(const std::string& key) {
  NSDictionaryRef existing = PlistReadDictionaryFromFile(kPreferencePath);
  // Returns before any write, so deleting an absent key neither creates the file nor rewrites it.
  if (!existing || !existing->objectForKey(key)) return Reply::success();  // nothing to delete
  auto prefs = NSMutableDictionary::copyOf(existing.get());
  prefs->removeObjectForKey(key);
  return writePreferences(*prefs);
}

Reply prefsRemoveFile() {
  // The result is not looked at, so a file that is already gone also counts as success.
  NSFileManager::defaultManager()->removeItemAtPath(kPreferencePath);
  return Reply::success();
}

Reply prefsCopy(const std::string& hostFile) {
  std::string error;
  // The contents are not parsed, so a malformed property list can be put in place to see how its
  // readers cope.
  if (!copyIntoRoot(kPreferencePath, hostFile, 0644, &error)) return Reply::failure("prefs copy: " + error);
  return Reply::success();
}

Reply putFile(const std::string& devicePath, const std::string& hostFile, mode_t mode) {
  std::string error;
  if (!copyIntoRoot(devicePath, hostFile, mode, &error)) return Reply::failure("file put: " + error);
  return Reply::success();
}

Reply removeFile(const std::string& devicePath) {
  std::string error;
  auto target = hostPathInDeviceRoot(devicePath, &error);
  if (!target) return Reply::failure("file remove: " + error);
  struct stat st;
  // lstat looks at the link itself, so a link whose target is gone can still be removed. The test
  // is needed because remove_all reports no error for a missing path.
  if (::lstat(target->c_str(), &st) != 0) return Reply::failure("file remove: no file at " + devicePath);
  std::error_code ec;
  std::filesystem::remove_all(*target, ec);  // a symbolic link goes, not what it names
  if (ec) return Reply::failure("file remove: " + devicePath + ": " + ec.message());
  return Reply::success();
}

Reply installLibrary(const std::string& name, const std::string& hostLibrary, const FilterSpec& filter) {
  if (!isLibraryName(name)) return Reply::failure("not a library name: " + quoteWord(name));
  auto dir = DeviceRoot::resolve(kDynamicLibrariesPath);
  if (!dir) return Reply::failure("the device root is not set");
  std::string error;
  if (!makeDirectories(*dir, 0755, &error)) return Reply::failure("library install: " + error);
  // One file under two names: the property list writer and the file manager take the device path,
  // copyFileAtomically the path on this machine.
  const std::string plistDevicePath = std::string(kDynamicLibrariesPath) + "/" + name + ".plist";
  const std::string plistHostPath = *dir + "/" + name + ".plist";

  // The filter goes first, so no host ever sees the new library with the old filter.
  if (!filter.copiedFile.empty()) {
    if (!copyFileAtomically(filter.copiedFile, plistHostPath, 0644, &error)) return Reply::failure("library install: " + error);
  } else if (filter.any()) {
    NSDictionary::Storage rules;
    if (filter.bundles) rules["Bundles"] = stringArray(*filter.bundles);
    if (filter.executables) rules["Executables"] = stringArray(*filter.executables);
    if (filter.classes) rules["Classes"] = stringArray(*filter.classes);
    if (!filter.mode.empty()) rules["Mode"] = NSStr(filter.mode);
    NSDictionary::Storage top;
    // emptyPlist drops the rules gathered above. Without it, bundles holding "a" and the mode
    // "Any" give a Filter with Bundles (a) and Mode Any.
    if (!filter.emptyPlist) top["Filter"] = NSDictionary::make(std::move(rules));
    WriteResult result = PlistWriteDictionaryAtomically(*NSDictionary::make(std::move(top)), plistDevicePath);
    if (!result.ok) return Reply::failure("library install: " + result.error);
  } else {
    // Takes away the filter of an earlier install under the same name, which would otherwise apply
    // to the new library.
    NSFileManager::defaultManager()->removeItemAtPath(plistDevicePath);
  }
  // Copied last, so a failure in a step above leaves the previous library, if there was one, in
  // place.
  if (!copyFileAtomically(hostLibrary, *dir + "/" + name + ".dylib", 0755, &error))
    return Reply::failure("library install: " + error);
  return Reply::success();
}

Reply removeLibrary(const std::string& name) {
  if (!isLibraryName(name)) return Reply::failure("not a library name: " + quoteWord(name));
  const std::string base = std::string(kDynamicLibrariesPath) + "/" + name;
  // The library goes before its filter, because the other order would leave a moment with the
  // library present and unfiltered.
  NSFileManager::defaultManager()->removeItemAtPath(base + ".dylib");
  NSFileManager::defaultManager()->removeItemAtPath(base + ".plist");
  return Reply::success();
}

}  // namespace zk::device
