/*
 * Checks bundles built in memory and bundles read from a directory. A string is looked up in one
 * table, then the given value is used, then the key itself. The disk test first writes a bundle
 * below a temporary root and then opens it through the same paths.
 */
#include "foundation/Bundle.h"

#include "foundation/PropertyList.h"
#include "TempDeviceRoot.h"

#include <gtest/gtest.h>

namespace {

TEST(NSBundle, LocalisedStringsFallBackToTheValueThenTheKey) {
  auto bundle = NSBundle::make("com.apple.springboard");
  bundle->setLocalizedStrings("Localizable", {{"MB", "Mo"}});
  bundle->setLocalizedStrings("Other", {{"KB", "Ko"}});
  const std::string other = "Other";
  const struct {
    const char* key;
    const char* value;
    // A null table means "Localizable". A named table is searched alone: "MB" in Other gives the
    // fallback "x", although Localizable has it.
    const std::string* table;
    const char* expected;
  } cases[] = {
      {"MB", "", nullptr, "Mo"},     {"KB", "", nullptr, "KB"},           {"KB", "kilo", nullptr, "kilo"},
      {"KB", "", &other, "Ko"},      {"Bytes", "", &other, "Bytes"},      {"MB", "x", &other, "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(bundle->localizedStringForKey(c.key, c.value, c.table), c.expected) << c.key;
  // A host that set no main bundle still answers keys.
  EXPECT_EQ(NSBundle::mainBundle()->localizedStringForKey("GB", ""), "GB");
  NSBundle::setMainBundle(bundle);
  EXPECT_EQ(NSBundle::mainBundle()->localizedStringForKey("MB", ""), "Mo");
}

TEST(NSBundle, ABundleAtAPathReadsItsInfoPlistAndResources) {
  TempDeviceRoot root;
  auto fm = NSFileManager::defaultManager();
  const std::string path = "/Library/PreferenceBundles/ZentakSettings.bundle";
  // The directory does not exist yet, so there is no bundle object at all rather than an empty
  // one.
  EXPECT_EQ(NSBundle::bundleWithPath(path), nullptr);
  ASSERT_TRUE(fm->createDirectoryAtPath(path + "/en.lproj"));
  auto info = NSDictionary::make({{"CFBundleIdentifier", NSStr("com.pellworth.zentaksettings")},
                                  {"CFBundleName", NSStr("ZentakSettings")}});
  ASSERT_TRUE(PlistWriteDictionaryAtomically(*info, path + "/Info.plist").ok);
  ASSERT_TRUE(fm->writeAtomically(path + "/icon.png", {1}));
  auto strings = NSDictionary::make({{"Respring?", NSStr("Restart?")}});
  ASSERT_TRUE(PlistWriteDictionaryAtomically(*strings, path + "/en.lproj/Localizable.strings").ok);

  // Opened with a trailing slash, which the stored path drops. Resource paths built from it thus
  // have no double slash.
  auto bundle = NSBundle::bundleWithPath(path + "/");
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->bundlePath(), path);
  EXPECT_EQ(bundle->bundleIdentifier(), "com.pellworth.zentaksettings");
  EXPECT_EQ(stringOf(bundle->objectForInfoDictionaryKey("CFBundleName")), "ZentakSettings");
  EXPECT_EQ(bundle->pathForResource("icon", "png"), path + "/icon.png");
  EXPECT_EQ(bundle->pathForResource("missing", "png"), "");
  // This path would lead back to the existing icon, so the empty answer comes from refusing the
  // parent step and not from a missing file.
  EXPECT_EQ(bundle->pathForResource("../ZentakSettings.bundle/icon", "png"), "");
  EXPECT_EQ(bundle->localizedStringForKey("Respring?", ""), "Restart?");
  // A bundle made from an identifier alone has no info dictionary, so callers must allow for null.
  EXPECT_EQ(NSBundle::make("x")->infoDictionary(), nullptr);
}

}  // namespace
