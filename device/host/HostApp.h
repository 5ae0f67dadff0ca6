// A host app of the simulated device: the home screen, the Clock app, the Settings app... Each
// runs alone in a `zentak-host` process, on that process's main thread.
//
// Order of events in a host process:
//   1. the host's module (libzk_host_NAME.so) is loaded: its runtime classes register themselves
//      (ZK_REGISTER_CLASS) and the app registers its factory (ZK_REGISTER_HOST_APP);
//   2. the app is made and registerClasses() is called, for classes registered by hand;
//   3. the main bundle is set and the injection loader loads the libraries whose filter names the
//      process: their initialisers run now and find the host's classes by name;
//   4. start(): the host's first event. Build the model and the views here, so that objects are
//      made with the injected replacements in place, as on a device;
//   5. commands, one at a time, each followed by the supervisor's settle (device-wide notifications
//      delivered, then the main queue run until idle); time moves only by the supervisor's advance.
// Every call is made on the main thread.
#pragma once

#include "common/Control.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zk::device {

using CommandResult = Reply;  // Reply::success({lines...}) or Reply::failure("message")

class HostApp {
 public:
  virtual ~HostApp() = default;

  virtual std::string name() const = 0;              // "springboard": what `boot` takes
  virtual std::string bundleIdentifier() const = 0;  // "com.apple.springboard"
  virtual std::string executableName() const = 0;    // "SpringBoard"
  // Framework bundles the process has loaded, matched by a filter's "Bundles" too.
  virtual std::vector<std::string> frameworkBundleIdentifiers() const { return {}; }
  // The main bundle's device path; "/Applications/EXECUTABLE.app" unless overridden.
  virtual std::string bundlePath() const;
  // `respring` restarts the running home screen.
  virtual bool isHomeScreen() const { return false; }
  // First words of the scenario commands this host takes ("app", "download", "tap", "alert").
  // They must not be the supervisor's own words nor the control words of the channel.
  virtual std::vector<std::string> commandWords() const { return {}; }

  // Before injection: register any class that is not registered when the module loads.
  virtual void registerClasses() {}
  // After injection: the host's first event.
  virtual void start() = 0;
  // A scenario command, first word included (words are unquoted already). Output lines, or a
  // failure whose message says what was wrong.
  virtual CommandResult handleCommand(const std::vector<std::string>& words) = 0;
  // What the host shows, one line per element: "key=value" pairs, strings quoted (see DumpFormat.h).
  virtual std::vector<std::string> dump() = 0;
  // `dump WORD...`: the dump with more to show, for a host that offers it ("views"); without
  // words, dump(). By default a host takes no such words.
  virtual CommandResult dumpWithOptions(const std::vector<std::string>& options);
  // The process is about to end.
  virtual void stop() {}
};

using HostAppFactory = std::function<std::unique_ptr<HostApp>()>;

// The registry of host apps in this process.
void registerHostApp(const std::string& name, HostAppFactory factory);
std::unique_ptr<HostApp> makeHostApp(const std::string& name);  // null when not registered
std::vector<std::string> registeredHostApps();

}  // namespace zk::device

// At namespace scope in the host's module: ZK_REGISTER_HOST_APP("springboard", SpringBoardApp)
#define ZK_HOST_APP_CONCAT2(a, b) a##b
#define ZK_HOST_APP_CONCAT(a, b) ZK_HOST_APP_CONCAT2(a, b)
#define ZK_REGISTER_HOST_APP(NAME, TYPE)                                                          \
  namespace {                                                                                     \
  [[maybe_unused]] const bool ZK_HOST_APP_CONCAT(zk_host_app_registered_, __LINE__) = [] {         \
    ::zk::device::registerHostApp(NAME, [] { return std::unique_ptr<::zk::device::HostApp>(new TYPE()); }); \
    return true;                                                                                  \
  }();                                                                                            \
  }
