#include "TweakSettings.h"

#include "foundation/PropertyList.h"
#include "shared/Prefs.h"

TweakSettings& settings() {
  static TweakSettings* const instance = new TweakSettings;
  return *instance;
}

void LoadSettings() {
  const NSDictionaryRef prefs = PlistReadDictionaryFromFile(kPreferenceFilePath);
  TweakSettings& s = settings();
  // The order of the preference file's key list; each field is overwritten, present or not.
  s.isEnabled.store(boolPref(prefs, "isEnabled", true));
  s.progressTintColor.store(intPref(prefs, "progressTintColor", 0));
  s.isSixStyleProgress.store(boolPref(prefs, "isSixStyleProgress", true));
  s.isPercentOnIcon.store(boolPref(prefs, "isPercentOnIcon", true));
  s.isDefaultStyleProgress.store(boolPref(prefs, "isDefaultStyleProgress", false));
  s.percentOnIconTintColor.store(intPref(prefs, "percentOnIconTintColor", 0));
  s.isAlarmEta.store(boolPref(prefs, "isAlarmEta", true));
  s.alarmEtaStyle.store(intPref(prefs, "alarmEtaStyle", 1));
  s.percentOnIconStyle.store(intPref(prefs, "percentOnIconStyle", 0));
  s.isIconDoubleTap.store(boolPref(prefs, "isIconDoubleTap", true));
  s.alertStyle.store(intPref(prefs, "alertStyle", 1));
  s.isIconOnAlert.store(boolPref(prefs, "isIconOnAlert", true));
  s.alertColor.store(objectPref(prefs, "alertColor"));
  s.alertTextColor.store(intPref(prefs, "alertTextColor", 0));
  s.alertAlpha.store(floatPref(prefs, "alertAlpha", 0.65f));
  s.isAppStoreDownloadButton.store(boolPref(prefs, "isAppStoreDownloadButton", false));
  s.alertSelected.store(intPref(prefs, "alertSelected", 0));
  s.isAutoDismissAfterComplete.store(boolPref(prefs, "isAutoDismissAfterComplete", true));
  s.progressBarStyle.store(intPref(prefs, "progressBarStyle", 0));
}

void LoadSettings(CFNotificationCenterRef, void*, CFStringRef, const void*, CFDictionaryRef) { LoadSettings(); }
