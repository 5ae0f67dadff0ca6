/*
 * Takes a settings list controller from a property list on a temporary device root to a visible
 * window, and checks the rows, switches, links and buttons a user would meet. SetUp writes a
 * bundle with an icon and a list; show() makes the controller, hands it the bundle and puts it on
 * screen. The list names cells and panes as strings, so the fixture classes must be registered
 * before any test runs. Posts and cell counters live in globals that SetUp clears. Tests run the
 * loop until idle before they read what a change led to.
 */
#include "preferences/ObjectIvar.h"
#include "preferences/PSListController.h"
#include "preferences/PSSwitchTableCell.h"
#include "preferences/PSTableCell.h"

#include "../foundation/TempDeviceRoot.h"
#include "foundation/DarwinNotify.h"
#include "foundation/PropertyList.h"
#include "uikit/UINavigationController.h"
#include "uikit/UIScreen.h"
#include "uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kBundle = "/Library/PreferenceBundles/Fixture.bundle";
// The file that the domain com.example.fixture stands for; the domain is used as the file name,
// with .plist added.
const std::string kDomainFile = "/var/mobile/Library/Preferences/com.example.fixture.plist";
constexpr const char* kNotification = "com.example.fixture.notify";

// A list controller as a settings bundle writes one: it loads its list on first use and keeps it
// in _specifiers, found by name; its headers are centred; it is the target of the list's action.
class FixtureList : public PSListController {
 public:
  explicit FixtureList(Class cls) : PSListController(cls) {}
  static Class staticClass() {
    // Replacement goes by selector: the message specifiers reaches lazySpecifiers because of this
    // table, whatever the C++ names are. The static local builds the class once, at the first
    // call.
    static const Class cls = ClassBuilder<FixtureList>("FixtureListController", PSListController::staticClass())
                                 .method<&FixtureList::lazySpecifiers>("specifiers")
                                 .method<&FixtureList::centred>("tableView:titleAlignmentForHeaderInSection:")
                                 .method<&FixtureList::resetTapped>("resetTapped:")
                                 .done();
    return cls;
  }
  id lazySpecifiers() {
    // The lookup starts at the object's own class and finds the variable it inherits from the
    // base.
    Ivar ivar = class_getInstanceVariable(object_getClass(this), "_specifiers");
    auto current = std::dynamic_pointer_cast<NSArray>(object_getIvar(this, ivar));
    // An empty list counts as not loaded, so it would be loaded again at each call. The bundle
    // therefore has to be set before the first use; without one the load gives an empty list.
    if (!current || current->count() == 0) {
      ++loads;
      // The controller passes itself as target, which is how the button's action finds
      // resetTapped. shared_from_this needs the controller to be owned by a shared pointer
      // already.
      object_setIvar(this, ivar,
                     send<id>(this, "loadSpecifiersFromPlistName:target:"_sel, id(NSStr("Fixture")), shared_from_this()));
    }
    return object_getIvar(this, ivar);
  }
  NSInteger centred(id, NSInteger) { return kTitleAlignmentCentered; }
  // As a reset does: the rows are rebuilt while their table is telling the controller of the tap.
  void resetTapped(id specifier) {
    // The reload renews the cells but not the specifiers, so the pointer stored here still equals
    // the row's specifier afterwards.
    tapped.push_back(std::dynamic_pointer_cast<PSSpecifier>(specifier));
    send(this, "reloadSpecifiers"_sel);
  }

  // Counts real loads of the list, which tells a cached answer from a fresh one.
  int loads = 0;
  std::vector<PSSpecifierRef> tapped;
};

// A pane that builds its own table, as the bundle's configuration screens do.
class FixtureDetail : public PSViewController {
 public:
  explicit FixtureDetail(Class cls) : PSViewController(cls) {}
  static Class staticClass() {
    static const Class cls = ClassBuilder<FixtureDetail>("FixtureDetailController", PSViewController::staticClass())
                                 .method<&FixtureDetail::loadView>("loadView")
                                 .method<&FixtureDetail::setBundle>("setBundle:")
                                 .done();
    return cls;
  }
  // The table is the pane's whole view, not a subview of it.
  void loadView() { setView(UITableView::make(UIScreen::mainScreen()->applicationFrame(), UITableViewStyleGrouped)); }
  void setBundle(id value) { bundle = value; }
  id bundle;
};

// A custom cell that replaces the initialiser the base's initWithSpecifier: calls, its height and
// its layout.
int g_fancyInits = 0;
int g_fancyLayouts = 0;
class FixtureCell : public PSTableCell {
 public:
  explicit FixtureCell(Class cls) : PSTableCell(cls) {}
  static Class staticClass() {
    static const Class cls = ClassBuilder<FixtureCell>("FixtureCell", PSTableCell::staticClass())
                                 .method<&FixtureCell::init>("initWithStyle:reuseIdentifier:specifier:")
                                 .method<&FixtureCell::preferredHeight>("preferredHeightForWidth:")
                                 .method<&FixtureCell::layout>("layoutSubviews")
                                 .done();
    return cls;
  }
  // Calls the base's C++ method directly; sending the selector again would come back to this
  // method without end. The identifier passed in is ignored and a fixed one is used.
  id init(NSInteger style, id, id specifier) {
    ++g_fancyInits;
    return initWithStyleReuseIdentifierSpecifier(style, NSStr("Cell"), specifier);
  }
  // 100 comes back only for a positive width, so a row of that height shows that the table asked
  // with its real width.
  float preferredHeight(float width) { return width > 0 ? 100.0f : 0.0f; }
  void layout() {
    PSTableCell::layoutSubviews();
    ++g_fancyLayouts;
  }
};

// These initialisers run before the tests and register the three classes by name. Nothing reads
// the array, hence the attribute.
[[maybe_unused]] const Class kRegistered[] = {FixtureList::staticClass(), FixtureDetail::staticClass(),
                                              FixtureCell::staticClass()};

id row(NSDictionary::Storage entries) { return NSDictionary::make(std::move(entries)); }

// Every kind of row, a link to a pane and one to a missing class, an action, custom cell classes
// (one answering initWithSpecifier:, a plain table cell, a missing one) and two switch rows.
NSDictionaryRef fixtureList() {
  // The first group gets five rows and the second four. With the two groups that makes 11
  // dictionaries; the string between them takes no row and does not end the first section.
  return NSDictionary::make({
      {"title", NSStr("Fixture Pane")},
      {"items", NSArray::make({
                    row({{"cell", NSStr("PSGroupCell")}, {"label", NSStr("General")}, {"footerText", NSStr("Below")}}),
                    row({{"cell", NSStr("PSSwitchCell")},
                         {"label", NSStr("Enabled")},
                         {"id", NSStr("enabled")},
                         {"key", NSStr("isEnabled")},
                         {"defaults", NSStr("com.example.fixture")},
                         {"default", NSNumber::withBool(true)},
                         {"PostNotification", NSStr(kNotification)}}),
                    row({{"cell", NSStr("PSLinkCell")},
                         {"label", NSStr("More")},
                         {"detail", NSStr("FixtureDetailController")},
                         {"icon", NSStr("row-icon@2x.png")}}),
                    row({{"cell", NSStr("PSLinkCell")}, {"label", NSStr("Missing")}, {"detail", NSStr("NoSuchPane")}}),
                    row({{"cell", NSStr("PSButtonCell")}, {"label", NSStr("Reset")}, {"action", NSStr("resetTapped:")}}),
                    row({{"cell", NSStr("PSStaticTextCell")},
                         {"label", NSStr("Version")},
                         {"height", NSNumber::withInteger(60)},
                         {"custom", NSStr("kept")}}),
                    NSStr("not a dictionary"),
                    row({{"cell", NSStr("PSGroupCell")}, {"label", NSStr("Custom")}}),
                    row({{"cell", NSStr("PSStaticTextCell")}, {"label", NSStr("Fancy")}, {"cellClass", NSStr("FixtureCell")}}),
                    row({{"cell", NSStr("PSStaticTextCell")},
                         {"label", NSStr("Plain")},
                         {"cellClass", NSStr("UITableViewCell")},
                         {"height", NSNumber::withInteger(50)}}),
                    row({{"cell", NSStr("PSLinkCell")}, {"label", NSStr("Unknown class")}, {"cellClass", NSStr("NoSuchCell")}}),
                    row({{"cell", NSStr("PSSwitchCell")},
                         {"label", NSStr("Unsafe")},
                         {"key", NSStr("x")},
                         {"defaults", NSStr("../escape")},
                         {"PostNotification", NSStr(kNotification)}}),
                })},
  });
}

std::vector<std::string> g_posts;
// Reads the file at the moment of the post, so the recorded text proves the order: a post sent
// ahead of the first write would end in "before", and one sent ahead of a later write would show
// the old value.
void recordPost(CFNotificationCenterRef, void*, CFStringRef name, const void*, CFDictionaryRef) {
  // The file is written before the post goes out.
  auto stored = PlistReadDictionaryFromFile(kDomainFile);
  auto value = stored ? stored->objectForKeyAs<NSNumber>("isEnabled") : nullptr;
  g_posts.push_back(std::string(name) + (value ? (value->boolValue() ? " after true" : " after false") : " before"));
}

class ListControllerTest : public testing::Test {
 protected:
  void SetUp() override {
    useVirtualClock(0);
    // The tests use the main run loop, so its owner is set to the thread that runs them.
    setMainThreadToCurrent();
    // UIKit's cellForRowAtIndexPath answers only for visible rows, and the tests ask for all nine.
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 320, 1000));  // every row in view
    g_posts.clear();
    g_fancyInits = g_fancyLayouts = 0;
    auto files = NSFileManager::defaultManager();
    // The path is a device path, and root_ already exists by now, so it lands in the temporary
    // directory. A failed ASSERT in SetUp keeps the test body from running.
    ASSERT_TRUE(files->createDirectoryAtPath(kBundle));
    auto icon = readHostFile(std::string(ZK_UIKIT_FIXTURES) + "/icon-30x20@2x.png");
    ASSERT_TRUE(icon.has_value());
    ASSERT_TRUE(files->writeAtomically(kBundle + "/row-icon@2x.png", *icon));
    ASSERT_TRUE(PlistWriteDictionaryAtomically(*fixtureList(), kBundle + "/Fixture.plist").ok);
  }
  // The screen is shared by the process, so the changed size must not reach later tests.
  void TearDown() override { UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 320, 568)); }

  // The bundle goes in before the controller is put on screen, because the first request for rows
  // loads the list from it. Files a test wants read at the start must be stored before this call.
  // A failed ASSERT in here leaves only this helper, not the test.
  void show() {
    list_ = makeController<FixtureList>(FixtureList::staticClass());
    ASSERT_NE(list_, nullptr);
    send(list_, "setBundle:"_sel, id(NSBundle::bundleWithPath(kBundle)));
    nav_ = UINavigationController::withRoot(list_);
    window_ = UIWindow::make();
    window_->setRootViewController(nav_);
    window_->makeKeyAndVisible();
    // Lets layout and other queued work finish, so cells exist when the test looks for them.
    NSRunLoop::mainRunLoop().runUntilIdle();
  }
  // Replaces the whole domain file: keys not passed are gone afterwards.
  void storePrefs(NSDictionary::Storage entries) {
    ASSERT_TRUE(NSFileManager::defaultManager()->createDirectoryAtPath("/var/mobile/Library/Preferences"));
    ASSERT_TRUE(PlistWriteDictionaryAtomically(*NSDictionary::make(std::move(entries)), kDomainFile).ok);
  }
  // Section first, then row, the reverse of the order indexPathForRow takes.
  NSIndexPathRef at(NSInteger section, NSInteger row) { return NSIndexPath::indexPathForRow(row, section); }
  std::string classAt(NSInteger section, NSInteger row) {
    return class_getName(object_getClass(list_->table()->cellForRowAtIndexPath(at(section, row))));
  }

  // Declared first and so destroyed last: the directory outlives the controllers and the window
  // that may use it.
  TempDeviceRoot root_;
  std::shared_ptr<FixtureList> list_;
  UINavigationControllerRef nav_;
  UIWindowRef window_;
};

TEST_F(ListControllerTest, GroupsBecomeSectionsOfCellsMadeByClassName) {
  show();
  auto table = send<UITableViewRef>(list_, "table"_sel);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->style(), UITableViewStyleGrouped);
  EXPECT_EQ(table->dataSource(), list_);
  EXPECT_EQ(list_->title(), "Fixture Pane");
  // Title, sections and rows all depend on the specifiers, yet the list was loaded once.
  EXPECT_EQ(list_->loads, 1);
  ASSERT_EQ(table->numberOfSections(), 2);
  EXPECT_EQ(table->numberOfRowsInSection(0), 5);
  EXPECT_EQ(table->numberOfRowsInSection(1), 4);
  EXPECT_EQ(table->titleForHeaderInSection(0), "General");
  EXPECT_EQ(table->titleForFooterInSection(0), "Below");
  EXPECT_EQ(table->titleForHeaderInSection(1), "Custom");
  // A group without a footer text has no footer at all, which is not the same as an empty one.
  EXPECT_EQ(table->titleForFooterInSection(1), std::nullopt);
  EXPECT_EQ(list_->headerAlignment(0), PSListController::kTitleAlignmentCentered);
  EXPECT_EQ(list_->headerAlignment(1), PSListController::kTitleAlignmentCentered);
  // The fixture answers only for headers, so footers keep the natural alignment.
  EXPECT_EQ(list_->footerAlignment(0), PSListController::kTitleAlignmentNatural);

  // The class comes from cellClass if it exists; the unknown NoSuchCell falls back to PSTableCell.
  // Heights of 60 and 50 are set in the list, 100 comes from FixtureCell, and the others have the
  // 44 default.
  const struct {
    NSInteger section, row;
    const char* cls;
    const char* label;
    float height;
  } rows[] = {
      {0, 0, "PSSwitchTableCell", "Enabled", 44}, {0, 1, "PSTableCell", "More", 44},
      {0, 2, "PSTableCell", "Missing", 44},       {0, 3, "PSTableCell", "Reset", 44},
      {0, 4, "PSTableCell", "Version", 60},       {1, 0, "FixtureCell", "Fancy", 100},
      {1, 1, "UITableViewCell", "Plain", 50},     {1, 2, "PSTableCell", "Unknown class", 44},
      {1, 3, "PSSwitchTableCell", "Unsafe", 44},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.label);
    EXPECT_EQ(classAt(r.section, r.row), r.cls);
    auto cell = table->cellForRowAtIndexPath(at(r.section, r.row));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->existingTextLabel() ? cell->existingTextLabel()->textOrEmpty() : "", r.label);
    EXPECT_EQ(table->rectForRowAtIndexPath(at(r.section, r.row)).size.height, r.height);
  }
  // Heights were asked for and the cell fetched several times, but it was made only once.
  EXPECT_EQ(g_fancyInits, 1);
  EXPECT_GE(g_fancyLayouts, 1);
  auto more = list_->cellAt(0, 1);
  EXPECT_EQ(more->accessoryType(), UITableViewCellAccessoryDisclosureIndicator);
  ASSERT_NE(more->existingImageView(), nullptr);
  ASSERT_NE(more->existingImageView()->image(), nullptr);
  // The file has 30 by 20 pixels and the @2x in its name halves that to 15 by 10 points.
  EXPECT_EQ(more->existingImageView()->image()->size(), CGSizeMake(15, 10));
  EXPECT_EQ(list_->cellAt(0, 3)->accessoryType(), UITableViewCellAccessoryNone);
  EXPECT_EQ(list_->specifierAt(0, 4)->stringProperty("custom"), "kept");
  // The cell holds the list's own specifier object, not a copy.
  EXPECT_EQ(std::dynamic_pointer_cast<PSTableCell>(list_->cellAt(0, 4))->specifier(), list_->specifierAt(0, 4));
  EXPECT_EQ(list_->indexPathForIdentifier("enabled")->describe(), "[0,0]");
  // A row without a switch gives null rather than a neighbour's control.
  EXPECT_EQ(list_->switchAt(0, 1), nullptr);
}

TEST_F(ListControllerTest, ASwitchShowsTheStoredValueOrItsDefault) {
  // The list's default is on, so only a stored number meaning off may turn the switch off. With
  // "no such key" the file exists but holds just another key. The text "NO" is not a number, so it
  // is passed over and the default shows.
  const struct {
    const char* name;
    bool writeFile;
    id stored;
    bool shown;
  } cases[] = {
      {"no file", false, nullptr, true},
      {"no such key", true, nullptr, true},
      {"stored off", true, NSNumber::withBool(false), false},
      {"stored as the integer 0", true, NSNumber::withInteger(0), false},
      {"stored on", true, NSNumber::withBool(true), true},
      {"a value of another kind", true, NSStr("NO"), true},
  };
  show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous round's file. There may be none, so the result is not checked.
    NSFileManager::defaultManager()->removeItemAtPath(kDomainFile);
    if (c.writeFile) {
      NSDictionary::Storage entries{{"other", NSNumber::withInteger(1)}};
      if (c.stored) entries["isEnabled"] = c.stored;
      storePrefs(entries);
    }
    // The same cell is asked to read the file again here; the reload further down makes a new
    // cell, and both ways must agree.
    send(list_, "viewWillAppear:"_sel, false);  // read afresh
    EXPECT_EQ(list_->switchAt(0, 0)->isOn(), c.shown);
    send(list_, "reloadSpecifiers"_sel);  // and by a new cell
    NSRunLoop::mainRunLoop().runUntilIdle();
    EXPECT_EQ(list_->switchAt(0, 0)->isOn(), c.shown);
  }
}

TEST_F(ListControllerTest, AFlippedSwitchRewritesItsDomainAndThenPosts) {
  // The second key has nothing to do with the switch; it is there to show whether a write keeps
  // what it does not own.
  storePrefs({{"isEnabled", NSNumber::withBool(true)}, {"other", NSNumber::withInteger(5)}});
  // The fixture's address identifies the observer, and the removal at the end has to use the same
  // one.
  CFNotificationCenterAddObserver(CFNotificationCenterGetDarwinNotifyCenter(), this, &recordPost, kNotification,
                                  nullptr, CFNotificationSuspensionBehaviorDeliverImmediately);
  show();
  auto toggle = list_->switchAt(0, 0);
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->isOn());
  // Three ways lead to one object: the list's switch, the cell's control and the cell's accessory
  // view.
  EXPECT_EQ(toggle, std::dynamic_pointer_cast<PSSwitchTableCell>(list_->cellAt(0, 0))->control());
  EXPECT_EQ(list_->cellAt(0, 0)->accessoryView(), toggle);

  // Acts as the user's touch: the stored true becomes false, with a write and a post to follow.
  ASSERT_TRUE(toggle->userFlip());
  NSRunLoop::mainRunLoop().runUntilIdle();
  auto stored = PlistReadDictionaryFromFile(kDomainFile);
  ASSERT_NE(stored, nullptr);
  auto value = stored->objectForKeyAs<NSNumber>("isEnabled");
  ASSERT_NE(value, nullptr);
  // The value has to be stored as a boolean; an integer 0 would read the same but be of another
  // kind.
  EXPECT_EQ(value->kind(), NSNumber::Kind::Boolean);
  EXPECT_FALSE(value->boolValue());
  EXPECT_EQ(stored->objectForKeyAs<NSNumber>("other")->intValue(), 5);  // the rest is carried over
  EXPECT_EQ(g_posts, (std::vector<std::string>{std::string(kNotification) + " after false"}));

  // A write by someone else in between is read afresh, not overwritten with an old copy.
  storePrefs({{"isEnabled", NSNumber::withBool(false)}, {"added", NSStr("elsewhere")}});
  // The file was just replaced by one without "other". If that key came back after this flip, the
  // write would have started from a remembered dictionary instead of the file.
  ASSERT_TRUE(toggle->userFlip());
  NSRunLoop::mainRunLoop().runUntilIdle();
  stored = PlistReadDictionaryFromFile(kDomainFile);
  EXPECT_TRUE(stored->objectForKeyAs<NSNumber>("isEnabled")->boolValue());
  EXPECT_EQ(stringOf(stored->objectForKey("added")), "elsewhere");
  EXPECT_EQ(stored->objectForKey("other"), nullptr);
  EXPECT_EQ(g_posts.size(), 2u);
  EXPECT_EQ(g_posts.back(), std::string(kNotification) + " after true");
  // The centre outlives the test and holds this fixture's address, so the registration must end
  // here.
  CFNotificationCenterRemoveEveryObserver(CFNotificationCenterGetDarwinNotifyCenter(), this);
}

TEST_F(ListControllerTest, ADomainThatCouldLeaveThePreferencesDirectoryNamesNoFile) {
  // A domain becomes a file name, so it must not be empty, consist of dots or contain a slash.
  const struct {
    const char* domain;
    std::optional<std::string> file;
  } cases[] = {
      {"com.example.fixture", kDomainFile},
      {"", std::nullopt},
      {".", std::nullopt},
      {"..", std::nullopt},
      {"../escape", std::nullopt},
      {"com.example/../../escape", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(PSListController::preferenceFileOf(c.domain), c.file) << c.domain;

  CFNotificationCenterAddObserver(CFNotificationCenterGetDarwinNotifyCenter(), this, &recordPost, kNotification,
                                  nullptr, CFNotificationSuspensionBehaviorDeliverImmediately);
  show();
  auto unsafe = list_->switchAt(1, 3);
  ASSERT_NE(unsafe, nullptr);
  // This row has neither a usable file nor a default, so it starts off.
  EXPECT_FALSE(unsafe->isOn());
  // The control itself still flips; what must not happen is the write and, since nothing was
  // stored, the post.
  ASSERT_TRUE(unsafe->userFlip());
  NSRunLoop::mainRunLoop().runUntilIdle();
  // Where "../escape" would lead when joined to the preferences directory: one level up, in
  // Library.
  EXPECT_FALSE(NSFileManager::defaultManager()->fileExistsAtPath("/var/mobile/Library/escape.plist"));
  EXPECT_TRUE(g_posts.empty());
  CFNotificationCenterRemoveEveryObserver(CFNotificationCenterGetDarwinNotifyCenter(), this);
}

TEST_F(ListControllerTest, ALinkPushesItsPaneAndAMissingClassPushesNothing) {
  show();
  auto table = list_->table();
  // The pane's class is found by the name in the row's detail entry, and the new controller is
  // pushed within the tap, so it can be checked at once.
  ASSERT_TRUE(table->tapRowAtIndexPath(at(0, 1)));
  auto pane = std::dynamic_pointer_cast<FixtureDetail>(nav_->topViewController());
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(table->indexPathForSelectedRow(), nullptr);  // deselected
  EXPECT_EQ(std::dynamic_pointer_cast<NSBundle>(pane->bundle)->bundlePath(), kBundle);
  // The list is both parent and root here because it is the first controller; the pane also gets
  // the specifier of the row that opened it.
  EXPECT_EQ(send<id>(pane, "parentController"_sel), list_);
  EXPECT_EQ(send<id>(pane, "rootController"_sel), list_);
  EXPECT_EQ(send<id>(pane, "specifier"_sel), list_->specifierAt(0, 1));
  EXPECT_NE(std::dynamic_pointer_cast<UITableView>(pane->view()), nullptr);
  EXPECT_TRUE(pane->view()->isDescendantOfView(window_));

  // The pane opens the next one itself.
  auto next = makeController<FixtureDetail>(FixtureDetail::staticClass());
  // Sent to the pane, not to the list: it has to reach the navigation controller the pane was
  // pushed on.
  send(pane, "pushController:"_sel, id(next));
  EXPECT_EQ(nav_->topViewController(), next);

  // Back to the list first, so that an unchanged top controller shows that the next taps pushed
  // nothing.
  nav_->popToRootViewControllerAnimated(false);
  // The row exists and takes the tap; only the class NoSuchPane cannot be found, and that must end
  // quietly.
  ASSERT_TRUE(table->tapRowAtIndexPath(at(0, 2)));
  EXPECT_EQ(nav_->topViewController(), list_);
  ASSERT_TRUE(table->tapRowAtIndexPath(at(1, 2)));  // a link without a pane to open
  EXPECT_EQ(nav_->topViewController(), list_);
}

TEST_F(ListControllerTest, AButtonSendsItsActionWithTheSpecifierAndStaticRowsDoNothing) {
  show();
  auto table = list_->table();
  // Holding the old cell keeps it alive, so a new one cannot get the same address and the
  // comparison below means something.
  auto before = table->cellForRowAtIndexPath(at(0, 3));
  ASSERT_TRUE(table->tapRowAtIndexPath(at(0, 3)));
  ASSERT_EQ(list_->tapped.size(), 1u);
  EXPECT_EQ(list_->tapped[0], list_->specifierAt(0, 3));
  // The action reloaded the rows during the tap, so the table already shows a new cell, the same
  // one the list knows.
  EXPECT_NE(table->cellForRowAtIndexPath(at(0, 3)), before);
  EXPECT_EQ(table->cellForRowAtIndexPath(at(0, 3)), list_->cellAt(0, 3));
  // A switch row, a static row and a static row with its own cell class: none may stay selected or
  // send the button's action.
  for (auto [section, r] : {std::pair{0L, 0L}, {0L, 4L}, {1L, 0L}}) {
    table->tapRowAtIndexPath(at(section, r));
    EXPECT_EQ(table->indexPathForSelectedRow(), nullptr);
  }
  EXPECT_EQ(list_->tapped.size(), 1u);
  EXPECT_EQ(nav_->topViewController(), list_);
}

TEST_F(ListControllerTest, CellsStayWithTheirRowsUntilTheSpecifiersAreReloaded) {
  show();
  auto table = list_->table();
  send(list_, "setReusesCells:"_sel, true);
  EXPECT_TRUE(list_->reusesCells());
  // Held for the whole test, so its address cannot be taken by a cell made later.
  auto first = list_->cellAt(0, 0);
  // reloadData asks for the cells again but does not touch the specifiers, so each row must get
  // back the cell it had.
  for (int i = 0; i < 3; ++i) send(table, "reloadData"_sel);
  EXPECT_EQ(list_->cellAt(0, 0), first);
  EXPECT_EQ(table->cellForRowAtIndexPath(at(0, 0)), first);
  // The table's reuse queue does not gather the rows' cells at every reload.
  EXPECT_EQ(table->dequeueReusableCell("PSSwitchCell"), nullptr);
  EXPECT_EQ(table->dequeueReusableCell("PSLinkCell"), nullptr);

  send(list_, "reloadSpecifiers"_sel);
  EXPECT_NE(list_->cellAt(0, 0), first);
  EXPECT_EQ(table->cellForRowAtIndexPath(at(0, 0)), list_->cellAt(0, 0));
  // One cell from the first showing and one from reloadSpecifiers; the three plain reloads made
  // none.
  EXPECT_EQ(g_fancyInits, 2);
  EXPECT_EQ(list_->loads, 1);  // the list keeps what it loaded
}

TEST_F(ListControllerTest, TheSpecifiersLiveInAnInstanceVariableFoundByName) {
  // A plain base controller has no lazy loading, so specifiers answers with just what the variable
  // holds, which is null at first.
  auto plain = makeController<PSListController>(PSListController::staticClass());
  // Looked up on the subclass but used on a base object: the variable belongs to the base, so both
  // share it.
  Ivar ivar = class_getInstanceVariable(FixtureList::staticClass(), "_specifiers");
  ASSERT_NE(ivar, nullptr);
  // "@" is the runtime's type encoding for an object.
  EXPECT_STREQ(ivar_getTypeEncoding(ivar), "@");
  EXPECT_EQ(send<id>(plain, "specifiers"_sel), nullptr);
  auto group = PSSpecifier::fromDictionary(*NSDictionary::make({{"cell", NSStr("PSGroupCell")}, {"label", NSStr("G")}}));
  auto loose = PSSpecifier::fromDictionary(*NSDictionary::make({{"label", NSStr("Before any group")}}));
  // The row comes before the group, so it makes section 0 by itself; the group becomes section 1
  // and has no rows.
  auto listed = NSMutableArray::make({loose, group});
  // Writes straight into the variable. The message and the C++ accessor must both see the new
  // list, with no separate copy in between.
  object_setIvar(plain.get(), ivar, listed);
  EXPECT_EQ(send<id>(plain, "specifiers"_sel), listed);
  EXPECT_EQ(plain->specifiersIvar(), listed);
  // Rows before the first group form a section of their own, without a header.
  EXPECT_EQ(plain->sectionCount(), 2);
  EXPECT_EQ(plain->groupSpecifier(0), nullptr);
  EXPECT_EQ(plain->specifierAt(0, 0), loose);
  EXPECT_EQ(plain->rowCount(1), 0);

  // A list that is missing, or a controller without a bundle, loads nothing.
  auto none = std::dynamic_pointer_cast<NSArray>(
      send<id>(plain, "loadSpecifiersFromPlistName:target:"_sel, id(NSStr("Fixture")), id{}));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->count(), 0u);
  send(plain, "setBundle:"_sel, id(NSBundle::bundleWithPath(kBundle)));
  // Now there is a bundle but no list of that name, with the same empty result.
  auto missing = std::dynamic_pointer_cast<NSArray>(
      send<id>(plain, "loadSpecifiersFromPlistName:target:"_sel, id(NSStr("NoSuchList")), id{}));
  EXPECT_EQ(missing->count(), 0u);
  auto loaded = std::dynamic_pointer_cast<NSArray>(
      send<id>(plain, "loadSpecifiersFromPlistName:target:"_sel, id(NSStr("Fixture")), id{}));
  // The file has 12 entries, of which one is a string. The two groups count as specifiers too.
  EXPECT_EQ(loaded->count(), 11u);  // the entry that is not a dictionary is skipped
}

TEST(ObjectIvarDeathTest, AnIvarThatHoldsNoObjectIsRefused) {
  // A class whose one variable is a float, so its bytes must not be read as an object pointer.
  Class cls = ClassBuilder<Object>("ObjectIvarTestGauge", Object::staticClass()).ivar<float>("_fraction").done();
  auto gauge = class_createInstance(cls);
  Ivar fraction = class_getInstanceVariable(cls, "_fraction");
  // The death checks run in a child process, so the test goes on to the next one with its objects
  // intact.
  EXPECT_DEATH(object_getIvar(gauge.get(), fraction), "is not an object ivar");
  EXPECT_DEATH(ObjectIvar::adopt(cls, "_fraction"), "of type id");
  // An object ivar read through an object of another class.
  Ivar specifiers = class_getInstanceVariable(PSListController::staticClass(), "_specifiers");
  // The value is null, yet the call is refused: the object's class counts, since a gauge has no
  // room for this variable.
  EXPECT_DEATH(object_setIvar(gauge.get(), specifiers, nullptr), "does not belong");
}

}  // namespace
