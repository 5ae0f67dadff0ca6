/*
 * Tests the commands that change files under a device root: preferences, libraries, arbitrary
 * files and the preparation of the root itself. Each test runs a command, looks at the ok flag and
 * error of its reply, and then reads the outcome back from disk. Two kinds of path are in use:
 * device paths such as kPreferencePath, which the foundation calls resolve inside the root, and
 * host paths, which put root_ in front. Refused commands are also checked for what they must leave
 * untouched. The last test needs no root and covers the parsing of local times.
 */
#include "supervisor/DeviceFilesCommands.h"
#include "supervisor/DeviceLayout.h"
#include "supervisor/Supervisor.h"

#include "foundation/Calendar.h"
#include "foundation/DeviceFiles.h"
#include "foundation/KeyedArchive.h"
#include "foundation/PropertyList.h"
#include "uikit/UIColor.h"

#include "DeviceRootTest.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace zk::device;
namespace fs = std::filesystem;

namespace {

class DeviceFiles : public DeviceRootTest {
 protected:
  // Reads the file anew at each call, so a dictionary fetched before a command does not show its
  // change. Null when there is no file or it is not a property list.
  NSDictionaryRef prefs() const { return PlistReadDictionaryFromFile(kPreferencePath); }
};

TEST_F(DeviceFiles, PrefsKeepTheKindOfEachValue) {
  // The second argument picks the type that is stored, the third is its text: "no" becomes a
  // boolean false, not a string.
  ASSERT_TRUE(prefsSet("isEnabled", "bool", "no").ok);
  ASSERT_TRUE(prefsSet("progressBarStyle", "int", "2").ok);
  ASSERT_TRUE(prefsSet("alertAlpha", "real", "0.5").ok);
  ASSERT_TRUE(prefsSet("name", "string", "two words").ok);
  ASSERT_TRUE(prefsColor("alertColor", 1, 0.5, 0, 0.25).ok);

  auto p = prefs();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->objectForKeyAs<NSNumber>("isEnabled")->kind(), NSNumber::Kind::Boolean);
  EXPECT_FALSE(p->objectForKeyAs<NSNumber>("isEnabled")->boolValue());
  EXPECT_EQ(p->objectForKeyAs<NSNumber>("progressBarStyle")->kind(), NSNumber::Kind::Integer);
  EXPECT_EQ(p->objectForKeyAs<NSNumber>("progressBarStyle")->intValue(), 2);
  EXPECT_EQ(p->objectForKeyAs<NSNumber>("alertAlpha")->kind(), NSNumber::Kind::Real);
  EXPECT_EQ(stringOf(p->objectForKey("name")), "two words");
  // A colour is stored as the data of a keyed archive, so it has to be unarchived before its
  // components can be compared.
  auto data = p->objectForKeyAs<NSData>("alertColor");
  ASSERT_TRUE(data);
  auto color = std::dynamic_pointer_cast<UIColor>(NSKeyedUnarchiver::unarchiveObjectWithData(*data));
  ASSERT_TRUE(color);
  EXPECT_EQ(color->describe(), "1.000,0.500,0.000,0.250");

  ASSERT_TRUE(prefsDelete("name").ok);
  ASSERT_TRUE(prefsDelete("never-there").ok);
  p = prefs();
  EXPECT_FALSE(p->objectForKey("name"));
  // Five keys were set and one was deleted; deleting the absent key succeeded and changed nothing.
  EXPECT_EQ(p->count(), 4u);

  ASSERT_TRUE(prefsRemoveFile().ok);
  EXPECT_FALSE(NSFileManager::defaultManager()->fileExistsAtPath(kPreferencePath));
  ASSERT_TRUE(prefsDelete("isEnabled").ok);  // deleting from no file makes none
  EXPECT_FALSE(NSFileManager::defaultManager()->fileExistsAtPath(kPreferencePath));
}

TEST_F(DeviceFiles, BadValuesAreRefusedAndLeaveTheFileAlone) {
  ASSERT_TRUE(prefsSet("a", "int", "1").ok);
  // The first three values do not fit their kind: no boolean word, a fraction for an integer, no
  // number for a real. In the last pair the kind itself is unknown.
  for (auto [kind, value] : {std::pair{"bool", "maybe"}, {"int", "1.5"}, {"real", "x"}, {"colour", "1"}}) {
    SCOPED_TRACE(kind);
    Reply r = prefsSet("a", kind, value);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
  }
  // A component above 1 is refused; the count below shows that no key "c" was added.
  EXPECT_FALSE(prefsColor("c", 1.5, 0, 0, 1).ok);
  EXPECT_EQ(prefs()->count(), 1u);
}

TEST_F(DeviceFiles, ACopiedFileIsInstalledAsItStandsAndASetStartsAfresh) {
  const std::string garbage = root_ + "/garbage";
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // next command reads them.
  std::ofstream(garbage) << "not a property list";
  ASSERT_TRUE(prefsCopy(garbage).ok);
  // The copy succeeded without parsing, so the damage shows only when the file is read.
  EXPECT_FALSE(prefs());
  EXPECT_FALSE(prefsCopy(root_ + "/missing").ok);
  // The unreadable file counts as empty, so the new one holds just this key.
  ASSERT_TRUE(prefsSet("isEnabled", "bool", "yes").ok);
  ASSERT_TRUE(prefs());
  EXPECT_EQ(prefs()->count(), 1u);
}

TEST_F(DeviceFiles, LibrariesAreInstalledWithTheFilterTheyAskFor) {
  const std::string lib = root_ + "/lib.so";
  std::ofstream(lib) << "bytes";
  FilterSpec filter;
  filter.bundles = std::vector<std::string>{"com.apple.springboard"};
  filter.mode = "Any";
  ASSERT_TRUE(installLibrary("Test", lib, filter).ok);
  const std::string dir = root_ + "/Library/MobileSubstrate/DynamicLibraries";
  // Installed under the name given to the command with the ending .dylib, whatever the source file
  // was called.
  EXPECT_TRUE(fs::exists(dir + "/Test.dylib"));
  auto plist = PlistReadDictionaryFromFile("/Library/MobileSubstrate/DynamicLibraries/Test.plist");
  ASSERT_TRUE(plist);
  auto f = plist->objectForKeyAs<NSDictionary>("Filter");
  ASSERT_TRUE(f);
  EXPECT_EQ(stringOf(f->objectForKey("Mode")), "Any");
  EXPECT_EQ(f->objectForKeyAs<NSArray>("Bundles")->count(), 1u);

  // The filter is a separate file beside the library, so a reinstall without one has to delete it
  // or the old filter would still be there.
  ASSERT_TRUE(installLibrary("Test", lib, FilterSpec{}).ok);  // no filter: the old one goes
  EXPECT_FALSE(fs::exists(dir + "/Test.plist"));
  // The name becomes part of a file name, so one that climbs out of the directory is refused, as
  // is one with a leading dot.
  EXPECT_FALSE(installLibrary("../Escape", lib, FilterSpec{}).ok);
  EXPECT_FALSE(installLibrary(".hidden", lib, FilterSpec{}).ok);
  ASSERT_TRUE(removeLibrary("Test").ok);
  EXPECT_FALSE(fs::exists(dir + "/Test.dylib"));
}

TEST_F(DeviceFiles, AnyFileCanBePutIntoTheRootAndRemoved) {
  const std::string source = root_ + "/source";
  std::ofstream(source) << "bytes";
  ASSERT_TRUE(putFile("/var/lib/dpkg/status", source).ok);
  EXPECT_EQ(NSFileManager::defaultManager()->contentsAtPath("/var/lib/dpkg/status"),
            (std::vector<std::uint8_t>{'b', 'y', 't', 'e', 's'}));
  ASSERT_TRUE(putFile("/Library/Shared.plist", source, 0666).ok);
  // The mode must arrive exactly as asked. A plain create under the common umask 022 would leave
  // 0644.
  EXPECT_EQ(fs::status(root_ + "/Library/Shared.plist").permissions() & fs::perms::all, static_cast<fs::perms>(0666));

  ASSERT_TRUE(removeFile("/var/lib/dpkg/status").ok);
  EXPECT_FALSE(fs::exists(root_ + "/var/lib/dpkg/status"));
  ASSERT_TRUE(removeFile("/var/lib").ok);  // a directory goes with what it holds
  EXPECT_FALSE(fs::exists(root_ + "/var/lib"));
  Reply missing = removeFile("/var/lib/dpkg/status");
  EXPECT_FALSE(missing.ok);
  // The message names the path on the device, without the host's root in front.
  EXPECT_NE(missing.error.find("no file at /var/lib/dpkg/status"), std::string::npos);
  EXPECT_FALSE(putFile("/var/x", root_ + "/missing").ok);
}

TEST_F(DeviceFiles, PathsThatLeaveTheRootAreRefused) {
  // Lies beside the root and not in it, so the test deletes it itself at the end.
  const fs::path outside = root_ + "-outside";
  fs::create_directories(outside);
  std::ofstream(outside / "precious") << "x";
  fs::create_directories(root_ + "/var");
  fs::create_symlink(outside, root_ + "/var/out");
  fs::create_symlink(outside / "precious", root_ + "/var/precious-link");
  fs::create_symlink("../var", root_ + "/var/inside");  // a link that stays in the root is fine
  const std::string source = root_ + "/source";
  std::ofstream(source) << "bytes";

  // Each path comes with a piece of the error it must give, so a refusal for another reason fails
  // too. "/var/../../x" climbs one level above the root, while "/var/.." ends at the root itself,
  // which is refused separately.
  struct Case {
    const char* path;
    const char* why;
  } cases[] = {
      {"var/x", "begins with /"},
      {"/../x", "leaves the device root"},
      {"/var/../../x", "leaves the device root"},
      {"/var/out/new", "through a symbolic link"},
      {"/var/out/precious", "through a symbolic link"},
      {"/var/precious-link", "through a symbolic link"},
      {"/", "the device root itself"},
      {"/var/..", "the device root itself"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Both commands run on the path, put before remove, before either reply is checked.
    for (const Reply& r : {putFile(c.path, source), removeFile(c.path)}) {
      EXPECT_FALSE(r.ok);
      EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
    }
  }
  // Only "precious" is there: nothing was written through the link, and the next line shows
  // nothing was deleted.
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::exists(outside / "precious"));
  // The link's "../var" is relative to /var, so /var/inside leads back to /var and the file lands
  // at /var/through-link.
  EXPECT_TRUE(putFile("/var/inside/through-link", source).ok);
  EXPECT_TRUE(fs::exists(root_ + "/var/through-link"));
  fs::remove_all(outside);
}

// prefs set reads the file before it writes: a FIFO there reads as missing, not as a wait for a
// writer, and a preference directory that leads out of the root is written nowhere.
TEST_F(DeviceFiles, PrefsSetOverABadFileNeitherHangsNorLeavesTheRoot) {
  fs::create_directories(root_ + kPreferenceDirectory);
  ASSERT_EQ(::mkfifo((root_ + kPreferencePath).c_str(), 0666), 0);
  ASSERT_TRUE(prefsSet("isEnabled", "bool", "yes").ok);
  // The write put a regular file in the FIFO's place rather than writing into it.
  EXPECT_TRUE(fs::is_regular_file(root_ + kPreferencePath));
  EXPECT_EQ(prefs()->count(), 1u);

  const fs::path outside = root_ + "-outside";
  fs::create_directories(outside);
  // The real directory has to go first, since a link cannot be created under a name that is taken.
  fs::remove_all(root_ + kPreferenceDirectory);
  fs::create_symlink(outside, root_ + kPreferenceDirectory);
  Reply r = prefsSet("isEnabled", "bool", "no");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("leads out of it"), std::string::npos) << r.error;
  EXPECT_TRUE(fs::is_empty(outside));
  fs::remove_all(outside);
}

TEST_F(DeviceFiles, FreshClearsOnlyARootZentakDeviceMade) {
  std::string mine = root_ + "/mine";
  std::string error;
  ASSERT_TRUE(prepareDeviceRoot(&mine, {false, false}, &error)) << error;
  EXPECT_TRUE(fs::is_directory(mine + "/var/mobile/Library/Preferences"));
  EXPECT_TRUE(fs::is_directory(mine + "/Library/MobileSubstrate/DynamicLibraries"));
  std::ofstream(mine + "/var/mobile/leftover") << "x";
  // The first flag asks for a cleared root: the leftover goes, and the standard directories are
  // made again.
  ASSERT_TRUE(prepareDeviceRoot(&mine, {true, false}, &error)) << error;
  EXPECT_FALSE(fs::exists(mine + "/var/mobile/leftover"));
  EXPECT_TRUE(fs::is_directory(mine + "/var/mobile/Library/Preferences"));

  std::string theirs = root_ + "/theirs";
  fs::create_directories(theirs);
  std::ofstream(theirs + "/precious") << "x";
  // This directory was made by the test and not by prepareDeviceRoot, so clearing it is refused
  // and its content stays.
  EXPECT_FALSE(prepareDeviceRoot(&theirs, {true, false}, &error));
  EXPECT_NE(error.find("refusing"), std::string::npos);
  EXPECT_TRUE(fs::exists(theirs + "/precious"));
  ASSERT_TRUE(prepareDeviceRoot(&theirs, {false, false}, &error)) << error;  // used, not cleared
  EXPECT_TRUE(fs::exists(theirs + "/precious"));

  // The host's own root directory, refused although clearing was asked for.
  std::string slash = "/";
  EXPECT_FALSE(prepareDeviceRoot(&slash, {true, false}, &error));
}

TEST(LocalTime, ReadsInTheDefaultTimeZoneAndRefusesWhatIsNoDate) {
  // The default zone belongs to the process, so each parse uses the one set last before it.
  ASSERT_TRUE(NSTimeZone::setDefaultTimeZone("UTC"));
  EXPECT_EQ(parseLocalTime("2014-09-17T09:41:00"), kVirtualStartTime);
  ASSERT_TRUE(NSTimeZone::setDefaultTimeZone("Europe/Paris"));
  EXPECT_EQ(parseLocalTime("2014-09-17T11:41:00"), kVirtualStartTime);  // summer time, UTC+2
  // Impossible dates must not roll over, as 30 February would to 2 March. Hour 24, a space for the
  // T, a one-digit month and empty text are refused as well.
  for (const char* bad : {"2014-02-30T00:00:00", "2014-13-01T00:00:00", "2014-09-17 09:41:00", "2014-09-17T24:00:00",
                          "2014-9-17T09:41:00", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(parseLocalTime(bad), std::nullopt);
  }
}

}  // namespace
