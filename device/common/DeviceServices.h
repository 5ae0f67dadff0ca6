// The services of the simulated device that every host shares through the device root, in one
// property list: the URL schemes installed apps answer, whether mail accounts are set up, whether
// the share sheet has a Twitter account, and the device's profile (idiom, product type, system
// version and build, Core Foundation version). The supervisor's scenario commands write it; a host
// reads it when it boots, so it is set before `boot`.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zk::device {

inline constexpr const char* kDeviceServicesPath = "/var/run/zentak-device/services.plist";

enum class DeviceIdiom { Phone, Pad };

struct DeviceServices {
  std::vector<std::string> schemes;         // installed on top of the system's own, lower case
  std::vector<std::string> removedSchemes;  // taken away, the system's own included
  bool canSendMail = true;
  bool hasTwitter = true;
  DeviceIdiom idiom = DeviceIdiom::Phone;
  std::string model = "iPhone7,2";  // the product type
  std::string version = "8.1";
  std::string build = "12B411";
  double cfVersion = 1141.16;

  bool operator==(const DeviceServices&) const = default;

  // Installing takes a scheme off the removed list and the other way round; names are folded to
  // lower case, as schemes compare.
  void installScheme(const std::string& scheme);
  void removeScheme(const std::string& scheme);
  // "iPhone" for "iPhone7,2", "iPad" for "iPad4,1", "iPod touch" for "iPod5,1": the device's
  // model as the UI names it; by the idiom when the product type says nothing.
  std::string modelName() const;
};

// What the device root holds; the defaults for a missing file or key, or a value of the wrong kind.
DeviceServices loadDeviceServices();
bool saveDeviceServices(const DeviceServices& services, std::string* error);

// Whether a word can be a URL scheme: a letter, then letters, digits, '+', '-' or '.'.
bool isURLSchemeName(const std::string& name);
const char* idiomName(DeviceIdiom idiom);  // "phone", "pad"
std::optional<DeviceIdiom> parseIdiom(const std::string& text);

}  // namespace zk::device
