// The 19 settings of the preference file: their fields, and the table that gives each its key,
// kind and default in the order the loaders read them. The tweak's in-memory settings and the
// settings bundle's mirror are both a SettingsFields, each with its own storage for a field, and
// both are filled by fillSettings, so a key, a kind or a default can only change for both at once.
#pragma once

#include "common/Prefs.h"
#include "foundation/Values.h"
#include "uikit/UIColor.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

// How a setting is stored in the file and read back: a boolean number read with boolPref, a
// 32-bit integer with intPref, a single-precision real with floatPref, keyed-archive data of one
// colour with objectPref.
enum class SettingKind : std::uint8_t { Boolean, Integer, Opacity, Color };

// The fields, named after their keys. `Slot<T>` is how one holder keeps a value of type T: plain
// values for a holder that only one thread touches, atomics for one that other threads read.
template <template <class> class Slot>
struct SettingsFields {
  Slot<bool> isEnabled;
  Slot<std::int32_t> progressTintColor;
  Slot<bool> isSixStyleProgress;
  Slot<bool> isPercentOnIcon;
  Slot<bool> isDefaultStyleProgress;
  Slot<std::int32_t> percentOnIconTintColor;
  Slot<bool> isAlarmEta;
  Slot<std::int32_t> alarmEtaStyle;
  Slot<std::int32_t> percentOnIconStyle;
  Slot<bool> isIconDoubleTap;
  Slot<std::int32_t> alertStyle;
  Slot<bool> isIconOnAlert;
  Slot<UIColorRef> alertColor;
  Slot<std::int32_t> alertTextColor;
  Slot<float> alertAlpha;
  Slot<bool> isAppStoreDownloadButton;
  Slot<std::int32_t> alertSelected;
  Slot<bool> isAutoDismissAfterComplete;
  Slot<std::int32_t> progressBarStyle;
};

// The slot of a holder of plain values.
template <class T>
using PlainSetting = T;

// One row of the table. `fallback` is the value a missing key takes, in the row's kind: 1 or 0
// for a boolean, the integer, the opacity (0.65f widened exactly); a colour's is always none.
// The field's type follows the kind, in the order of SettingKind.
template <template <class> class Slot>
struct SettingRow {
  using Fields = SettingsFields<Slot>;
  using Field = std::variant<Slot<bool> Fields::*, Slot<std::int32_t> Fields::*, Slot<float> Fields::*,
                             Slot<UIColorRef> Fields::*>;
  const char* key;
  SettingKind kind;
  double fallback;
  Field field;
};

inline constexpr double kSettingOn = 1;
inline constexpr double kSettingOff = 0;
inline constexpr double kNoColor = 0;
inline constexpr std::size_t kSettingsCount = 19;

// The settings in the order the loaders read them.
template <template <class> class Slot>
inline constexpr std::array<SettingRow<Slot>, kSettingsCount> kSettingsTable = [] {
  using F = SettingsFields<Slot>;
  using K = SettingKind;
  return std::array<SettingRow<Slot>, kSettingsCount>{{
      {"isEnabled", K::Boolean, kSettingOn, &F::isEnabled},
      {"progressTintColor", K::Integer, 0, &F::progressTintColor},
      {"isSixStyleProgress", K::Boolean, kSettingOn, &F::isSixStyleProgress},
      {"isPercentOnIcon", K::Boolean, kSettingOn, &F::isPercentOnIcon},
      {"isDefaultStyleProgress", K::Boolean, kSettingOff, &F::isDefaultStyleProgress},
      {"percentOnIconTintColor", K::Integer, 0, &F::percentOnIconTintColor},
      {"isAlarmEta", K::Boolean, kSettingOn, &F::isAlarmEta},
      {"alarmEtaStyle", K::Integer, 1, &F::alarmEtaStyle},
      {"percentOnIconStyle", K::Integer, 0, &F::percentOnIconStyle},
      {"isIconDoubleTap", K::Boolean, kSettingOn, &F::isIconDoubleTap},
      {"alertStyle", K::Integer, 1, &F::alertStyle},
      {"isIconOnAlert", K::Boolean, kSettingOn, &F::isIconOnAlert},
      {"alertColor", K::Color, kNoColor, &F::alertColor},
      {"alertTextColor", K::Integer, 0, &F::alertTextColor},
      {"alertAlpha", K::Opacity, 0.65f, &F::alertAlpha},
      {"isAppStoreDownloadButton", K::Boolean, kSettingOff, &F::isAppStoreDownloadButton},
      {"alertSelected", K::Integer, 0, &F::alertSelected},
      {"isAutoDismissAfterComplete", K::Boolean, kSettingOn, &F::isAutoDismissAfterComplete},
      {"progressBarStyle", K::Integer, 0, &F::progressBarStyle},
  }};
}();

// Every row's field has the type of its kind, so fillSettings never picks the wrong one.
template <template <class> class Slot>
constexpr bool kindsMatchFields() {
  return std::ranges::all_of(kSettingsTable<Slot>, [](const SettingRow<Slot>& row) {
    return row.field.index() == static_cast<std::size_t>(row.kind);
  });
}

// The table's keys as strings, made once: the lookups take a std::string, and most keys are too
// long to be built without an allocation at every load. The keys are the same whatever the slots.
inline const std::array<std::string, kSettingsCount>& settingKeys() {
  static const std::array<std::string, kSettingsCount> keys = [] {
    std::array<std::string, kSettingsCount> made;
    for (std::size_t i = 0; i < kSettingsCount; ++i) made[i] = kSettingsTable<PlainSetting>[i].key;
    return made;
  }();
  return keys;
}

// A plain value is assigned, an atomic one stored: each field is written whole in one store.
template <class Slot, class Value>
void storeSetting(Slot& slot, Value value) {
  if constexpr (requires { slot.store(std::move(value)); }) {
    slot.store(std::move(value));
  } else {
    slot = std::move(value);
  }
}

// Overwrites every field, in the table's order, with its key's lookup in `prefs` (nil: no file),
// so a key that has left the file returns to its default.
template <template <class> class Slot>
void fillSettings(SettingsFields<Slot>& fields, const NSDictionary* prefs) {
  static_assert(kindsMatchFields<Slot>());
  const auto& keys = settingKeys();
  for (std::size_t i = 0; i < kSettingsCount; ++i) {
    const SettingRow<Slot>& row = kSettingsTable<Slot>[i];
    const std::string& key = keys[i];
    switch (row.kind) {
      case SettingKind::Boolean:
        storeSetting(fields.*std::get<0>(row.field), boolPref(prefs, key, row.fallback != 0));
        break;
      case SettingKind::Integer:
        storeSetting(fields.*std::get<1>(row.field), intPref(prefs, key, static_cast<std::int32_t>(row.fallback)));
        break;
      case SettingKind::Opacity:
        storeSetting(fields.*std::get<2>(row.field), floatPref(prefs, key, static_cast<float>(row.fallback)));
        break;
      case SettingKind::Color:
        storeSetting(fields.*std::get<3>(row.field), objectPref(prefs, key));
        break;
    }
  }
}
