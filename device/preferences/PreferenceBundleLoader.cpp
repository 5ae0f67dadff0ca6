#include "preferences/PreferenceBundleLoader.h"

#include "common/Files.h"
#include "foundation/Bundle.h"
#include "foundation/DeviceFiles.h"
#include "loader/CheckedFile.h"
#include "preferences/PSListController.h"

#include <optional>
#include <set>

namespace zk::device {

namespace {

constexpr const char* kListControllerClass = "PSListController";

// A file of the bundle opened and checked, with every directory down to it (the bundle's among
// them): what another user could change is not run. Nullopt with *error saying which is at fault.
std::optional<CheckedOpen> openBundleFile(const std::string& devicePath, std::string* error) {
  auto hostPath = DeviceRoot::resolve(devicePath);
  if (!hostPath) {
    *error = devicePath + " is outside the device root";
    return std::nullopt;
  }
  CheckedOpen file = openCheckedFile(*hostPath);
  if (!file.ok()) {
    *error = devicePathOf(file.where) + " " + file.why;
    return std::nullopt;
  }
  return file;
}

// The code loaded is the very file checked: the dynamic linker is given its descriptor, never
// the path again.
bool loadCode(const std::string& bundlePath, const std::string& executable, std::string* error) {
  static std::set<std::string> loaded;  // main thread only
  const std::string devicePath = bundlePath + "/" + executable;
  if (loaded.count(devicePath)) return true;
  // The Info.plist that named the code is held to the same rule as the code.
  if (!openBundleFile(bundlePath + "/Info.plist", error)) return false;
  auto code = openBundleFile(devicePath, error);
  if (!code) return false;
  std::string why;
  if (!loadCheckedLibrary(*code, code->where, devicePath, &why)) {
    *error = "cannot load " + devicePath + ": " + why;
    return false;
  }
  loaded.insert(devicePath);
  return true;
}

UIViewControllerRef makePane(const std::string& className, const NSBundleRef& bundle, std::string* error) {
  Class cls = objc_getClass(className);
  if (cls == nullptr) {
    *error = "no class " + className + " in " + bundle->bundlePath();
    return nullptr;
  }
  if (!class_isSubclassOf(cls, UIViewController::staticClass())) {
    *error = className + " is not a view controller";
    return nullptr;
  }
  auto pane = makeController(cls);
  if (!pane) {
    *error = className + " made no pane";
    return nullptr;
  }
  if (respondsToSelector(pane, "setBundle:"_sel)) send(pane, "setBundle:"_sel, id(bundle));
  return pane;
}

}  // namespace

std::string paneClassName(const PreferenceEntry& entry) {
  if (!entry.isController) return kListControllerClass;
  if (entry.detail && !entry.detail->empty()) return *entry.detail;
  auto bundle = NSBundle::bundleWithPath(entry.bundlePath());
  auto principal = bundle ? stringOf(bundle->objectForInfoDictionaryKey("NSPrincipalClass")) : std::nullopt;
  return principal.value_or("");
}

UIViewControllerRef openPreferenceEntry(const PreferenceEntry& entry, std::string* error) {
  const std::string path = entry.bundlePath();
  auto bundle = NSBundle::bundleWithPath(path);
  if (!bundle) {
    *error = "no bundle at " + path;
    return nullptr;
  }
  if (!entry.isController) {
    auto pane = makePane(kListControllerClass, bundle, error);
    if (auto list = std::dynamic_pointer_cast<PSListController>(pane))
      list->setSpecifiers(send<id>(list, "loadSpecifiersFromPlistName:target:"_sel, id(NSStr(entry.bundle)), id(list)));
    return pane;
  }
  if (!bundle->infoDictionary()) {
    *error = path + "/Info.plist cannot be read";
    return nullptr;
  }
  auto executable = stringOf(bundle->objectForInfoDictionaryKey("CFBundleExecutable"));
  if (!executable || !isPlainFileName(*executable)) {
    *error = path + "/Info.plist names no CFBundleExecutable";
    return nullptr;
  }
  const std::string className = paneClassName(entry);
  if (className.empty()) {
    *error = "the entry names no detail class and the bundle no NSPrincipalClass";
    return nullptr;
  }
  if (!loadCode(path, *executable, error)) return nullptr;
  return makePane(className, bundle, error);
}

}  // namespace zk::device
