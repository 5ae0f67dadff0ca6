#include "supervisor/DeviceServicesCommands.h"

#include "common/DeviceServices.h"
#include "common/DeviceWeb.h"
#include "common/Words.h"

#include <cmath>
#include <functional>

namespace zk::device {

namespace {

// Read, change, write whole: the file always holds every service.
Reply update(const std::function<void(DeviceServices&)>& change) {
  DeviceServices services = loadDeviceServices();
  change(services);
  std::string error;
  if (!saveDeviceServices(services, &error)) return Reply::failure(error);
  return Reply::success();
}

Reply refusedScheme(const std::string& name) {
  return Reply::failure("not a URL scheme: " + quoteWord(name) + " (a letter, then letters, digits, + - .)");
}

}  // namespace

Reply schemeInstall(const std::string& name) {
  if (!isURLSchemeName(name)) return refusedScheme(name);
  return update([&](DeviceServices& s) { s.installScheme(name); });
}

Reply schemeRemove(const std::string& name) {
  if (!isURLSchemeName(name)) return refusedScheme(name);
  return update([&](DeviceServices& s) { s.removeScheme(name); });
}

Reply mailAccounts(bool present) {
  return update([&](DeviceServices& s) { s.canSendMail = present; });
}

Reply shareTwitter(bool present) {
  return update([&](DeviceServices& s) { s.hasTwitter = present; });
}

Reply deviceIdiom(const std::string& idiom) {
  auto parsed = parseIdiom(idiom);
  if (!parsed) return Reply::failure("device idiom takes phone or pad, not " + quoteWord(idiom));
  return update([&](DeviceServices& s) { s.idiom = *parsed; });
}

Reply deviceInfo(const std::vector<std::string>& fields) {
  if (fields.empty()) return Reply::failure("usage: device info [model=M] [version=V] [build=B] [cf=N]");
  DeviceServices services = loadDeviceServices();
  for (const std::string& field : fields) {
    const auto eq = field.find('=');
    const std::string key = field.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : field.substr(eq + 1);
    if (eq == std::string::npos || value.empty())
      return Reply::failure("device info takes KEY=VALUE, not " + quoteWord(field));
    if (key == "model") {
      services.model = value;
    } else if (key == "version") {
      services.version = value;
    } else if (key == "build") {
      services.build = value;
    } else if (key == "cf") {
      auto cf = parseReal(value);
      if (!cf || !std::isfinite(*cf) || *cf <= 0) return Reply::failure("cf= takes a positive number, not " + quoteWord(value));
      services.cfVersion = *cf;
    } else {
      return Reply::failure("device info knows model, version, build and cf, not " + quoteWord(key));
    }
  }
  std::string error;
  if (!saveDeviceServices(services, &error)) return Reply::failure(error);
  return Reply::success();
}

Reply webServe(const std::string& url, const std::string& hostFile) {
  std::string error;
  if (!serveWebFile(url, hostFile, &error)) return Reply::failure("web serve: " + error);
  return Reply::success();
}

Reply webRemove(const std::string& url) {
  std::string error;
  if (!removeWebFile(url, &error)) return Reply::failure("web remove: " + error);
  return Reply::success();
}

}  // namespace zk::device
