/*
 * Fills the process's single settings object through fillSettings, first with defaults at
 * construction, then from the preference file at each load, whether called directly or by
 * notification.
 */
#include "TweakSettings.h"

#include "common/Prefs.h"
#include "foundation/PropertyList.h"

TweakSettings::TweakSettings() { fillSettings(*this, nullptr); }

TweakSettings& settings() {
  static TweakSettings* const instance = new TweakSettings;
  return *instance;
}

void LoadSettings() {
  const NSDictionaryRef prefs = PlistReadDictionaryFromFile(kPreferenceFilePath);
  fillSettings(settings(), prefs.get());
}

void LoadSettings(CFNotificationCenterRef, void*, CFStringRef, const void*, CFDictionaryRef) { LoadSettings(); }
