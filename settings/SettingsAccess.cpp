#include "SettingsAccess.h"

#include "common/Prefs.h"
#include "foundation/DarwinNotify.h"
#include "foundation/KeyedArchive.h"
#include "foundation/PropertyList.h"

NSDictionaryRef readPreferenceFile() { return PlistReadDictionaryFromFile(kPreferenceFilePath); }

NSMutableDictionaryRef readPreferences() { return NSMutableDictionary::copyOf(readPreferenceFile().get()); }

bool writePreferences(const NSDictionary& prefs) {
  const bool written = PlistWriteDictionaryAtomically(prefs, kPreferenceFilePath).ok;
  // Only the name travels: the tweak re-reads the whole file, whatever it holds now.
  CFNotificationCenterPostNotification(CFNotificationCenterGetDarwinNotifyCenter(), kSettingsChangedNotification,
                                       nullptr, nullptr, true);
  return written;
}

bool changePreferences(const std::function<void(NSMutableDictionary& prefs)>& change) {
  const NSMutableDictionaryRef prefs = readPreferences();
  change(*prefs);
  return writePreferences(*prefs);
}

void setBoolPreference(NSMutableDictionary& prefs, const std::string& key, bool value) {
  prefs.setObject(NSNumber::withBool(value), key);
}

void setIntPreference(NSMutableDictionary& prefs, const std::string& key, std::int32_t value) {
  prefs.setObject(NSNumber::withInteger(value), key);
}

void setFloatPreference(NSMutableDictionary& prefs, const std::string& key, float value) {
  // Widened exactly, so the reader's single-precision value is the one set here.
  prefs.setObject(NSNumber::withDouble(value), key);
}

void setColorPreference(NSMutableDictionary& prefs, const std::string& key, const UIColorRef& color) {
  // A colour the archiver cannot code leaves the key as it was rather than dropping it.
  if (const NSDataRef data = NSKeyedArchiver::archivedDataWithRootObject(color)) prefs.setObject(data, key);
}

bool readBoolPreference(const std::string& key) { return boolPref(readPreferenceFile(), key, false); }

std::int32_t readIntPreference(const std::string& key) { return intPref(readPreferenceFile(), key, 0); }

float readOpacityPreference(const std::string& key) { return floatPref(readPreferenceFile(), key, kMissingOpacity); }

UIColorRef readColorPreference(const std::string& key) { return objectPref(readPreferenceFile(), key); }
