/*
 * Drives the Configuration screen as a user would and checks what its rows show, what each change
 * writes and posts, and when the tints arrive. open() puts a new screen into a window with two
 * navigation controllers; flip() and choose() work the controls in its rows, and rows() turns the
 * table into lines of text that are compared in one go. Time is a virtual clock, so delayed work
 * waits until a test runs the main run loop. Screen size and switch appearances are shared by the
 * process and are set before each test.
 */
#include "ZentakConfigurationController.h"

#include "BundleUI.h"
#include "BundleFolders.h"
#include "SettingsFixture.h"
#include "SettingsMirror.h"

#include "common/MoreColors.h"
#include "foundation/RunLoop.h"
#include "preferences/PSListController.h"
#include "uikit/CALayer.h"
#include "uikit/UIImageView.h"
#include "uikit/UINavigationController.h"
#include "uikit/UINavigationItem.h"
#include "uikit/UIScreen.h"
#include "uikit/UISegmentedControl.h"
#include "uikit/UISwitch.h"
#include "uikit/UITableView.h"
#include "uikit/UIWindow.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* kScreenClass = "ZentakConfigurationController";
// A table has cells only for the rows in view. At the usual height of 568 the lower rows could be
// missing and would read "not in view".
constexpr CGFloat kTallScreen = 1400;  // every row of the table in view at once

// The screens the link rows open, by row. Another part of the bundle provides them; where this
// binary has none of its own, a plain pane of that name stands in, so the push can be seen.
struct Link {
  NSInteger section, row;
  const char* screen;
};
// The push test takes a row that is not listed here as one that must stay on the screen, so a new
// link row has to be added here as well.
constexpr Link kLinks[] = {
    {0, 2, "AlertStyleViewController"},
    {1, 2, "ProgressTintSettingsController"},
    {2, 2, "PercentOnIconTintSettingsController"},
};

// A class that the runtime already knows is left alone. This also makes repeated calls harmless,
// as SetUp comes here before each test.
void ensureScreenClass(const char* name) {
  if (objc_getClass(name) == nullptr) ClassBuilder<PSViewController>(name, PSViewController::staticClass()).done();
}

// Takes the section first, like the tables in these tests, and swaps the two for indexPathForRow.
NSIndexPathRef at(NSInteger section, NSInteger row) { return NSIndexPath::indexPathForRow(row, section); }

// A view without a background colour reads "swatch=clear", which differs from a row with no
// swatch, where the word is absent.
std::string swatch(const UIColorRef& color) { return "swatch=" + (color ? color->describe() : std::string("clear")); }

// What a person sees on a row, in one line: its label, whether its icon is missing or not drawn
// as a template, what stands at its right edge (a switch, segments, a style label, a swatch), a
// chevron where nothing else stands, and whether it is dimmed and inert.
std::string describeRow(const UITableViewCellRef& cell) {
  if (!cell) return "not in view";
  std::string out = cell->existingTextLabel() ? cell->existingTextLabel()->textOrEmpty() : "";
  const auto icon = cell->existingImageView() ? cell->existingImageView()->image() : nullptr;
  if (!icon || icon->renderingMode() != UIImageRenderingModeAlwaysTemplate) out += " no-template-icon";
  const UIViewRef accessory = cell->accessoryView();
  // The specific controls are tried first. A view that is none of them is taken for a swatch and
  // described by its background, so a new kind of control needs its own branch before that one.
  if (const auto toggle = std::dynamic_pointer_cast<UISwitch>(accessory)) {
    out += std::string(" switch=") + (toggle->isOn() ? "on" : "off") + " tag=" + std::to_string(toggle->tag());
  } else if (const auto segments = std::dynamic_pointer_cast<UISegmentedControl>(accessory)) {
    // Joins the titles with bars and adds the selected index, as in "Bar|Ring|Stripe:0" for the
    // first of three. A segment without a title shows as a question mark.
    out += " segments=";
    for (NSUInteger i = 0; i < segments->numberOfSegments(); ++i)
      out += (i ? "|" : "") + segments->titleForSegmentAtIndex(i).value_or("?");
    out += ":" + std::to_string(segments->selectedSegmentIndex()) + " tag=" + std::to_string(segments->tag());
  } else if (const auto label = std::dynamic_pointer_cast<UILabel>(accessory)) {
    out += " label=\"" + label->textOrEmpty() + "\"";
  } else if (accessory) {
    out += " " + swatch(accessory->backgroundColor());
  }
  // An accessory view is drawn in place of the accessory type. A type covered by a view is
  // therefore called "link", and one that would show its arrow is called "chevron".
  if (cell->accessoryType() != UITableViewCellAccessoryNone) out += accessory ? " link" : " chevron";
  // The number is cut to three characters, so 0.4 appears as "0.4" and not as "0.400000".
  if (cell->contentView()->alpha() != 1.0f) out += " alpha=" + std::to_string(cell->contentView()->alpha()).substr(0, 3);
  if (!cell->isUserInteractionEnabled()) out += " no-touches";
  return out;
}

// The 13 rows with no preference file.
std::vector<std::string> defaultRows() {
  // The tags form two separate series that run on across the sections: 0 to 6 for the switches and
  // 0 to 2 for the segments. ETA Style starts at its second segment, while the other two segment
  // rows start at their first.
  const std::string white = swatch(UIColor::whiteColor());
  return {
      "Double tap gesture switch=on tag=0",
      "Auto dismiss switch=on tag=1",
      "Alert Style label=\"White Style\" link",
      "Icon on alert switch=on tag=2",
      "Progress Indicator switch=on tag=3",
      "Style segments=Bar|Ring|Stripe:0 tag=0",
      "Progress Color " + white + " link",
      "Label On Icon switch=on tag=4",
      "Style segments=Percent|Size|Time:0 tag=1",
      "Label Color " + white + " link",
      "Default Progress switch=off tag=5",
      "Alarm ETA switch=on tag=6",
      "ETA Style segments=Short|Long:1 tag=2",
  };
}

class ConfigurationScreenTest : public SettingsFixture {
 public:
  void SetUp() override {
    SettingsFixture::SetUp();
    // The clock and the main thread are set before a screen exists, so that the tint step it
    // queues is timed by this clock.
    useVirtualClock(0);
    setMainThreadToCurrent();
    // A tint left by an earlier screen would make the checks for "not tinted yet" fail.
    UISwitch::resetAppearances();
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 320, kTallScreen));
    installBundleFolders();
    for (const Link& link : kLinks) ensureScreenClass(link.screen);
  }
  void TearDown() override {
    // The window goes before the last run of the loop, and the base fixture is torn down after it,
    // so late tint steps still find the fixture's set-up in place.
    if (window_) window_->setRootViewController(nullptr);
    window_.reset();
    NSRunLoop::mainRunLoop().runFor(1);  // the tint steps still queued run and let their screens go
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 320, 568));
    SettingsFixture::TearDown();
  }

  // As the Settings app does: the pane that links to the screen sits in a navigation controller
  // that is itself held by the app's outer navigation controller; the screen is made by class name
  // and pushed.
  void open() {
    screen_ = makeController<ZentakConfigurationController>(objc_getClass(kScreenClass));
    ASSERT_NE(screen_, nullptr);
    inner_ = UINavigationController::withRoot(UIViewController::make());
    outer_ = UINavigationController::withRoot(inner_);
    window_ = UIWindow::make();
    window_->setRootViewController(outer_);
    window_->makeKeyAndVisible();
    inner_->pushViewController(screen_, true);
    // Settles the push without moving the clock forward to the tint step, which is a fifth of a
    // second away. Right after open() the accent is therefore not there yet.
    NSRunLoop::mainRunLoop().runUntilIdle();
  }
  // The screen's view is the table itself. Asking through viewIfLoaded does not load the view as a
  // side effect.
  UITableViewRef table() const { return std::dynamic_pointer_cast<UITableView>(screen_->viewIfLoaded()); }
  UITableViewCellRef cell(NSInteger section, NSInteger row) const {
    return table()->cellForRowAtIndexPath(at(section, row));
  }
  template <class Control>
  std::shared_ptr<Control> control(NSInteger section, NSInteger row) const {
    // The result is null for a row out of view, and also when the accessory is missing or of
    // another kind. A row dimmed by its master has no accessory, so its control cannot be reached.
    const auto c = cell(section, row);
    return c ? std::dynamic_pointer_cast<Control>(c->accessoryView()) : nullptr;
  }
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (NSInteger s = 0; s < table()->numberOfSections(); ++s)
      for (NSInteger r = 0; r < table()->numberOfRowsInSection(s); ++r) out.push_back(describeRow(cell(s, r)));
    return out;
  }
  void flip(NSInteger section, NSInteger row) {
    // The switch is looked up at each call because a rebuilt section has new accessory views; a
    // switch kept from before would no longer be the one in the row.
    const auto toggle = control<UISwitch>(section, row);
    ASSERT_NE(toggle, nullptr) << section << "," << row;
    ASSERT_TRUE(toggle->userFlip());
    NSRunLoop::mainRunLoop().runUntilIdle();
  }
  void choose(NSInteger section, NSInteger row, NSInteger segment) {
    const auto segments = control<UISegmentedControl>(section, row);
    ASSERT_NE(segments, nullptr) << section << "," << row;
    ASSERT_TRUE(segments->userSelectSegment(segment));
    NSRunLoop::mainRunLoop().runUntilIdle();
  }
  // A trip to a pushed screen and back: the screen disappears and appears again.
  void comeBack() {
    inner_->pushViewController(UIViewController::make(), false);
    inner_->popViewControllerAnimated(false);
    // The clock stands still here, so a test can look at the rows after the new appearance and
    // before its tint step.
    NSRunLoop::mainRunLoop().runUntilIdle();
  }
  // Builds the rows again without a disappearance and appearance, in contrast to comeBack().
  void reload() {
    table()->reloadData();
    NSRunLoop::mainRunLoop().runUntilIdle();
  }

 protected:
  ZentakConfigurationControllerRef screen_;
  UINavigationControllerRef inner_;
  UINavigationControllerRef outer_;
  UIWindowRef window_;

};

// ---------------------------------------------------------------------------------------------
// The screen as it opens

TEST_F(ConfigurationScreenTest, MadeByNameItHasItsTitleImageAndFiveCentredSections) {
  open();
  EXPECT_EQ(screen_->title(), "Configuration");
  const auto titleView = std::dynamic_pointer_cast<UIImageView>(screen_->navigationItem()->titleView());
  ASSERT_NE(titleView, nullptr);
  ASSERT_NE(titleView->image(), nullptr);
  EXPECT_EQ(titleView->image()->renderingMode(), UIImageRenderingModeAlwaysTemplate);
  EXPECT_EQ(titleView->frame().size, titleView->image()->size());

  ASSERT_NE(table(), nullptr);
  EXPECT_EQ(send<id>(screen_, "tableView"_sel), table());
  EXPECT_EQ(table()->style(), UITableViewStyleGrouped);
  EXPECT_EQ(table()->dataSource(), screen_);
  EXPECT_EQ(table()->delegate(), screen_);

  const struct {
    NSInteger section, rows;
    std::optional<std::string> header, footer;
  } sections[] = {
      {0, 4, "Configuration", "Double tap on downloading icon to present information alert."},
      {1, 3, std::nullopt, "Progress indicator, 'Bar' is iOS 6 style 'Classic Progress Bar'."},
      {2, 3, std::nullopt, "Label on icon, display percent or size label on downloading icon."},
      {3, 1, std::nullopt, "Default iOS 7/8 progress style."},
      {4, 2, std::nullopt, "Optionally add estimated time to alarms."},
  };
  ASSERT_EQ(table()->numberOfSections(), 5);
  for (const auto& s : sections) {
    SCOPED_TRACE(s.section);
    EXPECT_EQ(table()->numberOfRowsInSection(s.section), s.rows);
    EXPECT_EQ(table()->titleForHeaderInSection(s.section), s.header);
    EXPECT_EQ(table()->titleForFooterInSection(s.section), s.footer);
  }
  // Sections the table never asks for are empty and untitled; every title is centred.
  for (const NSInteger section : {-1L, 0L, 4L, 5L, 100L}) {
    SCOPED_TRACE(section);
    // The values -1, 5 and 100 lie outside the five sections. The table would not ask for them, so
    // they are sent to the screen directly.
    const bool inTable = section >= 0 && section < 5;
    if (!inTable) {
      EXPECT_EQ(send<NSInteger>(screen_, "tableView:numberOfRowsInSection:"_sel, id(table()), section), 0);
      EXPECT_EQ(send<id>(screen_, "tableView:titleForFooterInSection:"_sel, id(table()), section), nullptr);
    }
    EXPECT_EQ(send<NSInteger>(screen_, "tableView:titleAlignmentForHeaderInSection:"_sel, id(table()), section),
              PSListController::kTitleAlignmentCentered);
    EXPECT_EQ(send<NSInteger>(screen_, "tableView:titleAlignmentForFooterInSection:"_sel, id(table()), section),
              PSListController::kTitleAlignmentCentered);
  }
}

TEST_F(ConfigurationScreenTest, CreationAloneLoadsTheViewAndTheSettings) {
  // The stored value is the opposite of the default, so finding it in the mirror shows that the
  // file was read although the screen was not pushed.
  writePrefs({{"isAlarmEta", NSNumber::withBool(false)}}, PlistFormat::XML);
  const auto screen = makeController<ZentakConfigurationController>(objc_getClass(kScreenClass));
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->isViewLoaded());
  EXPECT_EQ(screen->viewIfLoaded()->frame(), UIScreen::mainScreen()->applicationFrame());
  EXPECT_FALSE(settingsMirror().isAlarmEta);
  ASSERT_NE(screen->prefs(), nullptr);
  EXPECT_EQ(xmlOf(screen->prefs()), fileXml());
  EXPECT_TRUE(posts().empty());
}

TEST_F(ConfigurationScreenTest, WithoutAFileEveryRowShowsTheDefaultsAndNothingIsWritten) {
  open();
  EXPECT_EQ(rows(), defaultRows());
  // The text "nil" stands for a missing file: showing the defaults must not store them.
  EXPECT_EQ(fileXml(), "nil");
  EXPECT_TRUE(posts().empty());
}

TEST_F(ConfigurationScreenTest, StoredValuesAreShownAndAMissingIconLeavesTheLabelAlone) {
  // Each stored value differs from its default, so a row that ignored the file would be noticed.
  // The value of "isIconOnAlert" is the integer 0 and must still read as off.
  writePrefs({{"isAutoDismissAfterComplete", NSNumber::withBool(false)},
              {"isIconOnAlert", NSNumber::withInteger(0)},
              {"alertSelected", NSNumber::withInteger(1)},
              {"progressBarStyle", NSNumber::withInteger(2)},
              {"progressTintColor", NSNumber::withInteger(2)},
              {"percentOnIconStyle", NSNumber::withInteger(1)},
              {"percentOnIconTintColor", NSNumber::withInteger(30)},
              {"isDefaultStyleProgress", NSNumber::withBool(true)},
              {"alarmEtaStyle", NSNumber::withInteger(0)}},
             PlistFormat::Binary);
  // The image is removed before open() builds the rows. Of the 13 rows just ETA Style then reports
  // a missing icon, and its segments stay in place.
  NSFileManager::defaultManager()->removeItemAtPath(std::string(kBundlePath) + "alarmETAStyle.png");
  open();
  EXPECT_EQ(rows(), (std::vector<std::string>{
                        "Double tap gesture switch=on tag=0",
                        "Auto dismiss switch=off tag=1",
                        "Alert Style label=\"Dark Style\" link",
                        "Icon on alert switch=off tag=2",
                        "Progress Indicator switch=on tag=3",
                        "Style segments=Bar|Ring|Stripe:2 tag=0",
                        "Progress Color " + swatch(UIColor::redColor()) + " link",
                        "Label On Icon switch=on tag=4",
                        "Style segments=Percent|Size|Time:1 tag=1",
                        "Label Color " + swatch(MoreColors::navyColor()) + " link",
                        "Default Progress switch=on tag=5",
                        "Alarm ETA switch=on tag=6",
                        "ETA Style no-template-icon segments=Short|Long:0 tag=2",
                    }));
}

TEST_F(ConfigurationScreenTest, TheStyleLabelNamesTheStoredAlertThemeOrNothing) {
  const struct {
    std::int32_t alertSelected;
    const char* text;
  } cases[] = {{0, "White Style"}, {1, "Dark Style"}, {2, "Custom Style"}, {3, ""}, {-1, ""}, {2147483647, ""}};
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alertSelected);
    writePrefs({{"alertSelected", NSNumber::withInteger(c.alertSelected)}}, PlistFormat::XML);
    comeBack();
    const auto label = control<UILabel>(0, 2);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textOrEmpty(), c.text);
    EXPECT_TRUE(label->textColor()->isEqual(*UIColor::lightGrayColor()));
    // The width follows the text, so an index without a name gives the width of an empty string,
    // while the height stays 44. The label itself is still there in that case.
    EXPECT_EQ(label->frame().size, CGSizeMake(label->font()->widthOfText(c.text), 44));
  }
}

TEST_F(ConfigurationScreenTest, SwatchesShowWhiteForTheFallbackAndBlackForIndexOne) {
  // The values 39 and -1 name no colour and leave a swatch without a background. The random index
  // is absent because its colour cannot be predicted; it has its own test.
  const struct {
    std::int32_t index;
    UIColorRef shown;
  } cases[] = {
      {0, UIColor::whiteColor()},      {1, UIColor::blackColor()}, {2, UIColor::redColor()},
      {16, MoreColors::lightBlueColor()}, {37, MoreColors::darkCyanColor()}, {39, nullptr},
      {-1, nullptr},
  };
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    writePrefs({{"progressTintColor", NSNumber::withInteger(c.index)},
                {"percentOnIconTintColor", NSNumber::withInteger(c.index)}},
               PlistFormat::XML);
    comeBack();
    // The same index was written to both colour keys, and both rows must turn it into the same
    // swatch.
    for (const NSInteger section : {1L, 2L}) {
      const auto view = cell(section, 2)->accessoryView();
      ASSERT_NE(view, nullptr);
      EXPECT_EQ(swatch(view->backgroundColor()), swatch(c.shown)) << section;
      EXPECT_EQ(view->frame().size, CGSizeMake(20, 20));
      EXPECT_EQ(view->layer()->cornerRadius(), 10);
    }
  }
}

TEST_F(ConfigurationScreenTest, ARandomSwatchTakesANewColourAtEachBuild) {
  writePrefs({{"progressTintColor", NSNumber::withInteger(kRandomColorIndex)}}, PlistFormat::XML);
  open();
  // A set drops duplicates, so a size of four after four builds means that no colour came twice.
  std::set<std::string> seen;
  for (int build = 0; build < 4; ++build) {
    reload();
    const auto color = cell(1, 2)->accessoryView()->backgroundColor();
    ASSERT_NE(color, nullptr);
    seen.insert(color->describe());
  }
  EXPECT_EQ(seen.size(), 4u);
}

// ---------------------------------------------------------------------------------------------
// Master switches

TEST_F(ConfigurationScreenTest, AMasterSwitchDimsItsRowsAndBringsThemBackWithTheirStoredValues) {
  // Section 3 is absent because its only row is a plain switch with nothing below it to dim.
  const struct {
    const char* master;
    NSInteger section;
    std::vector<NSInteger> dependents;
  } cases[] = {
      {"isIconDoubleTap", 0, {1, 2, 3}},
      {"isSixStyleProgress", 1, {1, 2}},
      {"isPercentOnIcon", 2, {1, 2}},
      {"isAlarmEta", 4, {1}},
  };
  // These two rows below the first master hold values other than the defaults. When they come
  // back, the comparison can tell the stored values from default ones.
  writePrefs({{"isAutoDismissAfterComplete", NSNumber::withBool(false)}, {"alertSelected", NSNumber::withInteger(2)}},
             PlistFormat::XML);
  open();
  const std::vector<std::string> live = rows();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.master);
    flip(c.section, 0);
    EXPECT_FALSE(control<UISwitch>(c.section, 0)->isOn());
    std::vector<std::string> want = live;
    // Finds where the section starts in the flat list from rows(). For section 2 that is 4 + 3, so
    // its master is at index 7 and its dependents at 8 and 9.
    std::size_t first = 0;
    for (NSInteger s = 0; s < c.section; ++s) first += static_cast<std::size_t>(table()->numberOfRowsInSection(s));
    want[first] = describeRow(cell(c.section, 0));
    for (const NSInteger row : c.dependents) {
      const std::string label = cell(c.section, row)->existingTextLabel()->textOrEmpty();
      // A dimmed row keeps its label and icon but loses its accessory and link mark, as in "Auto
      // dismiss alpha=0.4 no-touches". It must also refuse a tap.
      want[first + static_cast<std::size_t>(row)] = label + " alpha=0.4 no-touches";
      EXPECT_FALSE(table()->tapRowAtIndexPath(at(c.section, row))) << row;
    }
    EXPECT_EQ(rows(), want);
    EXPECT_EQ(inner_->topViewController(), screen_);
    // Only the master's key changed.
    NSDictionaryRef stored = PlistReadDictionaryFromFile(kPreferenceFilePath);
    ASSERT_NE(stored, nullptr);
    // The fallback passed in each of these reads is not the expected value, so a key missing from
    // the file fails the check and does not slip through.
    EXPECT_FALSE(boolPref(stored, c.master, true));
    EXPECT_FALSE(boolPref(stored, "isAutoDismissAfterComplete", true));
    EXPECT_EQ(intPref(stored, "alertSelected", 0), 2);

    // Switching the master on again must restore the exact text from the start. It also leaves the
    // other sections' expectations valid for the next case.
    flip(c.section, 0);
    EXPECT_EQ(rows(), live);
  }
}

TEST_F(ConfigurationScreenTest, OnlyAMasterSwitchRebuildsItsSectionYetEveryChangeShowsAtTheNextBuild) {
  // Whether the change rebuilds the section shows on another row of it (or on the row itself,
  // for the section of one row): its accessory is new after a rebuild.
  const struct {
    const char* name;
    NSInteger section, row, otherRow;
    bool rebuilds;
  } cases[] = {
      {"Double tap gesture", 0, 0, 2, true},     {"Auto dismiss", 0, 1, 2, false},
      {"Icon on alert", 0, 3, 2, false},         {"Style of the indicator", 1, 1, 2, false},
      {"Style of the label", 2, 1, 2, false},    {"Default Progress", 3, 0, 0, false},
      {"ETA Style", 4, 1, 0, false},
  };
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Holding both old views keeps them alive, so a new view cannot get the same address and the
    // comparison of pointers below is reliable.
    const UIViewRef before = cell(c.section, c.row)->accessoryView();
    const UIViewRef neighbour = cell(c.section, c.otherRow)->accessoryView();
    if (std::dynamic_pointer_cast<UISwitch>(before)) {
      flip(c.section, c.row);
    } else {
      // Picks the other one of the first two segments: a row at 0 goes to 1, and ETA Style, which
      // starts at 1, goes to 0.
      choose(c.section, c.row, 1 - std::dynamic_pointer_cast<UISegmentedControl>(before)->selectedSegmentIndex());
    }
    EXPECT_EQ(cell(c.section, c.otherRow)->accessoryView() != neighbour, c.rebuilds);
    const std::string changed = describeRow(cell(c.section, c.row));
    // The row must read the same after the reload although its accessory is a new object. The
    // control showed the change at once, and the setting behind it had changed as well.
    reload();
    EXPECT_EQ(describeRow(cell(c.section, c.row)), changed);
    EXPECT_NE(cell(c.section, c.row)->accessoryView(), before);
    if (c.rebuilds) flip(c.section, c.row);  // live again for the next case
  }
}

// ---------------------------------------------------------------------------------------------
// Writes

TEST_F(ConfigurationScreenTest, TheFirstChangeCreatesTheFileWithThatKeyAlone) {
  open();
  // This switch is off by default, so one flip stores true. The settings that were not touched
  // stay out of the file.
  flip(3, 0);
  EXPECT_EQ(fileXml(), xmlOf({{"isDefaultStyleProgress", NSNumber::withBool(true)}}));
  EXPECT_EQ(posts(), onePost());
}

TEST_F(ConfigurationScreenTest, EachChangeWritesItsKeyInItsKindKeepsEveryOtherKeyAndPostsOnce) {
  // None of these three keys has a row on the screen. They must survive each write with their
  // value and kind, and the same dictionary then serves as the model of what the file should hold.
  NSDictionary::Storage stored = {{"isEnabled", NSNumber::withBool(false)},
                                  {"someOtherKey", NSStr("kept")},
                                  {"alertAlpha", NSNumber::withDouble(0.25)}};
  writePrefs(stored, PlistFormat::Binary);
  // The cases build on each other, as the file is not reset between them. A master is switched off
  // and straight on again, because the rows below it have no control while it is off.
  const struct {
    const char* key;
    NSInteger section, row;
    NSInteger segment;  // -1: the row's switch is flipped
    id written;
  } cases[] = {
      {"isIconDoubleTap", 0, 0, -1, NSNumber::withBool(false)},
      {"isIconDoubleTap", 0, 0, -1, NSNumber::withBool(true)},
      {"isAutoDismissAfterComplete", 0, 1, -1, NSNumber::withBool(false)},
      {"isIconOnAlert", 0, 3, -1, NSNumber::withBool(false)},
      {"isSixStyleProgress", 1, 0, -1, NSNumber::withBool(false)},
      {"isSixStyleProgress", 1, 0, -1, NSNumber::withBool(true)},
      {"progressBarStyle", 1, 1, 1, NSNumber::withInteger(1)},
      {"isPercentOnIcon", 2, 0, -1, NSNumber::withBool(false)},
      {"isPercentOnIcon", 2, 0, -1, NSNumber::withBool(true)},
      {"percentOnIconStyle", 2, 1, 2, NSNumber::withInteger(2)},
      {"isDefaultStyleProgress", 3, 0, -1, NSNumber::withBool(true)},
      {"isAlarmEta", 4, 0, -1, NSNumber::withBool(false)},
      {"isAlarmEta", 4, 0, -1, NSNumber::withBool(true)},
      {"alarmEtaStyle", 4, 1, 0, NSNumber::withInteger(0)},
  };
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    if (c.segment < 0) flip(c.section, c.row);
    else choose(c.section, c.row, c.segment);
    // The whole file is compared and not just the key, so a lost key shows, and so does a switch
    // stored as a number, since the two have different XML forms.
    stored[c.key] = c.written;
    EXPECT_EQ(fileXml(), xmlOf(stored));
    EXPECT_EQ(xmlOf(screen_->prefs()), xmlOf(stored));
    EXPECT_EQ(posts(), onePost());
  }
  // The mirror must also have taken in "isEnabled", which came from the file and was not changed
  // by a row.
  EXPECT_FALSE(settingsMirror().isEnabled);
  EXPECT_TRUE(settingsMirror().isDefaultStyleProgress);
  EXPECT_EQ(settingsMirror().alarmEtaStyle, 0);
}

TEST_F(ConfigurationScreenTest, AFileThatIsNoDictionaryShowsTheDefaultsAndIsReplacedByTheFirstChange) {
  writeRaw({'n', 'o', 't', ' ', 'a', ' ', 'p', 'l', 'i', 's', 't'});
  open();
  EXPECT_EQ(rows(), defaultRows());
  // Segment 2 is not the default, so the new file can be told from one written with default
  // values. It must hold this single key.
  choose(1, 1, 2);
  EXPECT_EQ(fileXml(), xmlOf({{"progressBarStyle", NSNumber::withInteger(2)}}));
  EXPECT_EQ(posts(), onePost());
}

TEST_F(ConfigurationScreenTest, AFailedWriteStillPostsOnceAndTheRowsShowWhatIsStored) {
  open();
  // A directory where the file should be: the new file cannot take its place.
  const auto files = NSFileManager::defaultManager();
  ASSERT_TRUE(files->createDirectoryAtPath(kPreferenceFilePath));
  // With a file inside, the directory is not empty, so simply removing it would fail too.
  ASSERT_TRUE(files->writeAtomically(std::string(kPreferenceFilePath) + "/keep", {1}));
  flip(3, 0);
  EXPECT_EQ(posts(), onePost());
  // The switch was left on by the flip, but the mirror follows what is stored. The rebuild below
  // therefore brings the row back to off.
  EXPECT_FALSE(settingsMirror().isDefaultStyleProgress);
  reload();
  EXPECT_EQ(describeRow(cell(3, 0)), "Default Progress switch=off tag=5");
}

TEST_F(ConfigurationScreenTest, ActionsFromAnythingButTheScreensOwnControlsChangeNothing) {
  open();
  const auto strayedSwitch = UISwitch::make();
  strayedSwitch->setTag(7);
  const auto strayedSegments = UISegmentedControl::withItems({"A", "B"});
  strayedSegments->setTag(3);
  const auto negative = UISwitch::make();
  negative->setTag(-1);
  // The tags 7 and 3 are the first ones past the last switch and the last segment control, and -1
  // lies before the first. The null and the plain view stand for senders that are no control of
  // either kind.
  const id senders[] = {nullptr, UIView::make(CGRectZero), strayedSwitch, strayedSegments, negative};
  // Each sender goes to both actions, so a switch also arrives where segments are expected and the
  // other way round.
  for (const id& sender : senders) {
    send(screen_, "switchChanged:"_sel, sender);
    send(screen_, "segmentChanged:"_sel, sender);
  }
  EXPECT_EQ(fileXml(), "nil");
  EXPECT_TRUE(posts().empty());
}

// ---------------------------------------------------------------------------------------------
// Appearances

TEST_F(ConfigurationScreenTest, EachAppearanceReadsTheFileAgainAndShowsWhatOtherScreensWrote) {
  open();
  // As a colour picker writes: a fresh read, one key set.
  writePrefs({{"progressTintColor", NSNumber::withInteger(4)}, {"alertSelected", NSNumber::withInteger(2)}},
             PlistFormat::XML);
  // The file has changed but the screen has not appeared again, so the row still shows what it was
  // built with.
  EXPECT_EQ(describeRow(cell(1, 2)), "Progress Color " + swatch(UIColor::whiteColor()) + " link");
  comeBack();
  EXPECT_EQ(describeRow(cell(1, 2)), "Progress Color " + swatch(UIColor::blueColor()) + " link");
  EXPECT_EQ(describeRow(cell(0, 2)), "Alert Style label=\"Custom Style\" link");
  EXPECT_EQ(xmlOf(screen_->prefs()), fileXml());
  // The next change carries what the other screen wrote.
  flip(0, 1);
  // Flipping an unrelated switch must not write back the older settings without the colour. The
  // fallback of 0 cannot be mistaken for the 4 that the other screen stored.
  EXPECT_EQ(intPref(PlistReadDictionaryFromFile(kPreferenceFilePath), "progressTintColor", 0), 4);
}

TEST_F(ConfigurationScreenTest, AfterTheFileIsDeletedANewVisitShowsTheDefaultsNotThoseOfTheLastVisit) {
  writePrefs({{"isIconDoubleTap", NSNumber::withBool(false)}, {"progressBarStyle", NSNumber::withInteger(1)}},
             PlistFormat::XML);
  open();
  EXPECT_NE(rows(), defaultRows());
  inner_->popViewControllerAnimated(false);
  screen_.reset();
  // The old screen's queued tint step still holds it, so the loop runs until that step is over.
  // Just then is the file removed and the new screen made.
  NSRunLoop::mainRunLoop().runFor(1);
  removePrefs();
  // The settings mirror is reached without a screen and so can outlive one. The new screen has to
  // put defaults in place of values that the file no longer has, or the double tap switch would
  // still be off.
  screen_ = makeController<ZentakConfigurationController>(objc_getClass(kScreenClass));
  inner_->pushViewController(screen_, false);
  NSRunLoop::mainRunLoop().runUntilIdle();
  EXPECT_EQ(rows(), defaultRows());
}

TEST_F(ConfigurationScreenTest, TheAccentTintsFollowEachAppearanceByAFifthOfASecond) {
  const auto accent = accentColor();
  const auto tinted = [&accent](const UIColorRef& color) { return color && color->isEqual(*accent); };
  // Asks for the appearance anew at each call, so that each check sees the current value.
  const auto proxy = [] { return UISwitch::appearanceWhenContainedIn(objc_getClass(kScreenClass)); };
  open();
  // At creation the screen's switches take its view's tint of that moment.
  ASSERT_NE(proxy()->onTintColor(), nullptr);
  EXPECT_FALSE(tinted(proxy()->onTintColor()));
  EXPECT_FALSE(tinted(outer_->navigationBar()->ownTintColor()));
  EXPECT_FALSE(tinted(table()->ownTintColor()));

  // Stops just short of the delay of 0.2 seconds. The next 0.02 bring the total to 0.21, just past
  // it.
  NSRunLoop::mainRunLoop().runFor(0.19);
  EXPECT_FALSE(tinted(table()->ownTintColor()));
  NSRunLoop::mainRunLoop().runFor(0.02);
  EXPECT_TRUE(tinted(outer_->navigationBar()->ownTintColor()));
  // Only the app's outer bar takes the accent; the bar of the controller that holds the screen
  // keeps its own tint.
  EXPECT_FALSE(tinted(inner_->navigationBar()->ownTintColor()));
  EXPECT_TRUE(tinted(table()->ownTintColor()));
  EXPECT_TRUE(tinted(proxy()->onTintColor()));
  // Switches made from now on carry the accent; the row icons follow the table's tint.
  flip(0, 0);
  flip(0, 0);
  EXPECT_TRUE(tinted(control<UISwitch>(0, 1)->onTintColor()));
  EXPECT_TRUE(tinted(cell(0, 1)->existingImageView()->tintColor()));

  // Every appearance tints again.
  outer_->navigationBar()->setTintColor(nullptr);
  comeBack();
  EXPECT_EQ(outer_->navigationBar()->ownTintColor(), nullptr);
  NSRunLoop::mainRunLoop().runFor(0.2);
  EXPECT_TRUE(tinted(outer_->navigationBar()->ownTintColor()));
}

TEST_F(ConfigurationScreenTest, TheTintStepHoldsTheScreenUntilItHasRun) {
  open();
  const std::weak_ptr<ZentakConfigurationController> weak = screen_;
  // The pop and the reset below drop the navigation controller's hold and the test's own. What
  // still keeps the screen alive after that is the queued step, which runUntilIdle does not reach
  // because it is not due yet.
  inner_->popViewControllerAnimated(false);
  screen_.reset();
  NSRunLoop::mainRunLoop().runUntilIdle();
  EXPECT_FALSE(weak.expired());
  NSRunLoop::mainRunLoop().runFor(0.2);
  EXPECT_TRUE(weak.expired());
}

// ---------------------------------------------------------------------------------------------
// Highlighting, pushes and reused cells

TEST_F(ConfigurationScreenTest, OnlyTheLinkRowsHighlightAndEachPushesItsScreen) {
  open();
  for (NSInteger s = 0; s < table()->numberOfSections(); ++s) {
    for (NSInteger r = 0; r < table()->numberOfRowsInSection(s); ++r) {
      SCOPED_TRACE(describeRow(cell(s, r)));
      // Stays null for a row that is not in kLinks, and then decides which of the two outcomes
      // below is expected.
      const Link* link = nullptr;
      for (const Link& l : kLinks)
        if (l.section == s && l.row == r) link = &l;
      EXPECT_EQ(send<bool>(screen_, "tableView:shouldHighlightRowAtIndexPath:"_sel, id(table()), id(at(s, r))),
                link != nullptr);
      // With the default settings no row is dimmed, so each one accepts the tap, even a row that
      // leads nowhere. What differs is whether a new screen comes on top.
      EXPECT_TRUE(table()->tapRowAtIndexPath(at(s, r)));
      NSRunLoop::mainRunLoop().runUntilIdle();
      EXPECT_EQ(table()->indexPathForSelectedRow(), nullptr);
      const auto top = inner_->topViewController();
      if (!link) {
        EXPECT_EQ(top, screen_);
        continue;
      }
      ASSERT_NE(top, screen_);
      EXPECT_STREQ(class_getName(object_getClass(top)), link->screen);
      // The screen must be on top again before the next row is tapped.
      inner_->popViewControllerAnimated(false);
      NSRunLoop::mainRunLoop().runUntilIdle();
    }
  }
  EXPECT_TRUE(posts().empty());
}

TEST_F(ConfigurationScreenTest, NoRowShowsAChevronAlsoInCellsReusedWhileScrolling) {
  // Goes back to the usual height, because in the tall screen the rows fit at once and no cell
  // would be reused. It is set before open(), so that the table is created at this size.
  UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 320, 568));
  open();
  const auto everyRowOnTheWay = [this](std::set<const UITableViewCell*>& cellsSeen, int& rowsSeen) {
    // Steps of 44 points are much shorter than the visible height, so each row comes into view at
    // some stop.
    for (CGFloat y = 0; y <= table()->contentSize().height; y += 44) {
      table()->setContentOffset(CGPointMake(0, y));
      NSRunLoop::mainRunLoop().runUntilIdle();
      for (const auto& c : table()->visibleCells()) {
        // Counts distinct cells by address, while the row count goes up at each sighting. Fewer
        // cells than the 13 rows means that some cells served more than one row.
        cellsSeen.insert(c.get());
        ++rowsSeen;
        // Only a live link row has an accessory type, and its style label or swatch stands there.
        const auto path = table()->indexPathForCell(c);
        ASSERT_NE(path, nullptr);
        const bool link = std::ranges::any_of(
            kLinks, [&path](const Link& l) { return l.section == path->section() && l.row == path->row(); });
        // A link row dimmed by its master has no accessory view and must have no accessory type
        // either, even if its cell was a live link before.
        EXPECT_EQ(c->accessoryType() != UITableViewCellAccessoryNone, link && c->accessoryView() != nullptr)
            << describeRow(c);
        EXPECT_EQ(describeRow(c).find("chevron"), std::string::npos) << describeRow(c);
      }
    }
  };
  // With every master on, then off, and on again: links live, dimmed, live.
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    std::set<const UITableViewCell*> cells;
    int rowsSeen = 0;
    everyRowOnTheWay(cells, rowsSeen);
    EXPECT_LT(cells.size(), 13u);  // the rows further down came in reused cells
    EXPECT_GT(rowsSeen, 13);
    // These are the sections with a master switch. Flipping them at the end of a pass sets the
    // state for the next one.
    for (const NSInteger section : {0L, 1L, 2L, 4L}) {
      // The switch can be reached only while its cell exists, so the master's row is scrolled into
      // view before the flip.
      table()->setContentOffset(table()->rectForRowAtIndexPath(at(section, 0)).origin);
      NSRunLoop::mainRunLoop().runUntilIdle();
      flip(section, 0);
    }
    table()->setContentOffset(CGPointZero);
  }
}

}  // namespace
