// The Core Foundation version number of the running system, as bundles test it to tell one
// system from another:
//
//   if (kCFCoreFoundationVersionNumber >= 793.0) ...   // iOS 7 or later
//
// Reference values: iOS 7.0 847.20, iOS 8.1 1141.16 (the default of a new process, matching the
// default DeviceProfile). The host changes it only through zk::services::setDeviceProfile. It is
// atomic because the profile may be set while a bundle's code runs on another thread; it reads as
// a plain double.
#pragma once

#include <atomic>

extern std::atomic<double> kCFCoreFoundationVersionNumber;
