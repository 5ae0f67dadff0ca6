#include "SettingsMirror.h"

#include "SettingsAccess.h"

namespace {

// Never destroyed, like the tweak's own settings: nothing that runs while the process exits finds
// it gone.
SettingsMirror& mirror() {
  static SettingsMirror* const instance = new SettingsMirror{};
  return *instance;
}

}  // namespace

const SettingsMirror& settingsMirror() { return mirror(); }

void loadSettingsMirror(const NSDictionary& prefs) { fillSettings(mirror(), &prefs); }

NSMutableDictionaryRef readPreferencesIntoMirror() {
  NSMutableDictionaryRef prefs = readPreferences();
  loadSettingsMirror(*prefs);
  return prefs;
}
