// The two host apps as the simulated device drives them: commands in, dump lines out.
#include "components/RingProgressView.h"
#include "components/StripedProgressBar.h"
#include "components/ThemedAlertView.h"
#include "foundation/Calendar.h"
#include "foundation/RunLoop.h"
#include "host/DumpFormat.h"
#include "mobiletimer/MobileTimerApp.h"
#include "springboard/SpringBoardApp.h"
#include "uikit/UIApplication.h"
#include "uikit/UILabel.h"
#include "uikit/UIProgressView.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::string>;

// Holds no app, since each test makes its own. The clock, main thread and time zone are set here
// first because the apps use them from their start.
class HostAppTest : public ::testing::Test {
 protected:
  HostAppTest() : clock_(useVirtualClock(500000000)) {
    setMainThreadToCurrent();
    EXPECT_TRUE(NSTimeZone::setDefaultTimeZone("UTC"));
  }
  template <class App>
  static void run(App& app, const Words& words) {
    // The assertion returns from this helper only, so after a refused command the test is marked
    // failed but goes on with its next line.
    auto reply = app.handleCommand(words);
    ASSERT_TRUE(reply.ok) << reply.error;
  }
  template <class App>
  static std::string failure(App& app, const Words& words) {
    // Records a test failure if the command succeeds, and returns the error text for the caller to
    // compare.
    auto reply = app.handleCommand(words);
    EXPECT_FALSE(reply.ok);
    return reply.error;
  }
  std::shared_ptr<VirtualClock> clock_;
};

// Looks the apps up by the names a device would use, and checks for null before the pointers are
// used.
TEST_F(HostAppTest, BothAppsRegisterUnderTheirNames) {
  auto board = zk::device::makeHostApp("springboard");
  auto timer = zk::device::makeHostApp("mobiletimer");
  ASSERT_NE(board, nullptr);
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(board->bundleIdentifier(), "com.apple.springboard");
  EXPECT_TRUE(board->isHomeScreen());
  EXPECT_EQ(timer->bundleIdentifier(), "com.apple.mobiletimer");
  EXPECT_FALSE(timer->isHomeScreen());
}

// Follows two downloads through their whole life. Maps ends installed, while Chess, alone in its
// folder, is cancelled.
TEST_F(HostAppTest, HomeScreenDumpFollowsItsIconsAndDownloads) {
  SpringBoardApp app;
  app.start();
  run(app, {"app", "install", "com.apple.mobilesafari", "Safari"});
  run(app, {"download", "start", "com.example.maps", "Maps \"Pro\"", "1000", "developer=Pellworth Labs", "item=914563248",
            "artwork=https://art.example/m.png"});
  run(app, {"download", "start", "com.example.chess", "Chess", "400", "folder=Games"});
  run(app, {"download", "progress", "com.example.maps", "250"});
  run(app, {"download", "state", "com.example.chess", "paused"});
  run(app, {"tap", "com.example.maps", "2"});

  // Elements come in the order they were added, with a folder's line directly before those of its
  // icons, and taps come last. Progress is bytes over total, so 250 of 1000 gives 0.25. The folder
  // shows the pause mark of its only download. Quotes inside a name are escaped, so a line can
  // still be split into its fields.
  EXPECT_EQ(app.dump(),
            (Words{"icon com.apple.mobilesafari name=\"Safari\" downloading=no",
                   "icon com.example.maps name=\"Maps \\\"Pro\\\"\" downloading=yes label=\"\" label-shown=no "
                   "label-color=none indicator=none indicator-color=none progress=0.25 host-drawing=pie,incoming",
                   "folder name=\"Games\" icons=1 downloading=yes label=\"\" label-shown=no label-color=none "
                   "indicator=none indicator-color=none progress=0.00 host-drawing=pie,incoming,pause",
                   "icon com.example.chess name=\"Chess\" downloading=yes label=\"\" label-shown=no label-color=none "
                   "indicator=none indicator-color=none progress=0.00 host-drawing=pie,incoming,pause folder=\"Games\"",
                   "tap com.example.maps count=2"}));
  auto dictionary = std::dynamic_pointer_cast<NSDictionary>(
      send<id>(send<id>(app.model()->download("com.example.maps"), "metadata"_sel), "dictionary"_sel));
  // The item= option arrives as text and must end up as a number under "itemId". The developer=
  // option is found under "playlistArtistName".
  EXPECT_EQ(dictionary->objectForKeyAs<NSNumber>("itemId")->longLongValue(), 914563248);
  EXPECT_EQ(stringOf(dictionary->objectForKey("playlistArtistName")), "Pellworth Labs");

  // The download is moved to installing before it is finished, the same order the background
  // reader test uses.
  run(app, {"download", "state", "com.example.maps", "installing"});
  run(app, {"download", "finish", "com.example.maps"});
  run(app, {"download", "cancel", "com.example.chess"});
  // Cancelling Chess takes away its icon and also the folder it leaves empty. The tap is missing
  // because the first dump already reported it.
  EXPECT_EQ(app.dump(), (Words{"icon com.apple.mobilesafari name=\"Safari\" downloading=no",
                               "icon com.example.maps name=\"Maps \\\"Pro\\\"\" downloading=no"}));
  app.stop();
}

// Covers wrong usage, bad values and unknown targets. The one valid download at the top provides
// the identifier for the cases that need an app already present.
TEST_F(HostAppTest, HomeScreenCommandsSayWhatIsWrong) {
  SpringBoardApp app;
  app.start();
  run(app, {"download", "start", "com.example.maps", "Maps", "1000"});
  const std::pair<Words, std::string> cases[] = {
      {{"app", "remove", "x"}, "usage: app install ID \"NAME\" [folder=\"NAME\"]"},
      {{"app", "install", "com.example.maps", "Maps"}, "com.example.maps is already on the home screen"},
      {{"download", "start", "com.example.x", "X", "lots"}, "TOTAL takes a byte count, not lots"},
      {{"download", "start", "com.example.x", "X", "10", "colour=red"},
       "unexpected colour=red (options: developer=, item=, artwork=, folder=)"},
      {{"download", "start", "com.example.x", "X", "10", "item=abc"}, "item= takes a store item number"},
      {{"download", "progress", "com.example.maps", "-5"}, "BYTES takes a byte count, not -5"},
      {{"download", "state", "com.example.maps", "sleeping"}, "usage: download state ID downloading|installing|paused"},
      {{"download", "finish", "com.example.none"}, "no app com.example.none on the home screen"},
      {{"tap", "com.example.maps", "0"}, "COUNT takes a tap count from 1 to 100"},
      {{"alert", "button", "0"}, "no alert is shown"},
  };
  // Each case has at least two words, so words[1] can be used to name the failing one.
  for (const auto& [words, message] : cases) EXPECT_EQ(failure(app, words), message) << words[0] << " " << words[1];
  // Still only Maps: the refused starts of com.example.x must not leave an icon behind.
  EXPECT_EQ(app.model()->elements().size(), 1u);
}

// An overlay of the kind an injected library lays into each new progress view.
std::string g_indicatorKind;
id (*g_previousInit)(Object*, SEL, CGRect) = nullptr;
// Runs inside the creation of each progress view, so it can't be told what to add by argument and
// reads g_indicatorKind instead.
id addOverlay(Object* self, SEL sel, CGRect frame) {
  // The host's initializer comes first, because the subviews need a finished view to go into.
  id view = callSlot(g_previousInit, self, sel, frame);
  auto progressView = std::dynamic_pointer_cast<UIView>(view);
  std::shared_ptr<UIView> indicator;
  if (g_indicatorKind == "bar") {
    auto bar = UIProgressView::make(CGRectMake(10, 55, 40, 2));
    bar->setProgressTintColor(UIColor::redColor());
    // Each kind gets its own colour and a progress other than the download's 0.10, so the dump
    // shows whether it read the overlay or the host.
    bar->setProgress(0.5f);
    indicator = bar;
  } else if (g_indicatorKind == "ring") {
    auto ring = RingProgressView::make(CGRectMake(4, 4, 54, 54));
    ring->setPrimaryColor(UIColor::greenColor());
    ring->setProgress(0.75f);
    indicator = ring;
  } else if (g_indicatorKind == "stripe") {
    auto stripe = StripedProgressBar::make(CGRectMake(10, 55, 40, 2));
    stripe->setPrimaryColor(UIColor::blueColor());
    stripe->setProgress(1.0f);
    indicator = stripe;
  }
  // With the kind "none" there is no indicator and only the label is added.
  if (indicator) progressView->addSubview(indicator);
  auto label = UILabel::make(CGRectMake(0, 0, 62, 62));
  label->setText(std::string("45%"));
  label->setTextColor(UIColor::whiteColor());
  progressView->addSubview(label);
  return view;
}

TEST_F(HostAppTest, OverlayFieldsAreReadFromTheProgressViewByClass) {
  MSHookMessageEx(objc_getClass("SBIconProgressView"), "initWithFrame:"_sel, &addOverlay, &g_previousInit);
  SpringBoardApp app;
  app.start();
  // In the last case no indicator is present, so progress falls back to the host's own 100 of 1000
  // bytes, 0.10.
  const std::pair<const char*, const char*> cases[] = {
      {"bar", "indicator=bar indicator-color=1.000,0.000,0.000,1.000 progress=0.50"},
      {"ring", "indicator=ring indicator-color=0.000,1.000,0.000,1.000 progress=0.75"},
      {"stripe", "indicator=stripe indicator-color=0.000,0.000,1.000,1.000 progress=1.00"},
      {"none", "indicator=none indicator-color=none progress=0.10"},
  };
  for (const auto& [kind, expected] : cases) {
    // Must be set before the start command, as that is when the progress view is made and the
    // overlay laid in.
    g_indicatorKind = kind;
    const std::string bundle = std::string("com.example.") + kind;
    run(app, {"download", "start", bundle, kind, "1000"});
    run(app, {"download", "progress", bundle, "100"});
    const std::string line = "icon " + bundle + " name=\"" + kind + "\" downloading=yes label=\"45%\" label-shown=yes " +
                             "label-color=1.000,1.000,1.000,1.000 " + expected + " host-drawing=pie,incoming";
    // The newest icon is dumped last, so back() is the line of the download just started even
    // though earlier ones remain.
    EXPECT_EQ(app.dump().back(), line) << kind;
  }
  app.stop();
}

// Shows the alert directly, without a command, then reads and closes it through the app as the
// device would.
TEST_F(HostAppTest, ShownAlertIsDumpedAndItsButtonsTapped) {
  SpringBoardApp app;
  app.start();
  // The dismiss title takes index 0 and the others follow in order, so "App page" is 1 and
  // "Cancel" is 2.
  auto alert = ThemedAlertView::make(std::string("Maps Pro"), "Status: Downloading...", std::string("Dismiss"),
                                     {"App page", "Cancel"});
  auto content = UIView::make(CGRectMake(0, 0, 200, 10));
  auto bar = UIProgressView::make(CGRectMake(0, 15, 200, 10));
  bar->setProgress(0.25f);
  // The bar sits one level down, inside the content view, and the dump must still find it for
  // bar=0.25.
  content->addSubview(bar);
  alert->setContentView(content);
  // Empty until the completion runs, which keeps "not called" apart from index 0.
  std::optional<NSInteger> closedWith;
  alert->showWithCompletion([&](id, NSInteger index) { closedWith = index; });

  const auto lines = app.dump();
  ASSERT_FALSE(lines.empty());
  // Taken from the theme the alert really applied, so the test holds whichever colours that theme
  // has.
  const std::string panel = zk::device::dumpColor(alert->appliedTheme().backgroundColor());
  const std::string title = zk::device::dumpColor(alert->appliedTheme().titleColor());
  EXPECT_EQ(lines.back(), "alert title=\"Maps Pro\" message=\"Status: Downloading...\" bar=0.25 "
                          "buttons=\"Dismiss|App page|Cancel\" panel=" + panel + " title-color=" + title);

  // Only 0 to 2 exist. The refused tap must leave the alert open, or the next command would fail.
  EXPECT_EQ(failure(app, {"alert", "button", "7"}), "the alert has no button 7 to tap");
  run(app, {"alert", "button", "2"});
  // Gives the main loop a second to run whatever closing the alert has scheduled, before the
  // result is checked.
  NSRunLoop::mainRunLoop().runFor(1);
  EXPECT_EQ(closedWith, 2);
  // No icons were added, so once the alert is gone nothing is left to dump.
  EXPECT_TRUE(app.dump().empty());
}

TEST_F(HostAppTest, OpenedURLsAreDumpedOnce) {
  SpringBoardApp app;
  app.start();
  UIApplication::sharedApplication()->openURL(NSURL::URLWithString("https://apps.apple.com/us/app/id914563248"));
  // The first dump reports the URL and uses it up, which the second, empty one confirms.
  EXPECT_EQ(app.dump(), Words{"opened-url https://apps.apple.com/us/app/id914563248"});
  EXPECT_TRUE(app.dump().empty());
}

// ---------------------------------------------------------------------------------------------
// The Clock app

TEST_F(HostAppTest, ClockDumpShowsEachRowInTheChosenForm) {
  MobileTimerApp app;
  app.start();
  run(app, {"alarm", "add", "07:30"});
  run(app, {"alarm", "add", "22:15", "off", "repeat=weekdays"});
  run(app, {"alarm", "add", "0:05", "repeat=sat,sun"});
  // The detail names a known set of days instead of listing them: sat,sun reads "weekends". An
  // alarm that is off keeps its row and differs only in on=no.
  EXPECT_EQ(app.dump(), (Words{"alarm-row 0 time=\"7:30\" detail=\"Alarm\" on=yes",
                               "alarm-row 1 time=\"22:15\" detail=\"Alarm, weekdays\" on=no",
                               "alarm-row 2 time=\"0:05\" detail=\"Alarm, weekends\" on=yes"}));
  // The meridiem is a field of its own, so time stays bare digits in both forms. Only the hour
  // changes: 22:15 becomes 10:15 and 0:05 becomes 12:05.
  run(app, {"clock", "format", "12h"});
  EXPECT_EQ(app.dump(), (Words{"alarm-row 0 time=\"7:30\" detail=\"Alarm\" meridiem=\"AM\" on=yes",
                               "alarm-row 1 time=\"10:15\" detail=\"Alarm, weekdays\" meridiem=\"PM\" on=no",
                               "alarm-row 2 time=\"12:05\" detail=\"Alarm, weekends\" meridiem=\"AM\" on=yes"}));
  app.stop();
}

TEST_F(HostAppTest, ClockCommandsSayWhatIsWrong) {
  MobileTimerApp app;
  app.start();
  // Minutes need two digits, so 7:3 is refused, while an hour of one digit is fine, as 0:05 above
  // shows. Hours end at 23, which rules out 24:00.
  const std::pair<Words, std::string> cases[] = {
      {{"alarm", "add", "24:00"}, "the alarm time takes HH:MM, not 24:00"},
      {{"alarm", "add", "7:3"}, "the alarm time takes HH:MM, not 7:3"},
      {{"alarm", "add", "7:30", "loud"}, "usage: alarm add HH:MM [off] [repeat=DAYS]"},
      {{"alarm", "add", "7:30", "repeat=someday"}, "repeat= takes daily, weekdays, weekends or days such as mon,wed,fri"},
      {{"clock", "format", "36h"}, "usage: clock format 12h|24h"},
  };
  // Each case has three words, so words[2] exists and tells the cases apart.
  for (const auto& [words, message] : cases) EXPECT_EQ(failure(app, words), message) << words[2];
  // A refused alarm command must not leave a row behind.
  EXPECT_TRUE(app.dump().empty());
}

TEST(ClockDays, RepeatDaysParse) {
  // Each name adds its bit to the mask, so the three days come back as one value.
  EXPECT_EQ(MobileTimerApp::parseDays("mon,wed,fri"), NSUInteger{Alarm::Monday | Alarm::Wednesday | Alarm::Friday});
  EXPECT_EQ(MobileTimerApp::parseDays("daily"), NSUInteger{Alarm::EveryDay});
  // An empty entry between two commas makes the whole list invalid. It isn't skipped to yield
  // Monday and Friday.
  EXPECT_EQ(MobileTimerApp::parseDays("mon,,fri"), std::nullopt);
  EXPECT_EQ(MobileTimerApp::parseDays(""), std::nullopt);
}

}  // namespace
