// Start-up: the observer, the one load of the settings, and the hook table installed class by
// class in the processes the library is loaded into.
#include "HookTable.h"
#include "Tweak.h"
#include "TweakSettings.h"

#include "FakeHosts.h"
#include "TweakFixture.h"
#include "foundation/DarwinNotify.h"
#include "foundation/RunLoop.h"

#include <cstring>
#include <set>
#include <string>

namespace {

// One row of the expected table. `replaced` is true where the entry takes over a host method and
// has a slot for the previous implementation, and false where it adds a method.
struct ExpectedEntry {
  const char* className;
  const char* selector;
  bool replaced;
};

// The whole table in installation order. The double tap's entry (SBIconView
// touchesEnded:withEvent:, replaced) belongs between the icon view's currentApplication and the
// alarm list's entries.
const ExpectedEntry kExpectedTable[] = {
    {"SBIconProgressView", "currentIconView", false},
    {"SBIconProgressView", "currentDownload", false},
    {"SBIconProgressView", "initWithFrame:", true},
    {"SBIconProgressView", "_updateFractionTransitionAnimated:", true},
    {"SBIconProgressView", "_drawPauseUIWithCenter:", true},
    {"SBIconProgressView", "_drawIncomingCircleWithCenter:", true},
    {"SBIconProgressView", "_drawOutgoingCircleWithCenter:", true},
    {"SBIconProgressView", "_drawPieWithCenter:", true},
    {"SBFolderIconView", "currentDownload", false},
    {"SBFolderIconView", "currentApplication", false},
    {"SBApplicationPlaceholder", "_progressChanged", true},
    {"SBIconView", "initWithDefaultSize", true},
    {"SBIconView", "currentDownload", false},
    {"SBIconView", "currentApplication", false},
    {"SBIconView", "touchesEnded:withEvent:", true},
    {"AlarmViewController", "tableView:cellForRowAtIndexPath:", true},
    {"AlarmViewController", "tableView:willDisplayCell:forRowAtIndexPath:", true},
};

// The classes of the table that the fake home screen brings. AlarmViewController comes with the
// clock app, so tests that expect it add it themselves.
const std::set<std::string> kHomeScreenClasses = {"SBIconProgressView", "SBFolderIconView", "SBApplicationPlaceholder",
                                                  "SBIconView"};

// Installed: the class's own method for the selector is the entry's, and a replacement has kept
// the host's previous implementation.
bool isInstalled(const HookEntry& entry) {
  Class cls = objc_getClass(entry.className);
  if (cls == nullptr) return false;
  Method method = class_getInstanceMethod(cls, sel_registerName(entry.selector));
  // The method lookup also finds inherited methods, so the owner has to be compared as well.
  // Otherwise a method of a superclass could pass for one placed on this class.
  if (method == nullptr || method->owner != cls || method->imp.load() != entry.implementation) return false;
  // The slot is read only for replacements; an added method has no host implementation to keep.
  return !entry.replaces() || *entry.previous != nullptr;
}

std::string describe(const HookEntry& entry) { return std::string(entry.className) + " " + entry.selector; }

class StartupTest : public TweakFixture {
 protected:
  void postSettingsChanged() {
    CFNotificationCenterPostNotification(CFNotificationCenterGetDarwinNotifyCenter(), kSettingsChangedNotification,
                                         nullptr, nullptr, true);
    // Running the loop until it is idle lets the observer finish its reload before the caller
    // looks at the settings.
    runUntilIdle();
  }
  // Checks the table in both directions: entries of the named classes must be installed and all
  // others must not be. An empty set therefore means that nothing was installed.
  void expectInstalledExactly(const std::set<std::string>& classes) {
    for (const HookEntry& entry : hookTable()) {
      const bool want = classes.count(entry.className) != 0;
      EXPECT_EQ(isInstalled(entry), want) << describe(entry);
      // An entry that was not installed must also have left its slot null. The slots outlast a
      // single test, so these checks rely on no earlier test in the same process having filled
      // them.
      if (!want && entry.replaces()) {
        EXPECT_EQ(*entry.previous, nullptr) << describe(entry);
      }
    }
  }
};

TEST_F(StartupTest, TheTableHoldsEveryEntryInItsOrder) {
  const auto table = hookTable();
  // A fatal check, because the loop below indexes the expected table with the real table's
  // positions and would run past its end if the real one were longer.
  ASSERT_EQ(table.size(), std::size(kExpectedTable));
  for (std::size_t i = 0; i < table.size(); ++i) {
    // Failure messages count from one, so index 0 is reported as entry 1.
    EXPECT_STREQ(table[i].className, kExpectedTable[i].className) << "entry " << i + 1;
    EXPECT_STREQ(table[i].selector, kExpectedTable[i].selector) << "entry " << i + 1;
    EXPECT_EQ(table[i].replaces(), kExpectedTable[i].replaced) << "entry " << i + 1;
  }
}

// The four process shapes, each in a process of its own.
struct Shape {
  const char* name;
  bool homeScreen;
  bool clockApp;
  std::optional<bool> storedEnabled;  // none: no preference file
};

// GoogleTest finds this function by its name and argument types, and prints the shape's name in
// place of its raw bytes.
void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

class ProcessShapeTest : public StartupTest, public testing::WithParamInterface<Shape> {};

TEST_P(ProcessShapeTest, InstallsTheEntriesOfTheClassesPresentWhenEnabled) {
  const Shape& shape = GetParam();
  if (shape.homeScreen) fakes::registerHomeScreen();
  if (shape.clockApp) fakes::registerClockApp();
  // The file has to exist before InitializeTweak, which loads the settings and decides on
  // installation from them. With no stored value nothing is written, and the defaults apply.
  if (shape.storedEnabled) writePrefs({{"isEnabled", NSNumber::withBool(*shape.storedEnabled)}}, PlistFormat::XML);

  InitializeTweak();

  std::set<std::string> classes;
  // No file counts as enabled. NoFileBothKinds therefore expects all five classes, while
  // DisabledHomeScreen expects none although its classes are registered.
  if (shape.storedEnabled.value_or(true)) {
    if (shape.homeScreen) classes.insert(kHomeScreenClasses.begin(), kHomeScreenClasses.end());
    if (shape.clockApp) classes.insert("AlarmViewController");
  }
  expectInstalledExactly(classes);
  for (const HookEntry& entry : hookTable()) {
    // Covers the added methods. isInstalled comes before the lookup in the body, so the class and
    // the method are known to exist when `types` is read. "@@:" encodes an object result, the
    // receiver and the selector, with no further arguments.
    if (std::strcmp(entry.className, "AlarmViewController") != 0 && !entry.replaces() && isInstalled(entry)) {
      EXPECT_EQ(class_getInstanceMethod(objc_getClass(entry.className), sel_registerName(entry.selector))->types, "@@:")
          << describe(entry);
    }
  }

  // Whatever was installed, the observer follows the settings from now on.
  EXPECT_EQ(settings().progressBarStyle.load(), 0);
  // The master switch is written with the value it already had, so the bar style is what changes.
  // The disabled shapes must pick up the 2 as well: the observer is registered even when no hook
  // goes in.
  writePrefs({{"isEnabled", NSNumber::withBool(shape.storedEnabled.value_or(true))},
              {"progressBarStyle", NSNumber::withInteger(2)}},
             PlistFormat::Binary);
  postSettingsChanged();
  EXPECT_EQ(settings().progressBarStyle.load(), 2);
}

// The last argument turns the shape's name into the test's suffix, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, ProcessShapeTest,
                         testing::Values(Shape{"HomeScreen", true, false, true}, Shape{"ClockApp", false, true, true},
                                         Shape{"Neither", false, false, true},
                                         Shape{"DisabledHomeScreen", true, false, false},
                                         Shape{"DisabledClockApp", false, true, false},
                                         Shape{"NoFileBothKinds", true, true, std::nullopt}),
                         [](const testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

TEST_F(StartupTest, TurningTheMasterSwitchOnLaterInstallsNothing) {
  fakes::registerHomeScreen();
  fakes::registerClockApp();
  writePrefs({{"isEnabled", NSNumber::withBool(false)}}, PlistFormat::XML);
  InitializeTweak();
  writePrefs({{"isEnabled", NSNumber::withBool(true)}}, PlistFormat::XML);
  postSettingsChanged();
  // The reload did reach the field, so the empty table below is not due to a missed notification.
  EXPECT_TRUE(settings().isEnabled.load());
  // Installation is decided once, inside InitializeTweak; the observer updates values and leaves
  // the classes alone.
  expectInstalledExactly({});
}

TEST_F(StartupTest, TurningTheMasterSwitchOffLaterRemovesNothing) {
  fakes::registerHomeScreen();
  fakes::registerClockApp();
  // No file has been written, so the default applies and both kinds of class receive their hooks.
  InitializeTweak();
  writePrefs({{"isEnabled", NSNumber::withBool(false)}}, PlistFormat::XML);
  postSettingsChanged();
  EXPECT_FALSE(settings().isEnabled.load());
  std::set<std::string> all(kHomeScreenClasses);
  all.insert("AlarmViewController");
  // The hooks stay in place with their previous implementations kept, even though the setting now
  // reads false.
  expectInstalledExactly(all);
}

// A host that already has a method the tweak adds keeps its own; a selector the host lacks
// leaves its slot empty, and the other entries of the class go in as usual.
id hostsOwnCurrentDownload(Object*, SEL) { return nullptr; }
// Its address is what the replacement must find and keep as the previous implementation; the body
// is not run here.
void hostsOwnPause(Object*, SEL, CGPoint) {}

TEST_F(StartupTest, OwnMethodsStayAndMissingSelectorsLeaveTheirSlotsEmpty) {
  // A host class with just two methods of its own. Between them and what UIView passes down, the
  // loop below meets every outcome: kept, replaced, added, inherited and missing.
  ClassBuilder<UIView>("SBIconProgressView", UIView::staticClass())
      .imp("currentDownload", &hostsOwnCurrentDownload)
      .imp("_drawPauseUIWithCenter:", &hostsOwnPause)
      .done();
  InitializeTweak();
  Class cls = objc_getClass("SBIconProgressView");
  for (const HookEntry& entry : hookTable()) {
    if (std::strcmp(entry.className, "SBIconProgressView") != 0) continue;
    const std::string selector = entry.selector;
    Method method = class_getInstanceMethod(cls, sel_registerName(entry.selector));
    if (selector == "currentDownload") {
      // The table would add this method, but the class already has one, so the host's
      // implementation must still be in place.
      EXPECT_EQ(method->imp.load(), reinterpret_cast<IMP>(&hostsOwnCurrentDownload));
    } else if (selector == "_drawPauseUIWithCenter:" || selector == "currentIconView") {
      // The first is an ordinary replacement of the host's method. The second is an addition that
      // goes in because the host has none.
      EXPECT_TRUE(isInstalled(entry)) << selector;
    } else if (selector == "initWithFrame:") {
      // Inherited from UIView: replaced on this class alone, with UIView's as the previous one.
      EXPECT_TRUE(isInstalled(entry));
      // UIView must still own its initialiser, otherwise the hook would run for other views too.
      EXPECT_EQ(class_getInstanceMethod(UIView::staticClass(), "initWithFrame:"_sel)->owner, UIView::staticClass());
    } else {
      // The four selectors left over are replacements with nothing to replace. The last check
      // makes sure that the tweak did not add them as new methods, which would have no host
      // implementation to call.
      EXPECT_FALSE(isInstalled(entry)) << selector;
      EXPECT_EQ(*entry.previous, nullptr) << selector;
      EXPECT_FALSE(class_respondsToSelector(cls, sel_registerName(entry.selector))) << selector;
    }
  }
}

}  // namespace
