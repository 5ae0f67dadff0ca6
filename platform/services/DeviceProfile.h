// What the device says about itself to the services of this platform: whether mail accounts are
// set up, whether the share service exists, the answers of MGCopyAnswer and the Core Foundation
// version number. The host sets it at boot, on its main thread, before it loads any bundle; a new
// process has the profile below (an iPhone 6 on iOS 8.1).
//
// Both calls may be made from any thread: the profile is kept under a lock and read as a copy,
// and setDeviceProfile also stores kCFCoreFoundationVersionNumber (an atomic, see
// CoreFoundationVersion.h).
#pragma once

#include <string>

namespace zk::services {

struct DeviceProfile {
  bool canSendMail = true;  // mail accounts set up
  bool hasTwitter = true;   // the share service exists
  std::string productType = "iPhone7,2";
  std::string productVersion = "8.1";
  std::string buildVersion = "12B411";
  double coreFoundationVersion = 1141.16;  // iOS 8.1's value (iOS 7: 847.20)
};

void setDeviceProfile(const DeviceProfile& profile);
DeviceProfile deviceProfile();

}  // namespace zk::services
