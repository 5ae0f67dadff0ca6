#include "TweakSettings.h"

#include "PrefsFileFixture.h"
#include "foundation/KeyedArchive.h"

#include <functional>
#include <string>

namespace {

// The 19 fields as plain values, starting at the defaults of a missing file.
struct Values {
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

void expectSettings(const Values& want) {
  const TweakSettings& s = settings();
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
  const UIColorRef color = s.alertColor.load();
  EXPECT_EQ(color ? color->describe() : "none", want.alertColor);
  EXPECT_EQ(s.alertTextColor, want.alertTextColor);
  EXPECT_EQ(s.alertAlpha, want.alertAlpha);
  EXPECT_EQ(s.isAppStoreDownloadButton, want.isAppStoreDownloadButton);
  EXPECT_EQ(s.alertSelected, want.alertSelected);
  EXPECT_EQ(s.isAutoDismissAfterComplete, want.isAutoDismissAfterComplete);
  EXPECT_EQ(s.progressBarStyle, want.progressBarStyle);
}

id boolean(bool v) { return NSNumber::withBool(v); }
id integer(std::int64_t v) { return NSNumber::withInteger(v); }
id real(double v) { return NSNumber::withDouble(v); }
id archived(const id& root) { return NSKeyedArchiver::archivedDataWithRootObject(root); }

class TweakSettingsTest : public PrefsFileFixture {};

// Every row is loaded in both file forms, one after another in one process, so a loader that
// skips a field on some load shows up in the row after the one that set it.
TEST_F(TweakSettingsTest, FileContentsToFieldValues) {
  struct Case {
    const char* name;
    std::function<void(TweakSettingsTest&, PlistFormat)> write;
    std::function<void(Values&)> expect;
  };
  auto prefs = [](NSDictionary::Storage entries) {
    return [entries](TweakSettingsTest& t, PlistFormat format) { t.writePrefs(entries, format); };
  };
  auto raw = [](std::vector<std::uint8_t> bytes) {
    return [bytes](TweakSettingsTest& t, PlistFormat) { t.writeRaw(bytes); };
  };
  const std::string garbage = "this is no property list";
  const auto nonDefaults = NSDictionary::Storage{
      {"isEnabled", boolean(false)},
      {"progressTintColor", integer(16)},
      {"isSixStyleProgress", boolean(false)},
      {"isPercentOnIcon", boolean(false)},
      {"isDefaultStyleProgress", boolean(true)},
      {"percentOnIconTintColor", integer(38)},
      {"isAlarmEta", boolean(false)},
      {"alarmEtaStyle", integer(0)},
      {"percentOnIconStyle", integer(2)},
      {"isIconDoubleTap", boolean(false)},
      {"alertStyle", integer(24)},
      {"isIconOnAlert", boolean(false)},
      {"alertColor", archived(UIColor::colorWithRed(0.25f, 0.5f, 0.75f, 0.5f))},
      {"alertTextColor", integer(1)},
      {"alertAlpha", real(0.3)},
      {"isAppStoreDownloadButton", boolean(true)},
      {"alertSelected", integer(2)},
      {"isAutoDismissAfterComplete", boolean(false)},
      {"progressBarStyle", integer(1)},
      {"someOtherKey", integer(5)},
  };
  const Case cases[] = {
      {"every key away from its default", prefs(nonDefaults),
       [](Values& v) {
         v = {false, 16, false, false, true, 38, false, 0, 2, false, 24, false, "0.250,0.500,0.750,0.500",
              1, 0.3f, true, 2, false, 1};
       }},
      {"no file", [](TweakSettingsTest& t, PlistFormat) { t.removePrefs(); }, [](Values&) {}},
      {"an empty dictionary", prefs({}), [](Values&) {}},
      {"only progressBarStyle", prefs({{"progressBarStyle", integer(2)}}), [](Values& v) { v.progressBarStyle = 2; }},
      {"any non-zero number is on, zero is off",
       prefs({{"isIconOnAlert", integer(2)}, {"isAlarmEta", integer(0)}, {"isDefaultStyleProgress", real(0.5)}}),
       [](Values& v) {
         v.isIconOnAlert = true;
         v.isAlarmEta = false;
         v.isDefaultStyleProgress = true;
       }},
      {"opacity as a real above 1", prefs({{"alertAlpha", real(1.5)}}), [](Values& v) { v.alertAlpha = 1.5f; }},
      {"opacity as an integer", prefs({{"alertAlpha", integer(1)}}), [](Values& v) { v.alertAlpha = 1.0f; }},
      {"indexes out of every range load unchanged",
       prefs({{"progressTintColor", integer(99)}, {"percentOnIconTintColor", integer(-7)}}),
       [](Values& v) {
         v.progressTintColor = 99;
         v.percentOnIconTintColor = -7;
       }},
      {"integers from booleans and fractions",
       prefs({{"alertSelected", boolean(true)}, {"alertTextColor", real(1.9)}, {"progressBarStyle", real(-1.9)}}),
       [](Values& v) {
         v.alertSelected = 1;
         v.alertTextColor = 1;
         v.progressBarStyle = -1;
       }},
      {"values of other kinds count as missing",
       prefs({{"isEnabled", NSStr("NO")},
              {"isDefaultStyleProgress", NSStr("YES")},
              {"alarmEtaStyle", NSDate::withTimeIntervalSinceReferenceDate(5)},
              {"alertStyle", NSArray::make({integer(3)})},
              {"alertAlpha", NSStr("0.3")},
              {"progressTintColor", NSData::make({1, 2, 3})},
              {"alertColor", NSStr("red")}}),
       [](Values&) {}},
      {"alertColor data that is no keyed archive", prefs({{"alertColor", NSData::make({0xde, 0xad, 0xbe, 0xef})}}),
       [](Values&) {}},
      {"alertColor archive whose root is no colour", prefs({{"alertColor", archived(NSStr("red"))}}), [](Values&) {}},
      {"alertColor archive of a colour", prefs({{"alertColor", archived(UIColor::colorWithRed(1, 0, 0.5f, 1))}}),
       [](Values& v) { v.alertColor = "1.000,0.000,0.500,1.000"; }},
      {"a file that is no property list", raw({garbage.begin(), garbage.end()}), [](Values&) {}},
      {"a root that is no dictionary",
       raw(*PlistSerialize(NSArray::make({NSStr("isEnabled"), boolean(false)}), PlistFormat::XML)), [](Values&) {}},
  };
  for (PlistFormat format : {PlistFormat::XML, PlistFormat::Binary}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (format == PlistFormat::XML ? " (XML)" : " (binary)"));
      c.write(*this, format);
      LoadSettings();
      Values want;
      c.expect(want);
      expectSettings(want);
    }
  }
}

TEST_F(TweakSettingsTest, ChangesArriveOnlyWithTheNextLoad) {
  const id color = archived(UIColor::colorWithRed(0.5f, 0.25f, 0, 1));
  writePrefs({{"isAlarmEta", boolean(false)}, {"alertColor", color}}, PlistFormat::Binary);
  LoadSettings();
  Values loaded;
  loaded.isAlarmEta = false;
  loaded.alertColor = "0.500,0.250,0.000,1.000";
  expectSettings(loaded);

  // A key removed from the file returns to its default at the next notification, not before.
  writePrefs({{"alertColor", color}}, PlistFormat::XML);
  expectSettings(loaded);
  const CFNotificationCallback observer = LoadSettings;
  observer(nullptr, nullptr, kSettingsChangedNotification, nullptr, nullptr);
  loaded.isAlarmEta = true;
  expectSettings(loaded);

  // The about page's reset deletes the file and posts nothing: the settings stay until a load.
  removePrefs();
  expectSettings(loaded);
  observer(nullptr, nullptr, kSettingsChangedNotification, nullptr, nullptr);
  expectSettings(Values{});
}

}  // namespace
