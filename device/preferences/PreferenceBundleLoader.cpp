#include "preferences/PreferenceBundleLoader.h"

#include "foundation/Bundle.h"
#include "foundation/DeviceFiles.h"
#include "loader/InjectionLoader.h"
#include "preferences/PSListController.h"

#include <dlfcn.h>
#include <set>

namespace zk::device {

namespace {

constexpr const char* kListControllerClass = "PSListController";

// Every file the bundle's code comes with: what another user could change is not run.
bool bundleFilesAreSafe(const std::string& bundlePath, const std::string& executable, std::string* error) {
  for (const std::string& devicePath : {bundlePath, bundlePath + "/Info.plist", bundlePath + "/" + executable}) {
    auto hostPath = DeviceRoot::resolve(devicePath);
    std::string why;
    if (!hostPath || !isSafeToLoadFrom(*hostPath, &why)) {
      *error = devicePath + " " + (hostPath ? why : "is outside the device root");
      return false;
    }
  }
  return true;
}

bool loadCode(const std::string& bundlePath, const std::string& executable, std::string* error) {
  static std::set<std::string> loaded;  // main thread only
  const std::string devicePath = bundlePath + "/" + executable;
  if (loaded.count(devicePath)) return true;
  if (!bundleFilesAreSafe(bundlePath, executable, error)) return false;
  const std::string hostPath = *DeviceRoot::resolve(devicePath);
  if (::dlopen(hostPath.c_str(), RTLD_NOW | RTLD_GLOBAL) == nullptr) {
    const char* why = ::dlerror();
    std::string detail = why ? why : "dlopen failed";
    // The reason names the library by its path on this machine; the device path says as much.
    for (std::size_t at; (at = detail.find(hostPath)) != std::string::npos;) detail.replace(at, hostPath.size(), devicePath);
    *error = "cannot load " + devicePath + ": " + detail;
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
