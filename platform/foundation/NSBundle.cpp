/*
 * Represents an app bundle as an identifier plus a device path, and finds its property list,
 * resource files and localised strings from that path. One process-wide main bundle sits behind a
 * lock and is created empty on first request if none was set. String lookups try tables installed
 * in memory first, then a strings file located through pathForResource, and finally fall back to
 * the caller's value or key.
 */
#include "foundation/Bundle.h"

#include "foundation/DeviceFiles.h"
#include "foundation/PropertyList.h"

#include <atomic>
#include <sys/stat.h>

namespace {

std::mutex& mainBundleLock() {
  static std::mutex lock;
  return lock;
}

// Read or replace the slot only while holding mainBundleLock; the reference returned here carries
// no protection of its own.
std::shared_ptr<NSBundle>& mainBundleSlot() {
  static std::shared_ptr<NSBundle> bundle;
  return bundle;
}

bool isDirectory(const std::string& devicePath) {
  const auto host = DeviceRoot::resolve(devicePath);
  struct stat st{};
  return host && ::stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Localised resources are looked for in the bundle itself, then in its English and base
// localisations, as the platform does for a device set to English.
const char* const kLocalisations[] = {"", "/en.lproj", "/Base.lproj"};

}  // namespace

namespace {
id class_mainBundle(Class) { return NSBundle::mainBundle(); }
}  // namespace

Class NSBundle::staticClass() {
  static const Class cls = ClassBuilder<NSBundle>("NSBundle", Object::staticClass())
                               .method<&NSBundle::bundleIdentifier>("bundleIdentifier")
                               .method<&NSBundle::bundlePath>("bundlePath")
                               .method<&NSBundle::infoDictionary>("infoDictionary")
                               .method<&NSBundle::objectForInfoDictionaryKey>("objectForInfoDictionaryKey:")
                               .classMethod<&class_mainBundle>("mainBundle")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(NSBundle)

std::shared_ptr<NSBundle> NSBundle::mainBundle() {
  std::lock_guard guard(mainBundleLock());
  auto& bundle = mainBundleSlot();
  if (!bundle) bundle = make("");  // a host that set none: no identifier, no strings
  return bundle;
}

// Callers that already hold the previous bundle keep it alive. After a null is set, the next
// mainBundle call makes a fresh empty one.
void NSBundle::setMainBundle(std::shared_ptr<NSBundle> bundle) {
  std::lock_guard guard(mainBundleLock());
  mainBundleSlot() = std::move(bundle);
}

std::shared_ptr<NSBundle> NSBundle::bundleWithPath(const std::string& devicePath) {
  if (!isDirectory(devicePath)) return nullptr;
  // Trailing slashes go so that joined paths have a single separator, but a lone "/" is kept.
  std::string path = devicePath;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  auto info = PlistReadDictionaryFromFile(path + "/Info.plist");
  // The identifier is read once here and is empty when the list or its entry is absent;
  // infoDictionary reads the file again on each call.
  return make(info ? stringOf(info->objectForKey("CFBundleIdentifier")).value_or("") : "", path);
}

std::shared_ptr<NSBundle> NSBundle::make(std::string identifier, std::string devicePath) {
  auto bundle = std::make_shared<NSBundle>(staticClass());
  bundle->identifier_ = std::move(identifier);
  bundle->path_ = std::move(devicePath);
  return bundle;
}

NSDictionaryRef NSBundle::infoDictionary() const {
  if (path_.empty()) return nullptr;
  return PlistReadDictionaryFromFile(path_ + "/Info.plist");
}

id NSBundle::objectForInfoDictionaryKey(const std::string& key) const {
  auto info = infoDictionary();
  return info ? info->objectForKey(key) : nullptr;
}

std::string NSBundle::pathForResource(const std::string& name, const std::string& type) const {
  // A slash in either part, or the name "..", is refused so that the joined path cannot step out
  // of the directories searched.
  if (path_.empty() || name.empty() || name == ".." || (name + type).find('/') != std::string::npos) return "";
  const std::string file = type.empty() ? name : name + "." + type;
  for (const char* where : kLocalisations) {
    const std::string candidate = path_ + where + "/" + file;
    if (NSFileManager::defaultManager()->fileExistsAtPath(candidate)) return candidate;
  }
  return "";
}

std::string NSBundle::localizedStringForKey(const std::string& key, const std::string& value, const std::string* table) const {
  const std::string tableName = table && !table->empty() ? *table : "Localizable";
  {
    // The lock covers only the in-memory tables and is released before any file is read. The text
    // is copied out while it is held, because setLocalizedStrings may replace the table.
    std::lock_guard guard(lock_);
    auto t = strings_.find(tableName);
    if (t != strings_.end()) {
      auto entry = t->second.find(key);
      if (entry != t->second.end()) return entry->second;
    }
  }
  // A strings table in the bundle, as a property list (the form a built bundle carries).
  const std::string file = pathForResource(tableName, "strings");
  if (!file.empty()) {
    if (auto strings = PlistReadDictionaryFromFile(file))
      if (auto text = stringOf(strings->objectForKey(key))) return *text;
  }
  return value.empty() ? key : value;
}

void NSBundle::setLocalizedStrings(const std::string& table, std::map<std::string, std::string> strings) {
  std::lock_guard guard(lock_);
  // Replaces the whole table; keys from an earlier call are not merged in.
  strings_[table] = std::move(strings);
}
