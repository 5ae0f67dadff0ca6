/*
 * Writes preference files of many shapes, loads them and compares every outcome with a full set of
 * expected values. Expectations start from the defaults and name just the fields that should move,
 * so a stray change elsewhere fails too. The settings are one shared object that outlives each
 * load, which is why the order of rows and the moment of loading matter. Later tests check that
 * keys do not affect one another's fields, and that a changed or deleted file has no effect until
 * LoadSettings runs again.
 */
#include "TweakSettings.h"

#include "ExpectedSettings.h"
#include "PrefsFileFixture.h"
#include "foundation/KeyedArchive.h"

#include <functional>
#include <string>

namespace {

// Boxing helpers that keep the kinds of value apart, since the loader's treatment of a value
// depends on its kind.
id boolean(bool v) { return NSNumber::withBool(v); }
id integer(std::int64_t v) { return NSNumber::withInteger(v); }
id real(double v) { return NSNumber::withDouble(v); }
id archived(const id& root) { return NSKeyedArchiver::archivedDataWithRootObject(root); }

class TweakSettingsTest : public PrefsFileFixture {};

// Every row is loaded in both file forms, one after another in one process, so a loader that
// skips a field on some load shows up in the row after the one that set it.
TEST_F(TweakSettingsTest, FileContentsToFieldValues) {
  // `write` puts the file in place for a given format. `expect` edits values that begin as the
  // defaults, so an empty body means that the file must change nothing.
  struct Case {
    const char* name;
    std::function<void(TweakSettingsTest&, PlistFormat)> write;
    std::function<void(SettingsValues&)> expect;
  };
  auto prefs = [](NSDictionary::Storage entries) {
    // The entries are captured by copy because the returned function runs long after this call has
    // ended.
    return [entries](TweakSettingsTest& t, PlistFormat format) { t.writePrefs(entries, format); };
  };
  auto raw = [](std::vector<std::uint8_t> bytes) {
    // The format is ignored: the bytes are fixed, so such a row loads the same content in both
    // rounds.
    return [bytes](TweakSettingsTest& t, PlistFormat) { t.writeRaw(bytes); };
  };
  const std::string garbage = "this is no property list";
  NSDictionary::Storage nonDefaults = allNonDefaultPrefs();
  // A key the loader does not know must neither disturb the others nor make the file count as bad.
  nonDefaults["someOtherKey"] = integer(5);
  const Case cases[] = {
      {"every key away from its default", prefs(nonDefaults), [](SettingsValues& v) { v = allNonDefaultValues(); }},
      {"no file", [](TweakSettingsTest& t, PlistFormat) { t.removePrefs(); }, [](SettingsValues&) {}},
      {"an empty dictionary", prefs({}), [](SettingsValues&) {}},
      {"only progressBarStyle", prefs({{"progressBarStyle", integer(2)}}), [](SettingsValues& v) { v.progressBarStyle = 2; }},
      {"any non-zero number is on, zero is off",
       prefs({{"isIconOnAlert", integer(2)}, {"isAlarmEta", integer(0)}, {"isDefaultStyleProgress", real(0.5)}}),
       [](SettingsValues& v) {
         v.isIconOnAlert = true;
         v.isAlarmEta = false;
         // 0.5 has to count as on, so a loader that cut it to an integer first would get 0 and
         // fail here.
         v.isDefaultStyleProgress = true;
       }},
      {"opacity as a real above 1", prefs({{"alertAlpha", real(1.5)}}), [](SettingsValues& v) { v.alertAlpha = 1.5f; }},
      {"opacity as an integer", prefs({{"alertAlpha", integer(1)}}), [](SettingsValues& v) { v.alertAlpha = 1.0f; }},
      {"indexes out of every range load unchanged",
       prefs({{"progressTintColor", integer(99)}, {"percentOnIconTintColor", integer(-7)}}),
       [](SettingsValues& v) {
         // Loading does no clamping; code that uses these as indexes has to cope with 99 or -7
         // itself.
         v.progressTintColor = 99;
         v.percentOnIconTintColor = -7;
       }},
      {"integers from booleans and fractions",
       prefs({{"alertSelected", boolean(true)}, {"alertTextColor", real(1.9)}, {"progressBarStyle", real(-1.9)}}),
       [](SettingsValues& v) {
         v.alertSelected = 1;
         v.alertTextColor = 1;
         // Fractions are cut towards zero: 1.9 gives 1 and -1.9 gives -1, where rounding down
         // would give -2.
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
       [](SettingsValues&) {}},
      {"alertColor data that is no keyed archive", prefs({{"alertColor", NSData::make({0xde, 0xad, 0xbe, 0xef})}}),
       [](SettingsValues&) {}},
      {"alertColor archive whose root is no colour", prefs({{"alertColor", archived(NSStr("red"))}}), [](SettingsValues&) {}},
      {"alertColor archive of a colour", prefs({{"alertColor", archived(UIColor::colorWithRed(1, 0, 0.5f, 1))}}),
       [](SettingsValues& v) { v.alertColor = "1.000,0.000,0.500,1.000"; }},
      {"a file that is no property list", raw({garbage.begin(), garbage.end()}), [](SettingsValues&) {}},
      {"a root that is no dictionary",
       raw(*PlistSerialize(NSArray::make({NSStr("isEnabled"), boolean(false)}), PlistFormat::XML)), [](SettingsValues&) {}},
  };
  // The format is the outer loop, so the row with every key set is followed directly by the one
  // without a file, which must bring all fields back to their defaults.
  for (PlistFormat format : {PlistFormat::XML, PlistFormat::Binary}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (format == PlistFormat::XML ? " (XML)" : " (binary)"));
      c.write(*this, format);
      LoadSettings();
      SettingsValues want;
      c.expect(want);
      expectSettings(settings(), want);
    }
  }
}

TEST_F(TweakSettingsTest, EachKeyMovesOnlyItsOwnField) {
  // The helper chooses the preferences; this callback supplies the write and the load that must
  // follow it.
  expectEachKeyMovesOnlyItsOwnField(settings(), [this](const NSDictionary::Storage& prefs) {
    writePrefs(prefs, PlistFormat::Binary);
    LoadSettings();
  });
}

TEST_F(TweakSettingsTest, ChangesArriveOnlyWithTheNextLoad) {
  const id color = archived(UIColor::colorWithRed(0.5f, 0.25f, 0, 1));
  writePrefs({{"isAlarmEta", boolean(false)}, {"alertColor", color}}, PlistFormat::Binary);
  LoadSettings();
  SettingsValues loaded;
  loaded.isAlarmEta = false;
  loaded.alertColor = "0.500,0.250,0.000,1.000";
  expectSettings(settings(), loaded);

  // A key removed from the file returns to its default at the next notification, not before.
  writePrefs({{"alertColor", color}}, PlistFormat::XML);
  expectSettings(settings(), loaded);
  // Besides giving the call below its observer form, the assignment makes the compiler check that
  // LoadSettings fits the callback type.
  const CFNotificationCallback observer = LoadSettings;
  // Everything but the name is null, so the loader cannot depend on the centre, the observer or
  // the user info.
  observer(nullptr, nullptr, kSettingsChangedNotification, nullptr, nullptr);
  // The colour's key is still in the file, so that field keeps its value while the missing key
  // falls back to true.
  loaded.isAlarmEta = true;
  expectSettings(settings(), loaded);

  // The about page's reset deletes the file and posts nothing: the settings stay until a load.
  removePrefs();
  expectSettings(settings(), loaded);
  observer(nullptr, nullptr, kSettingsChangedNotification, nullptr, nullptr);
  // With the file gone, the load restores every default, the colour included.
  expectSettings(settings(), SettingsValues{});
}

}  // namespace
