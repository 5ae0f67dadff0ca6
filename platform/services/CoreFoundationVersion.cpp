#include "services/CoreFoundationVersion.h"

// Constant-initialised, so it holds the default profile's value (DeviceProfile.h) before any
// library's initialisers run.
constinit std::atomic<double> kCFCoreFoundationVersionNumber{1141.16};
