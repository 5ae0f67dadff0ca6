// The Settings app in one process: its entries, the opening of bundles that must not load, and its
// screens driven and dumped through the app's own commands, on panes made by the test.
#include "../device/DeviceRootTest.h"

#include "foundation/DarwinNotify.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/RunLoop.h"
#include "preferences/PreferenceEntry.h"
#include "preferences/PreferencesApp.h"
#include "preferences/SettingsScreen.h"
#include "uikit/UIApplication.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"

#include <gmock/gmock.h>

#include <sstream>
#include <sys/stat.h>

using testing::HasSubstr;

namespace {

using Lines = std::vector<std::string>;

// Makes the parent directory first, taking the device path up to its last slash: "/a/b/c.plist"
// gives "/a/b". The path must therefore hold a slash. It returns nothing because gtest's ASSERT
// macros need a void function; a failed one leaves this helper, not the test that called it.
void writePlist(const std::string& devicePath, NSDictionary::Storage keys) {
  NSFileManager::defaultManager()->createDirectoryAtPath(devicePath.substr(0, devicePath.rfind('/')));
  ASSERT_TRUE(PlistWriteDictionaryAtomically(*NSDictionary::make(std::move(keys)), devicePath).ok) << devicePath;
}

// Puts the keys one level down, under "entry", where the loader looks for them. A file that
// carries its label at the top level is left out with "no entry dictionary".
void writeEntry(const std::string& file, NSDictionary::Storage entry) {
  writePlist(std::string(kPreferenceEntriesPath) + "/" + file, {{"entry", NSDictionary::make(std::move(entry))}});
}

// The mode is set by a chmod after the write, so the umask of the test process has no say in it.
// The system call needs a path on the host, hence the resolve.
void writeBytes(const std::string& devicePath, const std::string& bytes, mode_t mode = 0644) {
  NSFileManager::defaultManager()->createDirectoryAtPath(devicePath.substr(0, devicePath.rfind('/')));
  ASSERT_TRUE(NSFileManager::defaultManager()->writeAtomically(devicePath, {bytes.begin(), bytes.end()}));
  ASSERT_EQ(::chmod(DeviceRoot::resolve(devicePath)->c_str(), mode), 0);
}

// Changes the mode of something that exists already, so callers lay the bundle out first and
// loosen it afterwards.
void chmodDevice(const std::string& devicePath, mode_t mode) {
  ASSERT_EQ(::chmod(DeviceRoot::resolve(devicePath)->c_str(), mode), 0);
}

// Matches any part of a line. A search for one exact label has to include the closing quote:
// label="Row 2" does not match a line with label="Row 29", but without the quote it would.
bool hasLineWith(const Lines& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// A pane of the test's own: one group, then rows "Row 0" ... "Row N-1", and two rows labelled
// "Twin"; a button row's action is counted.
class TestListPane : public PSListController {
 public:
  using PSListController::PSListController;
  // The class is built once, on the first call, and the same one is returned from then on.
  // "tapped:" has to be spelled as in the specifiers' action key, since the button rows find the
  // method by that selector.
  static Class staticClass() {
    static const Class cls = ClassBuilder<TestListPane>("SettingsAppTestListPane", PSListController::staticClass())
                                 .method<&TestListPane::tapped>("tapped:")
                                 .done();
    return cls;
  }
  // Uses shared_from_this() as the specifiers' target, so the pane must already be owned by a
  // shared_ptr. The group cell opens section 0 and takes no row number itself: fill(3) gives
  // buttons 0.0 to 0.2 and the two twins 0.3 and 0.4.
  void fill(int rows) {
    auto list = NSMutableArray::make();
    auto add = [&](NSDictionary::Storage keys) { list->addObject(PSSpecifier::fromDictionary(*NSDictionary::make(std::move(keys)), shared_from_this())); };
    add({{PSKey::cell, NSStr("PSGroupCell")}, {PSKey::label, NSStr("Group")}});
    for (int i = 0; i < rows; ++i)
      add({{PSKey::cell, NSStr("PSButtonCell")}, {PSKey::label, NSStr("Row " + std::to_string(i))}, {PSKey::action, NSStr("tapped:")}});
    add({{PSKey::cell, NSStr("PSStaticTextCell")}, {PSKey::label, NSStr("Twin")}});
    add({{PSKey::cell, NSStr("PSStaticTextCell")}, {PSKey::label, NSStr("Twin")}});
    setSpecifiers(list);
  }
  // The sender has to be a PSSpecifier, since the result of the cast is used straight away. A
  // specifier without a name is recorded as an empty string, so the tap still counts.
  void tapped(id specifier) { taps.push_back(std::dynamic_pointer_cast<PSSpecifier>(specifier)->name().value_or("")); }
  std::vector<std::string> taps;
};
ZK_REGISTER_CLASS(TestListPane)

// A screen that builds its own table, whose labels only its cells know.
class TestTablePane : public UIViewController {
 public:
  using UIViewController::UIViewController;
  static Class staticClass() {
    using Self = TestTablePane;
    // The table view calls its data source and delegate by selector, so these strings must match
    // the UITableView protocol names exactly.
    static const Class cls = ClassBuilder<Self>("SettingsAppTestTablePane", UIViewController::staticClass())
                                 .method<&Self::loadView>("loadView")
                                 .method<&Self::rows>("tableView:numberOfRowsInSection:")
                                 .method<&Self::cell>("tableView:cellForRowAtIndexPath:")
                                 .method<&Self::selected>("tableView:didSelectRowAtIndexPath:")
                                 .done();
    return cls;
  }
  void loadView() {
    // The fixed height of 504 points is part of the test: the 30 rows do not all fit, so labels
    // further down have no cell until the table scrolls.
    auto table = UITableView::make(CGRectMake(0, 0, 320, 504), UITableViewStyleGrouped);
    table->setDataSource(shared_from_this());
    table->setDelegate(shared_from_this());
    setView(table);
  }
  // Rows run from 0 to 29, so "Cell 25" exists but must be scrolled to, and "Cell 99" can never be
  // found.
  NSInteger rows(id, NSInteger) { return 30; }
  id cell(id, id indexPath) {
    auto c = UITableViewCell::make();
    c->textLabel()->setText("Cell " + std::to_string(send<NSInteger>(indexPath, "row"_sel)));
    return c;
  }
  void selected(id, id indexPath) { picks.push_back(send<NSInteger>(indexPath, "row"_sel)); }
  std::vector<NSInteger> picks;
};
ZK_REGISTER_CLASS(TestTablePane)

class SettingsAppTest : public DeviceRootTest {
 protected:
  // The base fixture sets up the device root before anything else. Time is virtual, and the test's
  // own thread counts as the main thread, so main run loop work is run here, by settle().
  void SetUp() override {
    DeviceRootTest::SetUp();
    useVirtualClock(1000);
    setMainThreadToCurrent();
  }
  // Undoes SetUp in reverse: the app stops while the device root is still there. Some tests never
  // call boot(), so stop() is also called on an app that was not started.
  void TearDown() override {
    app_.stop();
    DeviceRootTest::TearDown();
  }
  // Entries a test wants in the list are written before this call. The error stream can only be
  // attached once start() has made the settings list, so errors_ holds no report made while
  // starting.
  void boot() {
    app_.registerClasses();
    app_.start();
    app_.settingsList()->setErrorStream(errors_);
    settle();
  }
  void settle() { NSRunLoop::mainRunLoop().runUntilIdle(); }
  // Puts "settings" in front, so {"tap", "Row 1"} is handled as {"settings", "tap", "Row 1"}. The
  // run loop is drained before returning, so that work the command queued has taken effect when
  // the test looks; the result itself dates from before that.
  zk::device::CommandResult run(std::vector<std::string> words) {
    words.insert(words.begin(), "settings");
    auto result = app_.handleCommand(words);
    settle();
    return result;
  }
  // T only gives the returned pointer its type; the class passed in decides what is made, so the
  // two have to agree. The push is not animated, and after settle() the pane is the current
  // screen.
  template <class T>
  std::shared_ptr<T> push(Class cls) {
    auto pane = makeController<T>(cls);
    app_.navigation()->inner()->pushViewController(pane, false);
    settle();
    return pane;
  }
  Lines dump() { return app_.dump(); }

  PreferencesApp app_;
  // Takes the reports of the settings list after boot(). The bundle test empties it before each
  // case.
  std::ostringstream errors_;
};

// ---------------------------------------------------------------------------------------------
// Entries

TEST_F(SettingsAppTest, EntriesComeInLabelOrderAndUnreadableOnesAreLeftOutAndReported) {
  // The files are chosen so that label order differs from file order: by name they would come a,
  // b, c, but by label they come a (Alpha), c (Alpha), b (Beta).
  writeEntry("b.plist", {{"label", NSStr("Beta")}, {"bundle", NSStr("B")}});
  writeEntry("c.plist", {{"label", NSStr("Alpha")}, {"bundle", NSStr("C")}, {"isController", NSNumber::withBool(false)}});
  writeEntry("a.plist", {{"label", NSStr("Alpha")}, {"bundle", NSStr("A")}, {"cell", NSStr("PSButtonCell")}, {"detail", NSStr("APane")}});
  writeEntry("nolabel.plist", {{"bundle", NSStr("N")}});
  // A bundle name has to be a plain name. ".." and "x/y" could point somewhere other than directly
  // inside the bundles directory, and both are reported just like a missing name.
  writeEntry("climbs.plist", {{"label", NSStr("Climbs")}, {"bundle", NSStr("..")}});
  writeEntry("slash.plist", {{"label", NSStr("Slash")}, {"bundle", NSStr("x/y")}});
  writePlist(std::string(kPreferenceEntriesPath) + "/noentry.plist", {{"label", NSStr("Top")}});
  writeBytes(std::string(kPreferenceEntriesPath) + "/garbage.plist", "not a list");
  // Files without the .plist ending are passed over silently; the last check makes sure that no
  // report mentions this one.
  writeBytes(std::string(kPreferenceEntriesPath) + "/notes.txt", "not an entry");

  std::ostringstream errors;
  const auto entries = loadPreferenceEntries(errors, "who");
  std::vector<std::string> files;
  for (const auto& e : entries) files.push_back(e.file);
  EXPECT_EQ(files, (std::vector<std::string>{"a.plist", "c.plist", "b.plist"}));  // equal labels by file
  EXPECT_EQ(entries[0].cell, "PSButtonCell");
  EXPECT_EQ(entries[0].detail, "APane");
  // a.plist says nothing of isController, so this is the default, true. In the same way c.plist
  // names no cell and gets PSLinkCell.
  EXPECT_TRUE(entries[0].isController);
  EXPECT_EQ(entries[1].cell, "PSLinkCell");
  EXPECT_FALSE(entries[1].isController);
  EXPECT_EQ(entries[2].bundlePath(), "/Library/PreferenceBundles/B.bundle");
  const std::string report = errors.str();
  for (const char* expected :
       {"who: leaving out the entry nolabel.plist: the entry has no label", "who: leaving out the entry climbs.plist: the entry names no bundle",
        "who: leaving out the entry slash.plist: the entry names no bundle", "who: leaving out the entry noentry.plist: no entry dictionary",
        "who: leaving out the entry garbage.plist: not a property list dictionary"})
    EXPECT_THAT(report, HasSubstr(expected));
  EXPECT_THAT(report, testing::Not(HasSubstr("notes.txt")));
}

// ---------------------------------------------------------------------------------------------
// Bundles that do not open: no screen, a report naming why, and the app goes on.

struct BadBundle {
  const char* name;
  std::function<void()> lay;  // lays out /Library/PreferenceBundles/Bad.bundle
  // A part of the expected report, enough to tell which check turned the bundle down.
  const char* why;
};

const std::string kBundles = "/Library/PreferenceBundles";
// Built from kBundles, which must stay above it: constants at namespace scope in one file are
// initialised in the order they are defined.
const std::string kBad = kBundles + "/Bad.bundle";

// The executable is plain text, so even a bundle that passes all the earlier checks still fails at
// the load, and no case runs foreign code. The default mode 0755 lets only the owner write.
void layBundle(NSDictionary::Storage info, mode_t executableMode = 0755) {
  writePlist(kBad + "/Info.plist", std::move(info));
  writeBytes(kBad + "/Bad", "not a library", executableMode);
}

// Both required keys are present, so a case that starts from this fails for the one thing it
// changes afterwards.
NSDictionary::Storage goodInfo() {
  return {{"CFBundleExecutable", NSStr("Bad")}, {"NSPrincipalClass", NSStr("BadPane")}};
}

// The app boots once and all cases run in it, which also shows that one failed opening does not
// spoil the next. Each case starts from an empty, correctly protected place and breaks one thing.
TEST_F(SettingsAppTest, ABundleThatCannotOpenShowsNoScreenAndIsReported) {
  const BadBundle cases[] = {
      {"no bundle", [] {}, "no bundle at /Library/PreferenceBundles/Bad.bundle"},
      {"no Info.plist", [] { writeBytes(kBad + "/Bad", "x", 0755); }, "Bad.bundle/Info.plist cannot be read"},
      {"no executable named", [] { layBundle({{"NSPrincipalClass", NSStr("BadPane")}}); }, "names no CFBundleExecutable"},
      {"an executable elsewhere", [] { layBundle({{"CFBundleExecutable", NSStr("../Bad")}, {"NSPrincipalClass", NSStr("P")}}); },
       "names no CFBundleExecutable"},
      {"no pane class", [] { layBundle({{"CFBundleExecutable", NSStr("Bad")}}); },
       "the entry names no detail class and the bundle no NSPrincipalClass"},
      {"code others may change", [] { layBundle(goodInfo(), 0757); }, "Bad.bundle/Bad is writable by other users"},
      {"an Info.plist the group may change",
       [] {
         layBundle(goodInfo());
         // 0664 adds the write bit of the group to 0644. The report speaks of "other users" for
         // the group as well as for everyone else.
         chmodDevice(kBad + "/Info.plist", 0664);
       },
       "Bad.bundle/Info.plist is writable by other users"},
      {"a directory others may change",
       [] {
         layBundle(goodInfo());
         // Write permission on a directory is enough to replace the files in it, so the files' own
         // modes being strict does not help.
         chmodDevice(kBad, 0777);
       },
       "/Library/PreferenceBundles/Bad.bundle is writable by other users"},
      {"a parent directory others may change",
       [] {
         layBundle(goodInfo());
         // The same holds one level up: whoever may write here could swap the whole bundle. The
         // mode outlasts this case, which is why the loop sets it back.
         chmodDevice(kBundles, 0777);
       },
       "/Library/PreferenceBundles is writable by other users"},
      {"code that is no library", [] { layBundle(goodInfo()); }, "cannot load /Library/PreferenceBundles/Bad.bundle/Bad: "},
  };
  writeEntry("bad.plist", {{"label", NSStr("Bad")}, {"bundle", NSStr("Bad")}});
  boot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // With an error code remove_all does not throw, and a bundle that is not there, as in the
    // first round, is no error.
    std::error_code ec;
    std::filesystem::remove_all(*DeviceRoot::resolve(kBad), ec);
    std::filesystem::create_directories(*DeviceRoot::resolve(kBundles));
    // Takes back the 0777 of the parent directory case; otherwise a later case would be turned
    // down for the parent and not for its own reason.
    chmodDevice(kBundles, 0755);
    c.lay();
    errors_.str("");
    // The command succeeds although no screen opens: it has found the entry, and the failure to
    // load shows only in the error stream.
    ASSERT_TRUE(run({"open", "Bad"}).ok);
    EXPECT_THAT(errors_.str(), HasSubstr("zentak-host preferences: cannot open Bad (bad.plist): "));
    EXPECT_THAT(errors_.str(), HasSubstr(c.why));
    EXPECT_THAT(errors_.str(), testing::Not(HasSubstr(root_)));  // device paths, not this machine's
    // Depth 0 with the list as its class means that nothing was pushed.
    EXPECT_THAT(dump().at(0), HasSubstr("screen depth=0 class=PrefsListController"));
  }
}

// ---------------------------------------------------------------------------------------------
// Rows by reference and by label

TEST_F(SettingsAppTest, RowsAreNamedByReferenceOrByALabelUniqueOnTheScreen) {
  boot();
  auto pane = push<TestListPane>(TestListPane::staticClass());
  pane->fill(3);
  settle();
  // Only digits, a dot and digits count as a reference. "0.9" and "1.0" are read as one and miss,
  // while "-1.0", "+0.1" and "0.x" are looked up as labels, as the wording of their errors shows.
  // A label must match as a whole, so "Row" does not find "Row 1".
  struct Case {
    const char* row;
    const char* tapped;  // nullptr: the command fails with `error`
    const char* error;
  } cases[] = {
      {"0.1", "Row 1", nullptr},
      {"Row 2", "Row 2", nullptr},
      {"0.9", nullptr, "no row 0.9 on SettingsAppTestListPane"},
      {"1.0", nullptr, "no row 1.0 on SettingsAppTestListPane"},
      {"-1.0", nullptr, "no row labelled \"-1.0\""},
      {"+0.1", nullptr, "no row labelled \"+0.1\""},
      {"0.x", nullptr, "no row labelled \"0.x\""},
      {"Row", nullptr, "no row labelled \"Row\" on SettingsAppTestListPane"},
      {"Twin", nullptr, "more than one row is labelled \"Twin\" on SettingsAppTestListPane (0.3, 0.4): name it S.R"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    // The pane serves all cases, so taps left from the one before must go.
    pane->taps.clear();
    auto result = run({"tap", c.row});
    EXPECT_EQ(result.ok, c.tapped != nullptr) << result.error;
    if (c.tapped) EXPECT_EQ(pane->taps, std::vector<std::string>{c.tapped});
    else EXPECT_THAT(result.error, HasSubstr(c.error));
  }
}

TEST_F(SettingsAppTest, ARowOffScreenIsScrolledIntoViewBeforeTheTap) {
  boot();
  auto pane = push<TestListPane>(TestListPane::staticClass());
  pane->fill(30);
  settle();
  // Makes sure of the starting point: the dump lists no row 29 yet, so the tap below really has to
  // scroll.
  EXPECT_FALSE(hasLineWith(dump(), "label=\"Row 29\""));
  ASSERT_TRUE(run({"tap", "Row 29"}).ok);
  EXPECT_EQ(pane->taps, std::vector<std::string>{"Row 29"});
  const Lines shown = dump();
  EXPECT_TRUE(hasLineWith(shown, "row 0.29 label=\"Row 29\""));
  EXPECT_FALSE(hasLineWith(shown, "label=\"Row 0\""));
}

// Without specifiers a label is found by scrolling through the cells; a search that finds nothing
// leaves the table where it was.
TEST_F(SettingsAppTest, LabelsOfATableOfItsOwnAreFoundByScrollingThroughIt) {
  boot();
  auto pane = push<TestTablePane>(TestTablePane::staticClass());
  // The view is the table itself, since loadView sets it as such.
  auto table = std::dynamic_pointer_cast<UITableView>(pane->view());
  ASSERT_TRUE(table);
  EXPECT_FALSE(run({"tap", "Cell 99"}).ok);
  // The failed search has scrolled through the cells and must have put the offset back.
  EXPECT_EQ(table->contentOffset().y, 0);
  ASSERT_TRUE(run({"tap", "Cell 25"}).ok);
  EXPECT_EQ(pane->picks, std::vector<NSInteger>{25});
  EXPECT_GT(table->contentOffset().y, 0);
  ASSERT_TRUE(run({"tap", "Cell 0"}).ok);  // back up, as far as its top
  EXPECT_EQ(pane->picks, (std::vector<NSInteger>{25, 0}));
  // The expected offset is asked from the table, because in a grouped table the first row need not
  // start at 0.
  EXPECT_EQ(table->contentOffset().y, CGRectGetMinY(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0))));
}

TEST_F(SettingsAppTest, ATouchReachesOnlyAViewThatEveryViewAboveLetsThrough) {
  struct Case {
    const char* name;
    std::function<void(UIView& parent, UIButton& button)> change;
    bool reaches;
  } cases[] = {
      {"as made", [](UIView&, UIButton&) {}, true},
      {"a hidden parent", [](UIView& p, UIButton&) { p.setHidden(true); }, false},
      {"a parent taking no touches", [](UIView& p, UIButton&) { p.setUserInteractionEnabled(false); }, false},
      {"a transparent parent", [](UIView& p, UIButton&) { p.setAlpha(0.005f); }, false},
      {"a dimmed parent", [](UIView& p, UIButton&) { p.setAlpha(0.4f); }, true},
      {"a disabled button", [](UIView&, UIButton& b) { b.setEnabled(false); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // New views for each case, so that no change carries over to the next.
    auto parent = UIView::make(CGRectMake(0, 0, 100, 100));
    auto button = UIButton::buttonWithType(UIButtonTypeSystem);
    parent->addSubview(button);
    c.change(*parent, *button);
    EXPECT_EQ(reachableByTouch(*button), c.reaches);
  }
}

// ---------------------------------------------------------------------------------------------
// What the app posted and opened, since the last dump

TEST_F(SettingsAppTest, TheDumpCountsThePostsAndTheOpenedURLsSinceTheLastOne) {
  // Opened before the app starts, so it must not show up in the first dump.
  UIApplication::sharedApplication()->openURL(NSURL::URLWithString("https://example.com/before"));
  boot();
  auto center = NSNotificationCenter::defaultCenter();
  // Posted twice with another name in between: posts are gathered by name into one line with a
  // count, here 2, and not listed one by one.
  center->postNotificationName("inProcess", nullptr);
  CFNotificationCenterPostNotification(CFNotificationCenterGetDarwinNotifyCenter(), "com.example.wide", nullptr, nullptr, true);
  center->postNotificationName("inProcess", nullptr);
  UIApplication::sharedApplication()->openURL(NSURL::URLWithString("https://example.com/after"));
  Lines lines = dump();
  EXPECT_FALSE(hasLineWith(lines, "before"));
  // Posts and URLs close the dump, so its last three lines are compared as a whole, order
  // included.
  const Lines tail(lines.end() - 3, lines.end());
  EXPECT_EQ(tail, (Lines{"opened-url https://example.com/after", "posted inProcess count=2", "posted com.example.wide count=1"}));
  EXPECT_FALSE(hasLineWith(dump(), "posted"));
  EXPECT_FALSE(hasLineWith(dump(), "opened-url"));
}

TEST_F(SettingsAppTest, TheDumpTakesViewsOrNothing) {
  writeEntry("a.plist", {{"label", NSStr("Alpha")}, {"bundle", NSStr("A")}});
  boot();
  auto plain = app_.dumpWithOptions({});
  auto views = app_.dumpWithOptions({"views"});
  ASSERT_TRUE(plain.ok && views.ok);
  // One entry is on the screen, so the view listing adds exactly three lines to the plain dump.
  EXPECT_EQ(plain.lines.size() + 3, views.lines.size());  // the cell, its content view, its label
  EXPECT_TRUE(hasLineWith(views.lines, "  PSTableCell frame="));
  EXPECT_EQ(app_.dumpWithOptions({"cells"}).error, "usage: dump preferences [views]");
}

}  // namespace
