// A library for the injection loader to load in tests. Its load-time initialiser writes to the
// host's log through the host class TestHostLog, found by name (a process without it ignores the
// message), counts its loads in the device root, and observes a device-wide notification.
#include "foundation/Bundle.h"
#include "foundation/DarwinNotify.h"
#include "foundation/DeviceFiles.h"
#include "foundation/RunLoop.h"
#include "runtime/Runtime.h"

#include <dlfcn.h>
#include <filesystem>
#include <string>

namespace {

// The loader opens a library by descriptor and loads it as /proc/self/fd/N, a link to the file.
std::string installedName() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&installedName), &info) == 0 || info.dli_fname == nullptr) return "?";
  std::string path = info.dli_fname;
  std::error_code ec;
  if (path.starts_with("/proc/self/fd/")) path = std::filesystem::read_symlink(path, ec).string();
  return path.substr(path.rfind('/') + 1);
}

void hostLog(const std::string& text) {
  send<void>(objc_getClass("TestHostLog"), "append:"_sel, id(NSStr(text)));
}

void pinged(CFNotificationCenterRef, void*, CFStringRef name, const void*, CFDictionaryRef) {
  hostLog("testlib " + installedName() + " got " + (name ? name : "?") + " main-thread=" + (isMainThread() ? "yes" : "no"));
}

int countLoad(const std::string& bundle) {
  auto files = NSFileManager::defaultManager();
  const std::string path = "/var/mobile/Library/testlib-" + installedName() + "-" + bundle + ".count";
  int count = 0;
  if (auto bytes = files->contentsAtPath(path)) count = std::atoi(std::string(bytes->begin(), bytes->end()).c_str());
  ++count;
  const std::string text = std::to_string(count);
  files->createDirectoryAtPath("/var/mobile/Library");
  files->writeAtomically(path, std::vector<std::uint8_t>(text.begin(), text.end()));
  return count;
}

__attribute__((constructor)) void initialiseTestLibrary() {
  auto bundle = NSBundle::mainBundle();
  const std::string bundleId = bundle ? bundle->bundleIdentifier() : "?";
  const bool started = send<bool>(objc_getClass("TestHostLog"), "hasStarted"_sel);
  hostLog("testlib " + installedName() + " init #" + std::to_string(countLoad(bundleId)) + " in " + bundleId +
          " host-started=" + (started ? "yes" : "no") + " main-thread=" + (isMainThread() ? "yes" : "no"));
  CFNotificationCenterAddObserver(CFNotificationCenterGetDarwinNotifyCenter(), nullptr, &pinged, "com.zentak.test.ping",
                                  nullptr, CFNotificationSuspensionBehaviorCoalesce);
}

}  // namespace
