/*
 * Drives the download information alert from the double tap to its close, on the fake home screen
 * and store of AlertTest. A tap runs the touch hook, which reads the artwork and opens the alert;
 * advancing the virtual clock then runs a tick each second that rewrites the message and the bar,
 * until a button or the 100 percent rule closes it. Most tests therefore set settings and fakes
 * first, then tap, then run time, then look. Settings, the URL reader and the recorded requests
 * belong to the process, and the fixture resets them around each test. The item number tests at
 * the end need none of this.
 */
#include "DownloadInfoAlertFakes.h"

#include "uikit/UIImageView.h"
#include "uikit/UIProgressView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace alertfakes;

namespace {

// A tap moves no virtual time, so the alert opens at kStart and its first tick comes one second
// later. Start dates written against this moment give round elapsed times: kFirstTick - 10 is
// exactly 10 seconds at that tick.
constexpr NSTimeInterval kFirstTick = AlertTest::kStart + 1;

// Finds the bar by type, so the tests do not depend on the order of the subviews. The alert must
// not be null.
std::shared_ptr<UIProgressView> barOf(const std::shared_ptr<ThemedAlertView>& alert) {
  return alert->contentView()->firstSubviewOfType<UIProgressView>();
}
// Null when the alert was built without an artwork view. A view without an image is still
// returned, and the tests tell the two apart.
std::shared_ptr<UIImageView> artworkOf(const std::shared_ptr<ThemedAlertView>& alert) {
  return alert->contentView()->firstSubviewOfType<UIImageView>();
}

// Compares with float tolerance and does not stop at the first difference, so one run reports each
// side that is off.
void expectRect(CGRect actual, CGRect expected, const char* what) {
  EXPECT_FLOAT_EQ(actual.origin.x, expected.origin.x) << what;
  EXPECT_FLOAT_EQ(actual.origin.y, expected.origin.y) << what;
  EXPECT_FLOAT_EQ(actual.size.width, expected.size.width) << what;
  EXPECT_FLOAT_EQ(actual.size.height, expected.size.height) << what;
}

// --- Which taps open the alert -----------------------------------------------------------------------

struct TapCase {
  const char* name;
  // GoogleTest finds this by argument lookup and prints the case's name in failures instead of its
  // raw bytes.
  friend void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }
  bool downloadingIcon;
  NSUInteger tapCount;
  bool doubleTapSetting;
  bool enabledSetting;
  bool opens;
};

// Takes the clock, the hook and the cleanup from AlertTest and adds only the parameter.
class TapGates : public AlertTest, public ::testing::WithParamInterface<TapCase> {};

// The home screen must get the tap whatever the gates decide, and must get it first. The host's
// own handler therefore records how many alerts exist while it runs.
TEST_P(TapGates, OpensOnlyForADoubleTapOnADownloadingIconWithBothSettingsOn) {
  const TapCase& c = GetParam();
  settings().isIconDoubleTap = c.doubleTapSetting;
  settings().isEnabled = c.enabledSetting;
  settings().isIconOnAlert = false;  // built at once, inside the tap
  const auto download = makeDownload({.fraction = 0.5, .done = 50, .total = 100});
  const auto view = c.downloadingIcon ? downloadingView(download) : makeIconView(makeApplicationIcon(), download);
  // A value no run can produce, so a host handler that was never called fails the check below
  // instead of passing as zero alerts.
  std::size_t alertsWhenTheHostRan = 99;
  view->onHostTouch = [&] { alertsWhenTheHostRan = ThemedAlertView::visibleAlerts().size(); };

  tap(view, c.tapCount);

  EXPECT_EQ(view->handledTaps, std::vector<NSUInteger>{c.tapCount});
  EXPECT_EQ(alertsWhenTheHostRan, 0u) << "the home screen handles the tap before the alert opens";
  EXPECT_EQ(ThemedAlertView::visibleAlerts().size(), c.opens ? 1u : 0u);
}

// The first row meets all the conditions. Each later row breaks one of them, except the last,
// which has both settings off.
INSTANTIATE_TEST_SUITE_P(
    Taps, TapGates,
    ::testing::Values(TapCase{"DoubleTap", true, 2, true, true, true},
                      TapCase{"SingleTap", true, 1, true, true, false},
                      TapCase{"TripleTap", true, 3, true, true, false},
                      TapCase{"InstalledApp", false, 2, true, true, false},
                      TapCase{"DoubleTapSettingOff", true, 2, false, true, false},
                      TapCase{"MasterSwitchOff", true, 2, true, false, false},
                      TapCase{"BothOff", true, 2, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A triple tap reaches the view as three endings with counts 1, 2 and 3. Only the ending with
// count 2 opens an alert, and the third neither opens another nor closes the first.
TEST_F(AlertTest, ATripleTapOpensExactlyOneAlert) {
  const auto view = downloadingView(makeDownload({.total = 100}));
  for (NSUInteger count = 1; count <= 3; ++count) tap(view, count);
  EXPECT_EQ(view->handledTaps, (std::vector<NSUInteger>{1, 2, 3}));
  EXPECT_EQ(ThemedAlertView::visibleAlerts().size(), 1u);
}

// The same view is tapped twice with nothing but the setting changed in between, so a value
// remembered from the first tap would fail here.
TEST_F(AlertTest, TheSettingsAreReadAtEachTap) {
  const auto view = downloadingView(makeDownload({.total = 100}));
  settings().isIconDoubleTap = false;
  tap(view, 2);
  EXPECT_EQ(shownAlert(), nullptr);
  settings().isIconDoubleTap = true;
  tap(view, 2);
  EXPECT_NE(shownAlert(), nullptr);
}

// --- What the alert is built of --------------------------------------------------------------------

TEST_F(AlertTest, OpensWithTheAppsNameLoadingAndThreeButtons) {
  tap(downloadingView(makeDownload({.total = 100})), 2);
  const auto alert = shownAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), std::optional<std::string>("Maps Pro"));
  EXPECT_EQ(alert->message(), "Loading...");
  // Stops the test on a wrong count, since the title lookups that follow need these indexes to
  // exist.
  ASSERT_EQ(alert->numberOfButtons(), 3);
  EXPECT_EQ(alert->buttonTitleAtIndex(0), std::optional<std::string>("Dismiss"));
  EXPECT_EQ(alert->buttonTitleAtIndex(1), std::optional<std::string>("App page"));
  EXPECT_EQ(alert->buttonTitleAtIndex(2), std::optional<std::string>("Cancel"));
  // The alert view's cancel button is Dismiss at index 0, which only closes. The button titled
  // Cancel, at index 2, is the one that cancels the download.
  EXPECT_EQ(alert->cancelButtonIndex(), 0);
}

// The title is absent, not an empty string, and the missing name does not keep the alert from
// opening.
TEST_F(AlertTest, APlaceholderWithoutANameGivesNoTitle) {
  tap(downloadingView(makeDownload({.total = 100}), makePlaceholder(std::nullopt)), 2);
  ASSERT_NE(shownAlert(), nullptr);
  EXPECT_EQ(shownAlert()->title(), std::nullopt);
}

TEST_F(AlertTest, TheThemeChosenAtTheTapIsApplied) {
  settings().alertSelected = 1;
  tap(downloadingView(makeDownload({.total = 100})), 2);
  settings().alertSelected = 0;  // a later change leaves the open alert alone
  runFor(2);
  ASSERT_NE(shownAlert(), nullptr);
  // Looked at after two ticks, so a tick that applied the theme again from the changed setting
  // would show up here.
  EXPECT_TRUE(shownAlert()->appliedTheme().backgroundColor()->isEqual(*UIColor::colorWithWhite(0, 0.65f)));
}

struct LayoutCase {
  const char* name;
  friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
  bool iconOnAlert;
  NSInteger idiom;
  // When false the reader answers nothing, which leaves an artwork view in place but without an
  // image.
  bool artworkReadable;
  CGFloat contentHeight;
  std::optional<CGRect> artworkFrame;  // none: no artwork view at all
  CGRect barFrame;
};

class AlertLayout : public AlertTest, public ::testing::WithParamInterface<LayoutCase> {};

// Artwork is centred on (100, 60) whatever its size: 80 by 80 starts at (60, 20) on a phone and
// 100 by 100 at (50, 10) on a tablet. A missing image gives a view of zero size at the centre
// itself.
TEST_P(AlertLayout, ContentArtworkAndBarSitWhereTheyBelong) {
  const LayoutCase& c = GetParam();
  settings().isIconOnAlert = c.iconOnAlert;
  UIDevice::currentDevice()->setUserInterfaceIdiom(c.idiom);
  const auto png = fixtureBytes("artwork-100x100.png");
  // A fixture that cannot be opened yields an empty vector; stopping here tells that apart from an
  // image the alert failed to show.
  ASSERT_FALSE(png.empty());
  const bool readable = c.artworkReadable;
  setURLReader([png, readable](const std::string& url) -> std::optional<std::vector<std::uint8_t>> {
    // Any other address gets no data, so an image in the view also shows that the download's own
    // address was asked for.
    if (!readable || url != kArtworkURL) return std::nullopt;
    return png;
  });

  tap(downloadingView(makeDownload({.total = 100, .thumbnailURL = kArtworkURL})), 2);

  const auto alert = shownAlert();
  ASSERT_NE(alert, nullptr);
  const auto content = alert->contentView();
  ASSERT_NE(content, nullptr);
  EXPECT_FLOAT_EQ(content->bounds().size.width, 200);
  EXPECT_FLOAT_EQ(content->bounds().size.height, c.contentHeight);
  EXPECT_EQ(content->backgroundColor(), nullptr);

  const auto artwork = artworkOf(alert);
  if (!c.artworkFrame) {
    EXPECT_EQ(artwork, nullptr);
  } else {
    ASSERT_NE(artwork, nullptr);
    // Ties the image to the reader's answer in both directions: present when readable, absent when
    // not. The frame, corner and clipping checks below apply either way.
    EXPECT_EQ(artwork->image() != nullptr, c.artworkReadable);
    expectRect(artwork->frame(), *c.artworkFrame, "artwork");
    EXPECT_FLOAT_EQ(artwork->center().x, 100);
    EXPECT_FLOAT_EQ(artwork->center().y, 60);
    EXPECT_FLOAT_EQ(artwork->layer()->cornerRadius(), 12);
    EXPECT_TRUE(artwork->clipsToBounds());
  }
  const auto bar = barOf(alert);
  ASSERT_NE(bar, nullptr);
  expectRect(bar->frame(), c.barFrame, "bar");
  EXPECT_EQ(bar->progressViewStyle(), UIProgressViewStyleDefault);
  EXPECT_FLOAT_EQ(bar->progress(), 0);
}

// With artwork on, the bar's top is the artwork's height plus 50: 80 gives 130, 100 gives 150, and
// a missing image gives 50. With it off the content is 10 high and the bar starts at 15 on both
// devices.
INSTANTIATE_TEST_SUITE_P(
    Layouts, AlertLayout,
    ::testing::Values(
        LayoutCase{"PhoneArtwork", true, UIUserInterfaceIdiomPhone, true, 150, CGRectMake(60, 20, 80, 80),
                   CGRectMake(0, 130, 200, 10)},
        LayoutCase{"TabletArtwork", true, UIUserInterfaceIdiomPad, true, 150, CGRectMake(50, 10, 100, 100),
                   CGRectMake(0, 150, 200, 10)},
        LayoutCase{"NoImage", true, UIUserInterfaceIdiomPhone, false, 150, CGRectMake(100, 60, 0, 0),
                   CGRectMake(0, 50, 200, 10)},
        LayoutCase{"ArtworkOffPhone", false, UIUserInterfaceIdiomPhone, true, 10, std::nullopt,
                   CGRectMake(0, 15, 200, 10)},
        LayoutCase{"ArtworkOffTablet", false, UIUserInterfaceIdiomPad, true, 10, std::nullopt,
                   CGRectMake(0, 15, 200, 10)}),
    [](const auto& info) { return std::string(info.param.name); });

struct ArtworkCase {
  const char* name;
  friend void PrintTo(const ArtworkCase& c, std::ostream* os) { *os << c.name; }
  bool hasDownload;
  // None leaves the download without a thumbnail address, which differs from an address that is
  // refused.
  std::optional<std::string> address;
  bool answersAnImage;
  // Whether the reader is asked at all. It is kept apart from the image result, because data can
  // be read and still not be an image.
  bool read;
  bool image;
};

class ArtworkAddress : public AlertTest, public ::testing::WithParamInterface<ArtworkCase> {};

// Counts the reads as well as looking at the picture, since an address that is refused and one
// that answers rubbish both end without an image.
TEST_P(ArtworkAddress, OnlyAWebAddressIsReadAndOnlyAnImageIsShown) {
  const ArtworkCase& c = GetParam();
  // The reader holds a reference to this local, so no read may start once the test body has
  // returned.
  std::vector<std::string> reads;
  const auto png = fixtureBytes("artwork-100x100.png");
  const bool image = c.answersAnImage;
  setURLReader([&reads, png, image](const std::string& url) -> std::optional<std::vector<std::uint8_t>> {
    reads.push_back(url);  // the alert opens only once the read has ended, so this is safe to check after
    return image ? png : std::vector<std::uint8_t>{'n', 'o', 'p', 'e'};
  });
  const auto download = c.hasDownload ? makeDownload({.total = 100, .thumbnailURL = c.address}) : nullptr;

  tap(downloadingView(download), 2);

  ASSERT_NE(shownAlert(), nullptr) << "the alert opens with or without artwork";
  EXPECT_EQ(reads.size(), c.read ? 1u : 0u);
  if (c.read && !reads.empty()) {
    // The address arrives as it was given: the upper-case HTTP scheme is accepted but not
    // rewritten.
    EXPECT_EQ(reads[0], *c.address);
  }
  const auto artwork = artworkOf(shownAlert());
  ASSERT_NE(artwork, nullptr);
  EXPECT_EQ(artwork->image() != nullptr, c.image);
}

// The refused addresses have a reader that would answer an image, so a missing picture there can
// only come from not reading. The malformed one has a web scheme and is still refused, for the
// spaces in it.
INSTANTIATE_TEST_SUITE_P(
    Addresses, ArtworkAddress,
    ::testing::Values(ArtworkCase{"Https", true, "https://art.example/a.png", true, true, true},
                      ArtworkCase{"HttpAnyCase", true, "HTTP://art.example/a.png", true, true, true},
                      ArtworkCase{"NotAnImage", true, "https://art.example/a.png", false, true, false},
                      ArtworkCase{"FileIsNotRead", true, "file:///dev/zero", true, false, false},
                      ArtworkCase{"OtherSchemeIsNotRead", true, "ftp://art.example/a.png", true, false, false},
                      ArtworkCase{"Malformed", true, "https://art example/a b.png", true, false, false},
                      ArtworkCase{"NoAddress", true, std::nullopt, true, false, false},
                      ArtworkCase{"NoDownload", false, std::nullopt, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Every second ----------------------------------------------------------------------------------

TEST_F(AlertTest, ShowsLoadingUntilTheFirstDisplayStep) {
  // Started 9 seconds before the tap, the download is 10 seconds old at the first tick.
  tap(downloadingView(makeDownload({.fraction = 0.25, .done = 25, .total = 100, .startedAt = kStart - 9})), 2);
  const auto alert = shownAlert();
  ASSERT_NE(alert, nullptr);
  runFor(0.9);
  EXPECT_EQ(alert->message(), "Loading...");
  EXPECT_FLOAT_EQ(barOf(alert)->progress(), 0);
  // Completes the second exactly; a tick due at the very end of the span still runs.
  runFor(0.1);
  // rfind with position 0 can match only at the start, so this checks how the message begins and
  // leaves the figures to the table below.
  EXPECT_EQ(alert->message().rfind("Status: Downloading...\n", 0), 0u) << alert->message();
  EXPECT_FLOAT_EQ(barOf(alert)->progress(), 0.25f);
}

struct MessageCase {
  const char* name;
  friend void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }
  // Start dates here count from kFirstTick, because the figures are taken at the tick and not at
  // the tap.
  DownloadSpec download;
  // Set on the placeholder, not on the download. Installing wins when downloading is set too, and
  // with none of the three the status reads Waiting.
  bool downloading, installing, paused;
  const char* message;
};

class AlertMessage : public AlertTest, public ::testing::WithParamInterface<MessageCase> {};

// Runs to the first tick only, so the text compared is that of a single step, with the elapsed
// time each case was written for.
TEST_P(AlertMessage, ListsTheFiguresOfTheTick) {
  const MessageCase& c = GetParam();
  auto placeholder = makePlaceholder();
  placeholder->downloading = c.downloading;
  placeholder->installing = c.installing;
  placeholder->paused = c.paused;
  const auto download = makeDownload(c.download);
  tap(downloadingView(download, placeholder), 2);
  runFor(1);
  ASSERT_NE(shownAlert(), nullptr);
  EXPECT_EQ(shownAlert()->message(), c.message);
  // The bar takes the fraction itself, not the truncated percent: a third shows as 33% in the text
  // but as 0.3333 on the bar.
  EXPECT_FLOAT_EQ(barOf(shownAlert())->progress(), static_cast<float>(c.download.fraction));
}

// Hours are padded to two digits but not cut: 400000 bytes left at 1 per second read 111:06:40. No
// bytes yet gives the largest int32, 596523:14:07. An infinite or negative speed is written as
// 0.00, though a future start still shows in the time as 00:00:-10. A missing developer reads
// Unknown, while an empty one stays empty.
INSTANTIATE_TEST_SUITE_P(
    Messages, AlertMessage,
    ::testing::Values(
        MessageCase{"Figures",
                    {.fraction = 1 / 3.0, .done = 300, .total = 900, .startedAt = kFirstTick - 10,
                     .developer = "Pellworth Labs"},
                    true, false, false,
                    "Status: Downloading...\nSize: 300.00 Bytes/900.00 Bytes\nTime: 00:00:20\n"
                    "Speed: 30.00 Bytes/s\nPercent: 33%\nDeveloper: Pellworth Labs"},
        MessageCase{"HoursAbove99",
                    {.fraction = 0.00025, .done = 100, .total = 400100, .startedAt = kFirstTick - 100,
                     .developer = "Pellworth Labs"},
                    true, false, false,
                    "Status: Downloading...\nSize: 100.00 Bytes/390.72 KB\nTime: 111:06:40\n"
                    "Speed: 1.00 Bytes/s\nPercent: 0%\nDeveloper: Pellworth Labs"},
        MessageCase{"NoBytesYet",
                    {.done = 0, .total = 2097152, .startedAt = kFirstTick - 5, .developer = "Pellworth Labs"},
                    true, false, false,
                    "Status: Downloading...\nSize: 0.00 Bytes/2.00 MB\nTime: 596523:14:07\n"
                    "Speed: 0.00 Bytes/s\nPercent: 0%\nDeveloper: Pellworth Labs"},
        MessageCase{"NoTimeElapsedShowsNoSpeed",
                    {.fraction = 0.5, .done = 1536, .total = 3072, .startedAt = kFirstTick, .developer = "P"},
                    true, false, false,
                    "Status: Downloading...\nSize: 1.50 KB/3.00 KB\nTime: 00:00:00\n"
                    "Speed: 0.00 Bytes/s\nPercent: 50%\nDeveloper: P"},
        MessageCase{"StartInTheFutureShowsNoSpeed",
                    {.fraction = 0.5, .done = 100, .total = 200, .startedAt = kFirstTick + 10, .developer = "P"},
                    true, false, false,
                    "Status: Downloading...\nSize: 100.00 Bytes/200.00 Bytes\nTime: 00:00:-10\n"
                    "Speed: 0.00 Bytes/s\nPercent: 50%\nDeveloper: P"},
        MessageCase{"InstallingOverDownloading",
                    {.fraction = 0.29, .done = 29, .total = 100, .startedAt = kFirstTick - 29, .developer = "P"},
                    true, true, false,
                    "Status: Installing...\nSize: 29.00 Bytes/100.00 Bytes\nTime: 00:01:11\n"
                    "Speed: 1.00 Bytes/s\nPercent: 29%\nDeveloper: P"},
        MessageCase{"Installing",
                    {.fraction = 0.99, .done = 99, .total = 100, .startedAt = kFirstTick - 99, .developer = "P"},
                    false, true, false,
                    "Status: Installing...\nSize: 99.00 Bytes/100.00 Bytes\nTime: 00:00:01\n"
                    "Speed: 1.00 Bytes/s\nPercent: 99%\nDeveloper: P"},
        MessageCase{"Paused",
                    {.fraction = 0.5, .done = 50, .total = 100, .startedAt = kFirstTick - 50, .developer = "P"},
                    false, false, true,
                    "Status: Paused\nSize: 50.00 Bytes/100.00 Bytes\nTime: 00:00:50\n"
                    "Speed: 1.00 Bytes/s\nPercent: 50%\nDeveloper: P"},
        MessageCase{"Waiting",
                    {.fraction = 0.5, .done = 50, .total = 100, .startedAt = kFirstTick - 50, .developer = "P"},
                    false, false, false,
                    "Status: Waiting...\nSize: 50.00 Bytes/100.00 Bytes\nTime: 00:00:50\n"
                    "Speed: 1.00 Bytes/s\nPercent: 50%\nDeveloper: P"},
        MessageCase{"NoDeveloper",
                    {.fraction = 0.5, .done = 50, .total = 100, .startedAt = kFirstTick - 50},
                    true, false, false,
                    "Status: Downloading...\nSize: 50.00 Bytes/100.00 Bytes\nTime: 00:00:50\n"
                    "Speed: 1.00 Bytes/s\nPercent: 50%\nDeveloper: Unknown"},
        MessageCase{"EmptyDeveloperAsItStands",
                    {.fraction = 0.5, .done = 50, .total = 100, .startedAt = kFirstTick - 50, .developer = ""},
                    true, false, false,
                    "Status: Downloading...\nSize: 50.00 Bytes/100.00 Bytes\nTime: 00:00:50\n"
                    "Speed: 1.00 Bytes/s\nPercent: 50%\nDeveloper: "}),
    [](const auto& info) { return std::string(info.param.name); });

// Auto-dismiss is on, so the alert staying open shows that losing the download does not count as
// completing it. The later ticks fall back to zero figures instead of keeping the last ones.
TEST_F(AlertTest, ADownloadThatVanishesShowsTheFiguresOfNoneAndStaysOpen) {
  settings().isAutoDismissAfterComplete = true;
  const auto download =
      makeDownload({.fraction = 0.5, .done = 50, .total = 100, .startedAt = kStart - 10, .developer = "P"});
  const auto view = downloadingView(download);
  tap(view, 2);
  runFor(1);
  const auto alert = shownAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_FLOAT_EQ(barOf(alert)->progress(), 0.5f);

  // It finishes and leaves the manager between two ticks: no tick ever saw 100 percent.
  download->fraction = 1;
  view->setDownload(nullptr);
  runFor(3);
  EXPECT_TRUE(alert->isVisible());
  // The status still reads Downloading because it comes from the placeholder, which the icon keeps
  // after its download has gone.
  EXPECT_EQ(alert->message(),
            "Status: Downloading...\nSize: 0.00 Bytes/0.00 Bytes\nTime: 00:00:00\nSpeed: 0.00 Bytes/s\n"
            "Percent: 0%\nDeveloper: Unknown");
  EXPECT_FLOAT_EQ(barOf(alert)->progress(), 0);
}

// 99.6 percent is cut to 99 in the text and not rounded up to 100, while the bar shows the full
// 0.996.
TEST_F(AlertTest, TheBarFollowsTheFractionAsTheDisplayStepReadsIt) {
  const auto download = makeDownload({.fraction = 0.996, .done = 996, .total = 1000, .startedAt = kStart - 10});
  tap(downloadingView(download), 2);
  runFor(1);
  ASSERT_NE(shownAlert(), nullptr);
  EXPECT_NE(shownAlert()->message().find("Percent: 99%"), std::string::npos);
  EXPECT_FLOAT_EQ(barOf(shownAlert())->progress(), 0.996f);
}

// --- Closing by itself -----------------------------------------------------------------------------

TEST_F(AlertTest, AutoDismissClosesOnceWithMinusOneAtExactly100Percent) {
  settings().isAutoDismissAfterComplete = true;
  // The item number gives the App page button something to open, so the empty request lists below
  // show that closing by itself acts as no button.
  const auto view =
      downloadingView(makeDownload({.fraction = 1, .done = 100, .total = 100, .itemId = NSNumber::withInteger(7)}));
  tap(view, 2);
  // Held weakly, so that the test itself does not keep the alert alive and the expiry check can
  // succeed.
  std::weak_ptr<ThemedAlertView> alert = shownAlert();
  runFor(1);
  ASSERT_FALSE(alert.expired());
  // The dismissal is animated, so right after the tick the alert is on its way out but still
  // exists. The index -1 belongs to none of the three buttons.
  EXPECT_EQ(alert.lock()->state(), ThemedAlertView::State::Closing);
  EXPECT_EQ(alert.lock()->closingIndex(), std::optional<NSInteger>(-1));
  expectStoppedAndGone(view, alert);
  EXPECT_TRUE(UIApplication::sharedApplication()->urlRequests().empty());
  EXPECT_TRUE(g_requests.empty());
}

// Runs three ticks at 100 percent, so the alert is seen to stay open beyond the first of them.
TEST_F(AlertTest, AutoDismissStaysOpenShowing100WithTheSettingOff) {
  settings().isAutoDismissAfterComplete = false;
  tap(downloadingView(makeDownload({.fraction = 1, .done = 100, .total = 100})), 2);
  runFor(3);
  ASSERT_NE(shownAlert(), nullptr);
  EXPECT_NE(shownAlert()->message().find("Percent: 100%"), std::string::npos);
}

TEST_F(AlertTest, AutoDismissTheSettingCountsFromTheNextTick) {
  settings().isAutoDismissAfterComplete = false;
  tap(downloadingView(makeDownload({.fraction = 1, .done = 100, .total = 100})), 2);
  runFor(1);
  const auto alert = shownAlert();
  ASSERT_NE(alert, nullptr);
  // Turned on after a tick has already shown 100 percent; the next tick reads the setting again
  // and closes the alert.
  settings().isAutoDismissAfterComplete = true;
  runFor(1);
  EXPECT_EQ(alert->closingIndex(), std::optional<NSInteger>(-1));
}

// Dismissals recorded as index and animated flag, in order. It outlives a single test, so the test
// that fills it also empties it.
std::vector<std::pair<NSInteger, bool>> g_dismissals;
// Records the call without passing it on, which is what keeps the alert open at 100 percent.
void countDismissal(Object*, SEL, NSInteger index, bool animated) { g_dismissals.emplace_back(index, animated); }

TEST_F(AlertTest, AutoDismissIsRequestedAtMostOnceWhileTheAlertStaysAt100) {
  // An alert view that never closes: every tick finds 100 percent again.
  void (*original)(Object*, SEL, NSInteger, bool) = nullptr;
  // The hook holds for the whole process, and the method it replaces is stored in original so that
  // it can be put back below.
  MSHookMessageEx(ThemedAlertView::staticClass(), "dismissWithClickedButtonIndex:animated:"_sel, &countDismissal,
                  &original);
  settings().isAutoDismissAfterComplete = true;
  tap(downloadingView(makeDownload({.fraction = 1, .done = 100, .total = 100})), 2);
  runFor(4);
  // Four ticks find 100 percent, yet one request is recorded. The check does not abort the test on
  // failure, so the lines that restore the method run in either case.
  EXPECT_EQ(g_dismissals, (std::vector<std::pair<NSInteger, bool>>{{-1, true}}));
  // The alert view's own dismissal comes back for the tests after this one.
  void (*counting)(Object*, SEL, NSInteger, bool) = nullptr;
  MSHookMessageEx(ThemedAlertView::staticClass(), "dismissWithClickedButtonIndex:animated:"_sel, original, &counting);
  g_dismissals.clear();
}

// --- The buttons -----------------------------------------------------------------------------------

struct ButtonCase {
  const char* name;
  friend void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }
  NSInteger index;
  // Whether the placeholder allows cancelling. When it does not, the Cancel button closes the
  // alert and sends nothing.
  bool cancelable;
  // The download is there when the alert opens; false takes it away just before the button is
  // tapped.
  bool downloadAtClose;
  // False swaps in an application icon just before the tap, so no placeholder can be reached
  // through the view.
  bool downloadingIconAtClose;
  std::vector<std::string> urls;
  std::vector<std::string> requests;
};

class AlertButtons : public AlertTest, public ::testing::WithParamInterface<ButtonCase> {};

// The view is changed after the alert has opened, so the results show that the buttons look up the
// download and the icon when tapped instead of using what was there at opening.
TEST_P(AlertButtons, EachButtonDoesItsPartAndStopsTheTimer) {
  const ButtonCase& c = GetParam();
  auto placeholder = makePlaceholder();
  placeholder->cancelable = c.cancelable;
  const auto download =
      makeDownload({.fraction = 0.5, .done = 50, .total = 100, .itemId = NSNumber::withInteger(914563248)});
  const auto view = downloadingView(download, placeholder);
  tap(view, 2);
  // Stops halfway between the first and the second tick, so the button is tapped while the timer
  // is still running.
  runFor(1.5);
  std::weak_ptr<ThemedAlertView> alert = shownAlert();
  ASSERT_FALSE(alert.expired());
  if (!c.downloadAtClose) view->setDownload(nullptr);
  if (!c.downloadingIconAtClose) view->setIcon(makeApplicationIcon());

  ASSERT_TRUE(alert.lock()->tapButtonAtIndex(c.index));
  // Enough for the close to finish and still short of the tick due at two seconds.
  runFor(0.25);

  EXPECT_EQ(UIApplication::sharedApplication()->openedURLs(), c.urls);
  EXPECT_EQ(g_requests, c.requests);
  const auto& cancels = DownloadManager::software()->requests;
  // Only the plain Cancel case reaches the manager, so its details are checked just when a request
  // exists. It must name this very download and pass no completion.
  if (!cancels.empty()) {
    EXPECT_EQ(cancels[0].downloads, std::vector<id>{download});
    EXPECT_FALSE(cancels[0].hadCompletion);
  }
  // Checked for each button, including those that find nothing to do: the alert must stop ticking
  // and be released all the same.
  expectStoppedAndGone(view, alert);
}

const std::vector<std::string> kNone;
// The order matters in the comparison: the manager is told first, then the placeholder.
const std::vector<std::string> kCancelled{"manager cancel", "placeholder cancel"};

// Without a download, App page opens nothing, and Cancel still reaches the placeholder. Without a
// placeholder, Cancel does nothing at all, even though the download is still there.
INSTANTIATE_TEST_SUITE_P(
    Buttons, AlertButtons,
    ::testing::Values(
        ButtonCase{"Dismiss", 0, true, true, true, kNone, kNone},
        ButtonCase{"AppPage", 1, true, true, true, {"https://apps.apple.com/us/app/id914563248"}, kNone},
        ButtonCase{"AppPageWithoutADownload", 1, true, false, true, kNone, kNone},
        ButtonCase{"Cancel", 2, true, true, true, kNone, kCancelled},
        ButtonCase{"CancelNotCancelable", 2, false, true, true, kNone, kNone},
        ButtonCase{"CancelWithoutADownload", 2, true, false, true, kNone, {"placeholder cancel"}},
        ButtonCase{"CancelWithoutAPlaceholder", 2, true, true, false, kNone, kNone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AlertTest, TheAppPageUsesTheStoreHostSetting) {
  // Confirms the starting point, since the host is a process-wide value that the fixture's
  // TearDown puts back to the default.
  EXPECT_EQ(appStoreHost(), kDefaultAppStoreHost);
  setAppStoreHost("store.example");
  // The item number is a string here and a number in the button cases; both end up in the address
  // in the same form.
  tap(downloadingView(makeDownload({.total = 100, .itemId = NSStr("284882215")})), 2);
  ASSERT_NE(shownAlert(), nullptr);
  ASSERT_TRUE(shownAlert()->tapButtonAtIndex(1));
  runFor(0.25);
  EXPECT_EQ(UIApplication::sharedApplication()->openedURLs(),
            std::vector<std::string>{"https://store.example/us/app/id284882215"});
}

struct ItemCase {
  const char* name;
  friend void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }
  id value;
  // None means the value is refused, as opposed to any text it could be turned into.
  std::optional<std::string> text;
};

// A plain parameter test without AlertTest: storeItemNumber works on the value alone and needs
// neither clock nor alert.
class StoreItemNumber : public ::testing::TestWithParam<ItemCase> {};

// The text becomes part of the app page's address, so characters such as a slash, a question mark
// or an at sign would change where it leads. Such values are refused whole, not trimmed to their
// digits.
TEST_P(StoreItemNumber, OnlyAWholeDecimalNumberIsAnItemNumber) {
  EXPECT_EQ(storeItemNumber(GetParam().value), GetParam().text);
}

// The kind of number counts, not only its value: a real 5.0 and a boolean true are refused, though
// both equal whole numbers. Strings pass when they hold digits only, and 007 keeps its zeros
// because it is not converted.
INSTANTIATE_TEST_SUITE_P(
    Items, StoreItemNumber,
    ::testing::Values(ItemCase{"Integer", NSNumber::withInteger(914563248), "914563248"},
                      ItemCase{"Zero", NSNumber::withInteger(0), "0"},
                      ItemCase{"Digits", NSStr("284882215"), "284882215"},
                      ItemCase{"LeadingZeros", NSStr("007"), "007"},
                      ItemCase{"NegativeInteger", NSNumber::withInteger(-5), std::nullopt},
                      ItemCase{"Real", NSNumber::withDouble(5.5), std::nullopt},
                      ItemCase{"WholeReal", NSNumber::withDouble(5), std::nullopt},
                      ItemCase{"Boolean", NSNumber::withBool(true), std::nullopt},
                      ItemCase{"Empty", NSStr(""), std::nullopt},
                      ItemCase{"Signed", NSStr("-5"), std::nullopt},
                      ItemCase{"Path", NSStr("1/../../evil"), std::nullopt},
                      ItemCase{"Query", NSStr("1?x=1"), std::nullopt},
                      ItemCase{"OtherHost", NSStr("1@evil.example"), std::nullopt},
                      ItemCase{"Space", NSStr("12 34"), std::nullopt},
                      ItemCase{"NotANumber", NSDate::withTimeIntervalSinceReferenceDate(0), std::nullopt},
                      ItemCase{"Nil", nullptr, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
