#include "SettingsMirror.h"

#include "ExpectedSettings.h"
#include "FreshProcess.h"
#include "SettingsFixture.h"

#include <functional>
#include <string>

namespace {

class SettingsMirrorTest : public SettingsFixture {};

TEST_F(SettingsMirrorTest, TheMirrorIsZeroUntilTheFirstLoad) {
  expectInFreshProcess([] {
    expectSettings(settingsMirror(), zeroSettings());
    return !::testing::Test::HasFailure();
  });
}

// Loaded one after another in one process, so a load that skips a field shows up in the row after
// the one that set it.
TEST_F(SettingsMirrorTest, ALoadFillsEveryFieldWithTheTweaksLookupsAndDefaults) {
  NSDictionary::Storage withUnknownKey = allNonDefaultPrefs();
  withUnknownKey["someOtherKey"] = NSNumber::withInteger(5);
  struct Case {
    const char* name;
    NSDictionary::Storage stored;
    std::function<void(SettingsValues&)> expect;
  };
  const Case cases[] = {
      {"every key away from its default", withUnknownKey, [](SettingsValues& v) { v = allNonDefaultValues(); }},
      {"an empty dictionary", {}, [](SettingsValues&) {}},
      {"numbers of other kinds",
       {{"isIconOnAlert", NSNumber::withInteger(0)},
        {"alertSelected", NSNumber::withBool(true)},
        {"progressBarStyle", NSNumber::withDouble(1.9)},
        {"alertAlpha", NSNumber::withInteger(1)}},
       [](SettingsValues& v) {
         v.isIconOnAlert = false;
         v.alertSelected = 1;
         v.progressBarStyle = 1;
         v.alertAlpha = 1.0f;
       }},
      {"values of other kinds count as missing",
       {{"isEnabled", NSStr("NO")},
        {"alarmEtaStyle", NSStr("0")},
        {"alertColor", NSStr("red")},
        {"alertAlpha", NSData::make({1})}},
       [](SettingsValues&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadSettingsMirror(*NSDictionary::make(c.stored));
    SettingsValues want;
    c.expect(want);
    expectSettings(settingsMirror(), want);
  }
}

TEST_F(SettingsMirrorTest, EachKeyMovesOnlyItsOwnField) {
  expectEachKeyMovesOnlyItsOwnField(settingsMirror(), [](const NSDictionary::Storage& prefs) {
    loadSettingsMirror(*NSDictionary::make(prefs));
  });
}

TEST_F(SettingsMirrorTest, TheScreensLoadKeepsTheWholeFileAsANewWorkingCopy) {
  NSDictionary::Storage stored = allNonDefaultPrefs();
  stored["someOtherKey"] = NSStr("kept");
  writePrefs(stored, PlistFormat::Binary);
  const NSMutableDictionaryRef first = readPreferencesIntoMirror();
  EXPECT_EQ(xmlOf(first), xmlOf(stored));
  expectSettings(settingsMirror(), allNonDefaultValues());
  // The next load hands out a dictionary of its own; what the screen set in the last one is gone.
  first->setObject(NSNumber::withBool(true), "isEnabled");
  EXPECT_NE(readPreferencesIntoMirror(), first);
  EXPECT_FALSE(settingsMirror().isEnabled);
  EXPECT_TRUE(posts().empty());
}

// The about page's reset deletes the file: the screen shows the defaults again, not the values
// of its last visit; a file that is no dictionary reads the same.
TEST_F(SettingsMirrorTest, WithoutAUsableFileTheLoadGivesTheDefaults) {
  const std::function<void()> unusable[] = {
      [this] { removePrefs(); },
      [this] { writeRaw({'n', 'o'}); },
  };
  for (const auto& makeUnusable : unusable) {
    writePrefs(allNonDefaultPrefs(), PlistFormat::XML);
    readPreferencesIntoMirror();
    makeUnusable();
    const NSMutableDictionaryRef prefs = readPreferencesIntoMirror();
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->count(), 0u);
    expectSettings(settingsMirror(), SettingsValues{});
  }
}

}  // namespace
