/*
 * Answers a key by exact, case-sensitive comparison with three names, reading from a single copy
 * of the device profile.
 */
#include "services/MobileGestalt.h"

#include "services/DeviceProfile.h"

#include <optional>
#include <string>

id MGCopyAnswer(const id& key) {
  const std::optional<std::string> name = stringOf(key);
  // A key without a string leaves here, before the profile is copied.
  if (!name) return nullptr;
  const zk::services::DeviceProfile profile = zk::services::deviceProfile();
  if (*name == "ProductType") return NSStr(profile.productType);
  if (*name == "ProductVersion") return NSStr(profile.productVersion);
  if (*name == "BuildVersion") return NSStr(profile.buildVersion);
  return nullptr;
}
