// The preference file both deliverables share, and the four lookups that read one key of it.
//
// The file is one property-list dictionary; every key is optional. A value of another kind than
// the key's counts as missing, so a lookup gives its default (objectPref: no colour). A missing
// dictionary (no file, or a file that is not a dictionary) gives every default.
#pragma once

#include "foundation/Values.h"
#include "uikit/UIColor.h"

#include <cstdint>
#include <string>

// Device path of the preference file, resolved under the device root when read or written.
inline constexpr const char* kPreferenceFilePath = "/var/mobile/Library/Preferences/com.pellworth.Zentak.plist";
// Device-wide notification posted after every write of the preference file.
inline constexpr const char* kSettingsChangedNotification = "com.pellworth.Zentak.notify";

// Any number: on when it is not zero.
bool boolPref(const NSDictionary* prefs, const std::string& key, bool fallback);
// Any number, as a 32-bit signed integer (a fraction dropped towards zero, a boolean as 0 or 1).
std::int32_t intPref(const NSDictionary* prefs, const std::string& key, std::int32_t fallback);
// Data holding a keyed archive whose root object is a colour; anything else gives no colour.
UIColorRef objectPref(const NSDictionary* prefs, const std::string& key);
// Any number, as a single-precision float, without a range check; one that is not finite as a
// float (NaN, an infinity, or beyond the float's range) counts as missing.
float floatPref(const NSDictionary* prefs, const std::string& key, float fallback);

inline bool boolPref(const NSDictionaryRef& prefs, const std::string& key, bool fallback) {
  return boolPref(prefs.get(), key, fallback);
}
inline std::int32_t intPref(const NSDictionaryRef& prefs, const std::string& key, std::int32_t fallback) {
  return intPref(prefs.get(), key, fallback);
}
inline UIColorRef objectPref(const NSDictionaryRef& prefs, const std::string& key) {
  return objectPref(prefs.get(), key);
}
inline float floatPref(const NSDictionaryRef& prefs, const std::string& key, float fallback) {
  return floatPref(prefs.get(), key, fallback);
}
