// The 19 settings as plain values, a check of any holder of them (the tweak's settings, the
// settings bundle's mirror) against such a set, field by field, and a value away from its default
// for every key, as a file stores it.
#pragma once

#include "common/SettingsTable.h"
#include "foundation/KeyedArchive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Starts at the defaults of a missing file.
struct SettingsValues {
  bool isEnabled = true;
  std::int32_t progressTintColor = 0;
  bool isSixStyleProgress = true;
  bool isPercentOnIcon = true;
  bool isDefaultStyleProgress = false;
  std::int32_t percentOnIconTintColor = 0;
  bool isAlarmEta = true;
  std::int32_t alarmEtaStyle = 1;
  std::int32_t percentOnIconStyle = 0;
  bool isIconDoubleTap = true;
  std::int32_t alertStyle = 1;
  bool isIconOnAlert = true;
  std::string alertColor = "none";  // UIColor::describe(), or "none"
  std::int32_t alertTextColor = 0;
  float alertAlpha = 0.65f;
  bool isAppStoreDownloadButton = false;
  std::int32_t alertSelected = 0;
  bool isAutoDismissAfterComplete = true;
  std::int32_t progressBarStyle = 0;
};

// Every field zero, off or none.
inline SettingsValues zeroSettings() {
  return {false, 0, false, false, false, 0, false, 0, 0, false, 0, false, "none", 0, 0.0f, false, 0, false, 0};
}

template <template <class> class Slot>
void expectSettings(const SettingsFields<Slot>& s, const SettingsValues& want) {
  EXPECT_EQ(s.isEnabled, want.isEnabled);
  EXPECT_EQ(s.progressTintColor, want.progressTintColor);
  EXPECT_EQ(s.isSixStyleProgress, want.isSixStyleProgress);
  EXPECT_EQ(s.isPercentOnIcon, want.isPercentOnIcon);
  EXPECT_EQ(s.isDefaultStyleProgress, want.isDefaultStyleProgress);
  EXPECT_EQ(s.percentOnIconTintColor, want.percentOnIconTintColor);
  EXPECT_EQ(s.isAlarmEta, want.isAlarmEta);
  EXPECT_EQ(s.alarmEtaStyle, want.alarmEtaStyle);
  EXPECT_EQ(s.percentOnIconStyle, want.percentOnIconStyle);
  EXPECT_EQ(s.isIconDoubleTap, want.isIconDoubleTap);
  EXPECT_EQ(s.alertStyle, want.alertStyle);
  EXPECT_EQ(s.isIconOnAlert, want.isIconOnAlert);
  UIColorRef color;
  if constexpr (requires { s.alertColor.load(); }) {
    color = s.alertColor.load();
  } else {
    color = s.alertColor;
  }
  EXPECT_EQ(color ? color->describe() : "none", want.alertColor);
  EXPECT_EQ(s.alertTextColor, want.alertTextColor);
  EXPECT_EQ(s.alertAlpha, want.alertAlpha);
  EXPECT_EQ(s.isAppStoreDownloadButton, want.isAppStoreDownloadButton);
  EXPECT_EQ(s.alertSelected, want.alertSelected);
  EXPECT_EQ(s.isAutoDismissAfterComplete, want.isAutoDismissAfterComplete);
  EXPECT_EQ(s.progressBarStyle, want.progressBarStyle);
}

// One key of the file with a value away from its default, and what that makes of its field.
struct NonDefaultSetting {
  const char* key;
  id value;
  std::function<void(SettingsValues&)> apply;
};

inline const std::vector<NonDefaultSetting>& nonDefaultSettings() {
  static const std::vector<NonDefaultSetting> settings = [] {
    const auto boolean = [](bool v) -> id { return NSNumber::withBool(v); };
    const auto integer = [](std::int64_t v) -> id { return NSNumber::withInteger(v); };
    return std::vector<NonDefaultSetting>{
        {"isEnabled", boolean(false), [](SettingsValues& v) { v.isEnabled = false; }},
        {"progressTintColor", integer(16), [](SettingsValues& v) { v.progressTintColor = 16; }},
        {"isSixStyleProgress", boolean(false), [](SettingsValues& v) { v.isSixStyleProgress = false; }},
        {"isPercentOnIcon", boolean(false), [](SettingsValues& v) { v.isPercentOnIcon = false; }},
        {"isDefaultStyleProgress", boolean(true), [](SettingsValues& v) { v.isDefaultStyleProgress = true; }},
        {"percentOnIconTintColor", integer(38), [](SettingsValues& v) { v.percentOnIconTintColor = 38; }},
        {"isAlarmEta", boolean(false), [](SettingsValues& v) { v.isAlarmEta = false; }},
        {"alarmEtaStyle", integer(0), [](SettingsValues& v) { v.alarmEtaStyle = 0; }},
        {"percentOnIconStyle", integer(2), [](SettingsValues& v) { v.percentOnIconStyle = 2; }},
        {"isIconDoubleTap", boolean(false), [](SettingsValues& v) { v.isIconDoubleTap = false; }},
        {"alertStyle", integer(24), [](SettingsValues& v) { v.alertStyle = 24; }},
        {"isIconOnAlert", boolean(false), [](SettingsValues& v) { v.isIconOnAlert = false; }},
        {"alertColor", NSKeyedArchiver::archivedDataWithRootObject(UIColor::colorWithRed(0.25f, 0.5f, 0.75f, 0.5f)),
         [](SettingsValues& v) { v.alertColor = "0.250,0.500,0.750,0.500"; }},
        {"alertTextColor", integer(1), [](SettingsValues& v) { v.alertTextColor = 1; }},
        {"alertAlpha", NSNumber::withDouble(0.3), [](SettingsValues& v) { v.alertAlpha = 0.3f; }},
        {"isAppStoreDownloadButton", boolean(true), [](SettingsValues& v) { v.isAppStoreDownloadButton = true; }},
        {"alertSelected", integer(2), [](SettingsValues& v) { v.alertSelected = 2; }},
        {"isAutoDismissAfterComplete", boolean(false), [](SettingsValues& v) { v.isAutoDismissAfterComplete = false; }},
        {"progressBarStyle", integer(1), [](SettingsValues& v) { v.progressBarStyle = 1; }},
    };
  }();
  return settings;
}

// Every key away from its default at once, and the values that gives.
inline NSDictionary::Storage allNonDefaultPrefs() {
  NSDictionary::Storage entries;
  for (const NonDefaultSetting& setting : nonDefaultSettings()) entries[setting.key] = setting.value;
  return entries;
}
inline SettingsValues allNonDefaultValues() {
  SettingsValues values;
  for (const NonDefaultSetting& setting : nonDefaultSettings()) setting.apply(values);
  return values;
}

// Loads each key alone, away from its default, with `load`, and checks that its own field moved and
// no other: no key fills another's field.
template <template <class> class Slot>
void expectEachKeyMovesOnlyItsOwnField(const SettingsFields<Slot>& fields,
                                       const std::function<void(const NSDictionary::Storage& prefs)>& load) {
  for (const NonDefaultSetting& setting : nonDefaultSettings()) {
    SCOPED_TRACE(setting.key);
    load({{setting.key, setting.value}});
    SettingsValues want;
    setting.apply(want);
    expectSettings(fields, want);
  }
}
