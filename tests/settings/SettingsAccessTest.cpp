/*
 * Checks how the settings bundle reads and writes its preference file, using real files below the
 * fixture's device root. A read hands out a dictionary, the typed setters put values into it, and
 * writePreferences stores it and posts a notification; changePreferences joins these steps around
 * a caller's edit. Results are compared as XML text, whichever format the file has. posts()
 * empties the counter when called, so a check covers just the posts since the previous one, and
 * moving such a call changes what it proves.
 */
#include "SettingsAccess.h"

#include "SettingsFixture.h"
#include "SettingsMirror.h"
#include "foundation/KeyedArchive.h"

#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// These makers fix the number's kind as well as its value, which matters because a boolean, an
// integer and a real are written differently in a property list.
id boolean(bool v) { return NSNumber::withBool(v); }
id integer(std::int64_t v) { return NSNumber::withInteger(v); }
id real(double v) { return NSNumber::withDouble(v); }
// Colours are not property-list values, so the file holds them as the data of a keyed archive.
id archived(const id& root) { return NSKeyedArchiver::archivedDataWithRootObject(root); }

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }
// A well-formed property list whose root is an array: it parses, yet cannot serve as preferences.
// This tells a check of the root's type apart from a mere parse failure.
std::vector<std::uint8_t> arrayList() { return *PlistSerialize(NSArray::make({NSStr("isEnabled")}), PlistFormat::XML); }

// Adds nothing, but gives the suite its name. The inherited helpers are public, so the table
// lambdas below can call them from outside a test body.
class SettingsAccessTest : public SettingsFixture {};

// The ways a file can stand before a screen reads it; each writes its state over the last.
struct FileState {
  const char* name;
  // Gets the running test as an argument because the table outlives the single tests and cannot
  // capture one.
  std::function<void(SettingsAccessTest&)> make;
};
// Four stages at which reading can fail: nothing to open, no bytes, bytes that do not parse, and a
// parsed root of the wrong type. Callers must see the same result for all four.
const FileState kUnusableFiles[] = {
    {"no file", [](SettingsAccessTest& t) { t.removePrefs(); }},
    {"an empty file", [](SettingsAccessTest& t) { t.writeRaw({}); }},
    {"no property list", [](SettingsAccessTest& t) { t.writeRaw(bytesOf("this is no property list")); }},
    {"a root that is no dictionary", [](SettingsAccessTest& t) { t.writeRaw(arrayList()); }},
};

TEST_F(SettingsAccessTest, AReadIsTheWholeFileOrANewEmptyDictionary) {
  for (const FileState& state : kUnusableFiles) {
    SCOPED_TRACE(state.name);
    state.make(*this);
    const NSMutableDictionaryRef prefs = readPreferences();
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->count(), 0u);
  }
  // A key the settings do not know, with a dictionary inside an array, shows that a read keeps
  // unknown and nested values whole.
  const NSDictionary::Storage stored = {
      {"isAlarmEta", boolean(false)},
      {"alertAlpha", real(0.25)},
      {"someOtherKey", NSArray::make({NSStr("kept"), NSDictionary::make({{"deep", integer(3)}})})},
  };
  for (PlistFormat format : {PlistFormat::XML, PlistFormat::Binary}) {
    SCOPED_TRACE(format == PlistFormat::XML ? "XML" : "binary");
    writePrefs(stored, format);
    const NSMutableDictionaryRef first = readPreferences();
    EXPECT_EQ(xmlOf(first), xmlOf(stored));
    // Each read is a dictionary of its own: a screen's unsaved change shows in no other read.
    first->setObject(boolean(true), "isAlarmEta");
    EXPECT_EQ(xmlOf(readPreferences()), xmlOf(stored));
  }
  // Covers the whole test: four reads of unusable files and two in each format, without a single
  // post.
  EXPECT_TRUE(posts().empty());
}

TEST_F(SettingsAccessTest, EachKindIsWrittenAsTheFileKeepsIt) {
  using Check = std::function<void(const id& stored)>;
  // Builds a check for one expected kind and value. The returned lambda captures both by copy,
  // since it runs after this call has ended. Its ASSERT leaves just the lambda, which is enough to
  // protect the dereference below it.
  auto number = [](NSNumber::Kind kind, std::function<void(const NSNumber&)> value) -> Check {
    return [kind, value](const id& stored) {
      const auto n = std::dynamic_pointer_cast<NSNumber>(stored);
      ASSERT_NE(n, nullptr);
      EXPECT_EQ(n->kind(), kind);
      value(*n);
    };
  };
  // Undoes the storage in steps, data first and then the archived object, so a failure shows which
  // layer was wrong. Colours are compared by their description, not by pointer, as unarchiving
  // makes a new object.
  auto colour = [](std::string described) -> Check {
    return [described](const id& stored) {
      const auto data = std::dynamic_pointer_cast<NSData>(stored);
      ASSERT_NE(data, nullptr);
      const auto color = std::dynamic_pointer_cast<UIColor>(NSKeyedUnarchiver::unarchiveObjectWithData(*data));
      ASSERT_NE(color, nullptr);
      EXPECT_EQ(color->describe(), described);
    };
  };
  struct Case {
    const char* name;
    std::function<void(NSMutableDictionary&)> set;
    Check check;
  };
  // The integers stand at both ends of the 32-bit range. An opacity of 1.5 must be stored as
  // given, without clamping, and 0 must stay a real instead of turning into an integer. The colour
  // 0.2, 0.4, 0.6 with opacity 0 must come back as "0.200,0.400,0.600,0.000", so its own opacity
  // is not replaced by 1.
  const Case cases[] = {
      {"switch on", [](NSMutableDictionary& p) { setBoolPreference(p, "isAlarmEta", true); },
       number(NSNumber::Kind::Boolean, [](const NSNumber& n) { EXPECT_TRUE(n.boolValue()); })},
      {"switch off", [](NSMutableDictionary& p) { setBoolPreference(p, "isAlarmEta", false); },
       number(NSNumber::Kind::Boolean, [](const NSNumber& n) { EXPECT_FALSE(n.boolValue()); })},
      {"largest integer", [](NSMutableDictionary& p) { setIntPreference(p, "alertStyle", INT32_MAX); },
       number(NSNumber::Kind::Integer, [](const NSNumber& n) { EXPECT_EQ(n.longLongValue(), INT32_MAX); })},
      {"smallest integer", [](NSMutableDictionary& p) { setIntPreference(p, "alertStyle", INT32_MIN); },
       number(NSNumber::Kind::Integer, [](const NSNumber& n) { EXPECT_EQ(n.longLongValue(), INT32_MIN); })},
      {"the default opacity", [](NSMutableDictionary& p) { setFloatPreference(p, "alertAlpha", 0.65f); },
       number(NSNumber::Kind::Real, [](const NSNumber& n) { EXPECT_EQ(n.floatValue(), 0.65f); })},
      {"an opacity out of range", [](NSMutableDictionary& p) { setFloatPreference(p, "alertAlpha", 1.5f); },
       number(NSNumber::Kind::Real, [](const NSNumber& n) { EXPECT_EQ(n.floatValue(), 1.5f); })},
      {"an opacity of 0 stays a real", [](NSMutableDictionary& p) { setFloatPreference(p, "alertAlpha", 0); },
       number(NSNumber::Kind::Real, [](const NSNumber& n) { EXPECT_EQ(n.floatValue(), 0.0f); })},
      {"an RGB colour with its own opacity",
       [](NSMutableDictionary& p) { setColorPreference(p, "alertColor", UIColor::colorWithRed(0.2f, 0.4f, 0.6f, 0)); },
       colour("0.200,0.400,0.600,0.000")},
      {"a grey", [](NSMutableDictionary& p) { setColorPreference(p, "alertColor", UIColor::colorWithWhite(0.5f, 1)); },
       colour(UIColor::colorWithWhite(0.5f, 1)->describe())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NSMutableDictionaryRef prefs = NSMutableDictionary::make();
    c.set(*prefs);
    ASSERT_EQ(prefs->count(), 1u);
    // The dictionary was empty before the setter ran, so its one entry names the key to look up in
    // the file.
    const std::string key = prefs->entries().begin()->first;
    EXPECT_TRUE(writePreferences(*prefs));
    // Reads the file with the property-list function instead of readPreferences, so the check does
    // not depend on the reader that belongs to the code under test.
    const NSDictionaryRef file = PlistReadDictionaryFromFile(kPreferenceFilePath);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->count(), 1u);
    c.check(file->objectForKey(key));
  }
}

TEST_F(SettingsAccessTest, TheFirstChangeMakesADictionaryOfJustThatKey) {
  for (const FileState& state : kUnusableFiles) {
    SCOPED_TRACE(state.name);
    state.make(*this);
    EXPECT_TRUE(changePreferences([](NSMutableDictionary& p) { setBoolPreference(p, "isAlarmEta", false); }));
    // Just the changed key is there: defaults for the others are not written into a new file.
    EXPECT_EQ(fileXml(), xmlOf({{"isAlarmEta", boolean(false)}}));
    EXPECT_EQ(posts(), onePost());
  }
}

TEST_F(SettingsAccessTest, AChangeCarriesEveryOtherKeyThrough) {
  // Holds booleans, integers, archived data, a real, a string, nested containers and a date, so a
  // kind that gets lost or converted on the way through shows up in the comparison.
  const NSDictionary::Storage stored = {
      {"isEnabled", boolean(false)},
      {"isAppStoreDownloadButton", boolean(true)},
      {"progressTintColor", integer(3)},
      {"alertColor", archived(UIColor::colorWithRed(1, 0, 0, 0))},
      {"alertAlpha", real(0.4)},
      {"someOtherKey", NSStr("text")},
      {"nested", NSDictionary::make({{"list", NSArray::make({integer(1), NSData::make({1, 2})})}})},
      {"when", NSDate::withTimeIntervalSinceReferenceDate(432639660)},
  };
  writePrefs(stored, PlistFormat::Binary);
  EXPECT_TRUE(changePreferences([](NSMutableDictionary& p) {
    // One key that exists, going from 3 to 5, and one that is new.
    setIntPreference(p, "progressTintColor", 5);
    setIntPreference(p, "alertStyle", 7);
  }));
  // Copies the stored entries and applies the same two edits, so the comparison also catches a key
  // that was dropped or added besides them.
  NSDictionary::Storage expected = stored;
  expected["progressTintColor"] = integer(5);
  expected["alertStyle"] = integer(7);
  EXPECT_EQ(fileXml(), xmlOf(expected));

  // The next writer starts from the file as it is then, so it keeps this change too.
  EXPECT_TRUE(changePreferences([](NSMutableDictionary& p) { setFloatPreference(p, "alertAlpha", 0.5f); }));
  // 0.5 is exact both as a float and as a double, so the setter's float and this real print the
  // same text. A value such as 0.4 differs between the two types.
  expected["alertAlpha"] = real(0.5);
  EXPECT_EQ(fileXml(), xmlOf(expected));
}

TEST_F(SettingsAccessTest, EveryWritePostsOnceAndNoReadPosts) {
  const NSMutableDictionaryRef prefs = readPreferences();
  for (std::int32_t style : {0, 1, 2}) {
    // The same dictionary is written three times; a repeated write has to post like the first, and
    // the posts are counted after each.
    setIntPreference(*prefs, "progressBarStyle", style);
    writePreferences(*prefs);
    EXPECT_EQ(posts(), onePost()) << "style " << style;
  }
  // A change that alters nothing still writes the file and therefore still posts.
  changePreferences([](NSMutableDictionary&) {});
  EXPECT_EQ(posts(), onePost());

  readPreferences();
  readBoolPreference("isAlarmEta");
  readIntPreference("progressBarStyle");
  readOpacityPreference("alertAlpha");
  readColorPreference("alertColor");
  readPreferencesIntoMirror();
  EXPECT_TRUE(posts().empty());
}

// The tweak is told to re-read after every write, also one that failed: it then reads the file
// that is still there, and the screen's next load shows the same.
TEST_F(SettingsAccessTest, AFailedWritePostsAllTheSameAndLeavesTheFileAsItWas) {
  // prepare sets up the obstacle, change is the edit that cannot be stored, and check looks at
  // what remains on disk.
  struct Case {
    const char* name;
    std::function<void(SettingsAccessTest&)> prepare;
    std::function<void(NSMutableDictionary&)> change;
    std::function<void()> check;
  };
  // Turns a device path into the real one below the test's root, which std::filesystem needs; the
  // project's own file calls take the device path.
  auto hostPath = [](const std::string& devicePath) { return *DeviceRoot::resolve(devicePath); };
  // The first two rows fail at the disk. The third fails because a colour object that was not
  // archived cannot be serialized, and there the earlier file with isAlarmEta must survive
  // complete.
  const Case cases[] = {
      {"the file's path is taken by a directory",
       [&](SettingsAccessTest&) { std::filesystem::create_directory(hostPath(kPreferenceFilePath)); },
       [](NSMutableDictionary& p) { setBoolPreference(p, "isAlarmEta", false); },
       [&] { EXPECT_TRUE(std::filesystem::is_directory(hostPath(kPreferenceFilePath))); }},
      {"the preference directory is missing",
       [&](SettingsAccessTest&) { std::filesystem::remove_all(hostPath("/var/mobile/Library/Preferences")); },
       [](NSMutableDictionary& p) { setBoolPreference(p, "isAlarmEta", false); },
       [] { EXPECT_FALSE(NSFileManager::defaultManager()->fileExistsAtPath(kPreferenceFilePath)); }},
      {"a value that no property list can hold",
       [](SettingsAccessTest& t) { t.writePrefs({{"isAlarmEta", boolean(false)}}, PlistFormat::Binary); },
       [](NSMutableDictionary& p) { p.setObject(UIColor::redColor(), "alertColor"); },
       [] { EXPECT_EQ(fileXml(), xmlOf({{"isAlarmEta", boolean(false)}})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A row may leave a directory where the file belongs, or no preference directory at all, so
    // the next one starts from a newly made empty directory.
    std::filesystem::remove_all(hostPath("/var/mobile/Library/Preferences"));
    ASSERT_TRUE(NSFileManager::defaultManager()->createDirectoryAtPath("/var/mobile/Library/Preferences"));
    c.prepare(*this);
    // The failure reaches the caller as false, while the post below goes out as it does after a
    // success.
    EXPECT_FALSE(changePreferences(c.change));
    EXPECT_EQ(posts(), onePost());
    c.check();
  }
}

TEST_F(SettingsAccessTest, SingleKeyReadersTakeTheirOwnFallbacks) {
  struct Case {
    const char* name;
    NSDictionary::Storage stored;
    bool sixStyle;
    std::int32_t etaStyle;
    float alpha;
    std::string color;
  };
  // Numbers convert between kinds: the integer 2 reads as true and the integer 1 as opacity 1.0.
  // Text does not: "YES" reads as false and "0.3" gives the fallback 0.65. Data that is no
  // archive, and an archive holding a string, both give no colour.
  const Case cases[] = {
      // Not the loaders' defaults: a missing switch is off and a missing integer 0 here.
      {"missing keys", {}, false, 0, 0.65f, "none"},
      {"stored values",
       {{"isSixStyleProgress", integer(2)},
        {"alarmEtaStyle", integer(-4)},
        {"alertAlpha", integer(1)},
        {"alertColor", archived(UIColor::colorWithRed(0, 0.5f, 1, 0))}},
       true, -4, 1.0f, "0.000,0.500,1.000,0.000"},
      {"values of other kinds",
       {{"isSixStyleProgress", NSStr("YES")},
        {"alarmEtaStyle", NSArray::make({integer(1)})},
        {"alertAlpha", NSStr("0.3")},
        {"alertColor", NSData::make({0xde, 0xad})}},
       false, 0, 0.65f, "none"},
      {"an archive whose root is no colour", {{"alertColor", archived(NSStr("red"))}}, false, 0, 0.65f, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the file as a whole, so no value from the row before can stand in for a missing
    // key.
    writePrefs(c.stored, PlistFormat::XML);
    EXPECT_EQ(readBoolPreference("isSixStyleProgress"), c.sixStyle);
    EXPECT_EQ(readIntPreference("alarmEtaStyle"), c.etaStyle);
    EXPECT_EQ(readOpacityPreference("alertAlpha"), c.alpha);
    const UIColorRef color = readColorPreference("alertColor");
    EXPECT_EQ(color ? color->describe() : "none", c.color);
  }
  // An unusable file must give the same four fallbacks as a usable file without the keys.
  for (const FileState& state : kUnusableFiles) {
    SCOPED_TRACE(state.name);
    state.make(*this);
    EXPECT_FALSE(readBoolPreference("isSixStyleProgress"));
    EXPECT_EQ(readIntPreference("alarmEtaStyle"), 0);
    EXPECT_EQ(readOpacityPreference("alertAlpha"), 0.65f);
    EXPECT_EQ(readColorPreference("alertColor"), nullptr);
  }
}

// The alert style screen's write: the colour with its row, read back by the single-key reader and
// by the Configuration screen's mirror alike.
TEST_F(SettingsAccessTest, AnAlertColourRoundTrips) {
  // The order counts: null comes last, when the file still holds the grey, so reading back "none"
  // shows that writing no colour takes the stored one away.
  const UIColorRef colors[] = {UIColor::colorWithRed(0.824f, 0.412f, 0.118f, 0), UIColor::colorWithWhite(0.25f, 1),
                               nullptr};
  for (const UIColorRef& written : colors) {
    const std::string described = written ? written->describe() : "none";
    SCOPED_TRACE(described);
    // Colour and row go into one change, so the file is never written with the new colour beside
    // the old row by this screen's save.
    EXPECT_TRUE(changePreferences([&](NSMutableDictionary& p) {
      setColorPreference(p, "alertColor", written);
      setIntPreference(p, "alertStyle", 18);
    }));
    const UIColorRef read = readColorPreference("alertColor");
    EXPECT_EQ(read ? read->describe() : "none", described);
    // The mirror is filled from the file by this call; without it the comparison below would see
    // the values of an earlier load.
    readPreferencesIntoMirror();
    const UIColorRef mirrored = settingsMirror().alertColor;
    EXPECT_EQ(mirrored ? mirrored->describe() : "none", described);
    EXPECT_EQ(settingsMirror().alertStyle, 18);
  }
}

}  // namespace
