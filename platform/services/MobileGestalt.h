// MGCopyAnswer: the device's answer to a question asked by key, from the device profile
// (DeviceProfile.h):
//
//   "ProductType"     the model identifier, e.g. "iPhone7,2"
//   "ProductVersion"  the system version, e.g. "8.1"
//   "BuildVersion"    the system build, e.g. "12B411"
//
// The key is an NSString; the answer is a new NSString, or nil for any other key, for nil and
// for a key that is not a string. Any thread.
#pragma once

#include "foundation/Values.h"

id MGCopyAnswer(const id& key);
