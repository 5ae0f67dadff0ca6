/*
 * Checks the settings bundle's property lists and images against the names the code knows. The
 * main test turns the rows of each list into specifiers, tests each class, pane, action and icon
 * named there, and gathers the names to compare with the fixed sets below. That works in both
 * directions: a name in a list must be known, and a known name must be used by some row. The other
 * tests look at the master switch, the list titles, the info and entry dictionaries, and images
 * looked up by fixed paths.
 */
#include "BundleScreenFixture.h"

#include "foundation/PropertyList.h"
#include "preferences/PSSpecifier.h"
#include "uikit/UIImage.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Names = std::set<std::string>;

// The list of each pane, and the actions its pane answers.
const std::map<std::string, std::string> kPaneOfList = {
    {"ZentakSettings", "ZentakSettingsController"},   {"AboutSettings", "ZentakAboutViewController"},
    {"ClassicProgressSettings", "ClassicProgressController"}, {"DefaultProgressSettings", "DefaultProgressController"},
    {"DoubleTapSettings", "DoubleTapController"},     {"AlarmETASettings", "AlarmETAViewController"},
    {"LabelOnIconSettings", "LabelOnIconController"},
};
// Everything the bundle's code offers a list to point to; each must be reachable from some row.
const Names kCellClasses = {"ZentakHeaderCell", "ZentakPagewellCell", "ZentakAdCell",  "ZentakPreviewCell",
                            "ZentakAlarmGroupCell", "ColorGroupCell", "PercentTintColorGroupCell", "AlertStyleCell",
                            "RespringCell", "TintedCell", "KillswitchCell"};
// These are the panes that rows lead to, not the values of kPaneOfList: the root controller is
// missing because no row opens it, and ZentakConfigurationController is here without a list of its
// own above.
const Names kPanes = {"ZentakConfigurationController", "ZentakAboutViewController", "ClassicProgressController",
                      "DefaultProgressController",     "DoubleTapController",       "AlarmETAViewController",
                      "LabelOnIconController"};
// The colon belongs to the name, as it marks a selector with one argument. A list that leaves it
// out names a different selector and fails.
const Names kActions = {"respring:",     "showSite:",    "followMe:",   "sendEmail:",    "checkIssues:",   "resetSettings:",
                        "openBindle:",   "openDawnpane:", "openPenpass:", "openBrightbar:", "openPagewell:", "openLaneRush:"};

class BundleFilesTest : public BundleScreenFixture {
 protected:
  static NSDictionaryRef bundleFile(const std::string& name) {
    return PlistReadDictionaryFromFile(std::string(kBundle) + "/" + name);
  }
  // Failures are recorded with EXPECT because ASSERT cannot be used in a function that returns a
  // value. An unreadable list therefore yields no rows, and the caller carries on with the next
  // list.
  static std::vector<PSSpecifierRef> rowsOf(const std::string& list) {
    std::vector<PSSpecifierRef> rows;
    const auto contents = bundleFile(list + ".plist");
    EXPECT_NE(contents, nullptr) << list;
    // The guard keeps a list that could not be read from being dereferenced; it is then reported
    // as having no items either.
    const auto items = contents ? contents->objectForKeyAs<NSArray>("items") : nullptr;
    EXPECT_NE(items, nullptr) << list;
    if (!items) return rows;
    for (const id& item : items->items()) {
      const auto entry = std::dynamic_pointer_cast<NSDictionary>(item);
      EXPECT_NE(entry, nullptr) << list << ": every item is a dictionary";
      if (entry) rows.push_back(PSSpecifier::fromDictionary(*entry));
    }
    return rows;
  }
};

TEST_F(BundleFilesTest, EveryCellPaneAndActionIsReachableAndEveryNameIsKnown) {
  // Filled across all the lists before being compared, since a cell or action may appear in just
  // one of them.
  Names cells, panes, actions;
  for (const auto& [list, pane] : kPaneOfList) {
    SCOPED_TRACE(list);
    for (const PSSpecifierRef& row : rowsOf(list)) {
      SCOPED_TRACE(row->identifier());
      // The names are optional, so a row without one skips that check. The same goes for the pane,
      // action and icon below.
      if (const auto cls = row->cellClassName()) {
        EXPECT_TRUE(kCellClasses.count(*cls)) << *cls;
        cells.insert(*cls);
      }
      if (const auto detail = row->detailClassName()) {
        EXPECT_TRUE(kPanes.count(*detail)) << *detail;
        // A pane is opened by tapping through, so a row that names one has to be a link cell.
        EXPECT_EQ(row->cellType(), PSLinkCell);
        panes.insert(*detail);
      }
      if (const auto action = row->actionName()) {
        EXPECT_TRUE(kActions.count(*action)) << *action;
        // The list's own pane is the target of its rows' actions.
        EXPECT_TRUE(class_respondsToSelector(objc_getClass(pane), sel_registerName(*action))) << pane << " " << *action;
        EXPECT_TRUE(row->cellType() == PSButtonCell || row->cellType() == PSLinkCell) << "a row that can be tapped";
        actions.insert(*action);
      }
      if (const auto icon = row->iconName()) {
        EXPECT_NE(UIImage::imageWithContentsOfFile(std::string(kBundle) + "/" + *icon), nullptr) << *icon;
      }
    }
  }
  // Catches what the checks in the loop cannot: a name in the fixed sets that no row uses. A new
  // cell class, pane or action therefore has to be added both to its set and to a list.
  EXPECT_EQ(cells, kCellClasses);
  EXPECT_EQ(panes, kPanes);
  EXPECT_EQ(actions, kActions);
}

TEST_F(BundleFilesTest, TheMasterSwitchIsAKillswitchRowThatStoresAndPosts) {
  int switches = 0;
  for (const auto& [list, pane] : kPaneOfList)
    for (const PSSpecifierRef& row : rowsOf(list)) {
      // Rows are picked by key and not by position, so the switch may move within its list or to
      // another one.
      if (row->key() != "isEnabled") continue;
      ++switches;
      EXPECT_EQ(row->cellType(), PSSwitchCell);
      EXPECT_EQ(row->cellClassName(), "KillswitchCell");
      EXPECT_EQ(row->defaultsDomain(), "com.pellworth.Zentak");
      EXPECT_EQ(row->postNotification(), "com.pellworth.Zentak.notify");
      const auto fallback = std::dynamic_pointer_cast<NSNumber>(row->defaultValue());
      // The cast gives null for a default that is missing or not a number, for example the string
      // "true", so the test has to stop before reading it.
      ASSERT_NE(fallback, nullptr);
      EXPECT_TRUE(fallback->boolValue()) << "as the tweak reads a missing key";
    }
  // Without this count the test would pass with no such row at all, as none of the checks above
  // would run. Two rows would be two switches for one key.
  EXPECT_EQ(switches, 1);
}

TEST_F(BundleFilesTest, PanesThatNameThemselvesHaveListsWithoutTitle) {
  // A list's title would replace the root pane's own and give the about page one it must not have.
  for (const char* list : {"ZentakSettings.plist", "AboutSettings.plist"}) {
    const auto contents = bundleFile(list);
    ASSERT_NE(contents, nullptr) << list;
    EXPECT_EQ(contents->objectForKey("title"), nullptr) << list;
  }
}

// The info dictionary and the entry have to agree: the entry's bundle and detail repeat
// CFBundleName and NSPrincipalClass. Renaming the root controller means changing both files.
TEST_F(BundleFilesTest, TheInfoDictionaryAndTheEntryNameTheRootPane) {
  const auto info = NSBundle::bundleWithPath(kBundle)->infoDictionary();
  ASSERT_NE(info, nullptr);
  const std::map<std::string, std::string> expected = {{"CFBundleName", "ZentakSettings"},
                                                       {"CFBundleExecutable", "ZentakSettings"},
                                                       {"PackageIdentifier", "com.pellworth.zentak"},
                                                       {"NSPrincipalClass", "ZentakSettingsController"}};
  for (const auto& [key, value] : expected) EXPECT_EQ(stringOf(info->objectForKey(key)), value) << key;

  const auto entryFile = PlistReadDictionaryFromFile(std::string(kBundle) + "/entry/ZentakSettings.plist");
  ASSERT_NE(entryFile, nullptr) << "read from the bundle's folder as staged for the test";
  const auto entry = entryFile->objectForKeyAs<NSDictionary>("entry");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(stringOf(entry->objectForKey("detail")), "ZentakSettingsController");
  EXPECT_EQ(stringOf(entry->objectForKey("bundle")), "ZentakSettings");
  EXPECT_NE(UIImage::imageWithContentsOfFile(std::string(kBundle) + "/" + *stringOf(entry->objectForKey("icon"))), nullptr);
}

// These names are fixed here and not gathered from the lists. Loading the image tests more than
// the presence of the file, since a file that cannot be decoded also gives null.
TEST_F(BundleFilesTest, TheImagesTheCodeReadsAreThere) {
  for (const char* file : {"ZentakSettingsIcon.png", "love.png", "about.png"})
    EXPECT_NE(UIImage::imageWithContentsOfFile(std::string(kBundle) + "/" + file), nullptr) << file;
  // This image is looked up under kBindle, not in the settings bundle's own folder like the three
  // above.
  EXPECT_NE(UIImage::imageWithContentsOfFile(std::string(kBindle) + "/killswitch.png"), nullptr);
}

}  // namespace
