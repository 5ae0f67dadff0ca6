/*
 * Keeps one process-wide profile behind a mutex; the setter replaces it whole and the getter
 * returns a copy made under the lock.
 */
#include "services/DeviceProfile.h"

#include "services/CoreFoundationVersion.h"

#include <mutex>

namespace zk::services {
namespace {

std::mutex& profileLock() {
  static std::mutex lock;
  return lock;
}

DeviceProfile& storedProfile() {
  static DeviceProfile profile;
  return profile;
}

}  // namespace

void setDeviceProfile(const DeviceProfile& profile) {
  std::lock_guard guard(profileLock());
  storedProfile() = profile;
  // Stored with the lock still held, so two concurrent setters cannot leave the number of one
  // beside the profile of the other.
  kCFCoreFoundationVersionNumber.store(profile.coreFoundationVersion);
}

DeviceProfile deviceProfile() {
  std::lock_guard guard(profileLock());
  return storedProfile();
}

}  // namespace zk::services
