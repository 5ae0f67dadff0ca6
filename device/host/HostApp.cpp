/*
 * Keeps the process's table of host app factories by name and supplies default answers of HostApp.
 */
#include "host/HostApp.h"

#include <map>
#include <mutex>

namespace zk::device {

namespace {
struct Registry {
  std::mutex lock;
  std::map<std::string, HostAppFactory> factories;
};
// Made on first use, because registrations run from static initialisers, whose order across source
// files is not fixed.
Registry& registry() {
  static Registry r;
  return r;
}
}  // namespace

std::string HostApp::bundlePath() const { return "/Applications/" + executableName() + ".app"; }

CommandResult HostApp::dumpWithOptions(const std::vector<std::string>& options) {
  if (options.empty()) return CommandResult::success(dump());
  return CommandResult::failure("the dump of " + name() + " takes no options");
}

void registerHostApp(const std::string& name, HostAppFactory factory) {
  std::lock_guard guard(registry().lock);
  // A second registration under the same name replaces the first.
  registry().factories[name] = std::move(factory);
}

std::unique_ptr<HostApp> makeHostApp(const std::string& name) {
  // The factory is copied under the lock and called after it is released; a factory that used the
  // registry itself would otherwise block on the mutex.
  HostAppFactory factory;
  {
    std::lock_guard guard(registry().lock);
    auto it = registry().factories.find(name);
    if (it == registry().factories.end()) return nullptr;
    factory = it->second;
  }
  return factory();
}

std::vector<std::string> registeredHostApps() {
  std::lock_guard guard(registry().lock);
  std::vector<std::string> names;
  for (const auto& [name, factory] : registry().factories) names.push_back(name);
  return names;
}

}  // namespace zk::device
