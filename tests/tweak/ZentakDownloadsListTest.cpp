/*
 * Drives the downloads list through a table view, with fake downloads, managers and placeholders
 * standing in for the host app, and checks rows, taps, presentation and refreshing. A test gives
 * the list one array per section, then reloads the table and drains the main run loop, because
 * rows are filled partly on workers and finished on the main thread. A tap goes from the cell to
 * its delegate, the list, which passes it to the section's download manager and, for apps, to the
 * matching placeholders. The fakes for managers and placeholders are shared between tests, so the
 * fixture forgets old requests, and tests that inspect requests call installHosts before building
 * the list.
 */
#include "ZentakDownloadsViewController.h"
#include "ZentakManager.h"

#include "DownloadsListFakes.h"

#include "foundation/DeviceFiles.h"
#include "foundation/URL.h"
#include "uikit/UINavigationController.h"
#include "uikit/UINavigationItem.h"
#include "uikit/UITouch.h"
#include "uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using fakes::DownloadRef;
using fakes::DownloadSpec;

// Both the virtual clock and the start dates of the fake downloads count from this value, which is
// what makes the times shown in the rows exact.
constexpr double kNow = 500000000;  // seconds since the reference date

// Colours are compared through their descriptions, so two separate objects of the same colour
// match and a failed check prints something readable.
const std::string kDarkGray = UIColor::darkGrayColor()->describe();
const std::string kWhite = UIColor::whiteColor()->describe();

// A view without a background colour gives "none", so a missing colour fails a comparison instead
// of dereferencing null.
std::string colorOf(const UIColorRef& c) { return c ? c->describe() : "none"; }

id arrayOf(const std::vector<DownloadRef>& downloads) { return NSArray::make({downloads.begin(), downloads.end()}); }

// Takes the spec by value and overwrites its "now", so startedSecondsAgo is measured back from the
// instant SetUp puts on the clock, whatever the caller passed.
DownloadRef download(DownloadSpec spec) {
  spec.now = kNow;
  return fakes::makeDownload(spec);
}

// A fixture that can't be read gives empty bytes, which then shows up as a failed image check in
// the artwork test.
std::vector<std::uint8_t> artworkPNG() {
  auto bytes = readHostFile(std::string(ZK_TWEAK_FIXTURES) + "/artwork-100x100.png");
  return bytes ? *bytes : std::vector<std::uint8_t>{};
}

struct ListFixture : ::testing::Test {
  void SetUp() override {
    // The thread running the test plays the main thread. The second half of each fill belongs
    // there, and it runs only when the test turns the run loop.
    setMainThreadToCurrent();
    useVirtualClock(kNow);
    fakes::DownloadManager::forgetRequests();  // the store's managers outlive a test
    // Artwork addresses are never fetched for real in a test.
    setURLReader([](const std::string&) { return std::optional<std::vector<std::uint8_t>>{}; });
  }
  // A test may install a reader that captures its own locals by reference, so it must not stay in
  // place for the next test.
  void TearDown() override { setURLReader({}); }

  // A loaded list whose table has been filled, halves included.
  UITableViewRef show(const ZentakDownloadsViewControllerRef& list) {
    auto table = list->tableView();
    table->reloadData();
    // Right after the reload the fills may still be under way. Without this wait the labels could
    // be read before they are set.
    idle();
    return table;
  }
  static void idle() { NSRunLoop::mainRunLoop().runUntilIdle(); }
  // Gives null when the table has no cell there or the cell is of another class. Row and section
  // are swapped on the way, since indexPathForRow takes the row first.
  static ZentakCellRef cellAt(const UITableViewRef& table, NSInteger section, NSInteger row) {
    return std::dynamic_pointer_cast<ZentakCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, section)));
  }
  // Returns a copy, so a list fetched before a tap doesn't grow with it; fetch it again to see
  // later requests.
  static std::vector<fakes::DownloadManager::Request> requestsOf(const std::string& manager) {
    return fakes::DownloadManager::named(manager)->requests;
  }
  // Registers the fake host classes under their real names.
  static void installHosts() {
    fakes::DownloadManager::staticClass();
    // The placeholder controller is a shared object, so entries left by an earlier test would
    // otherwise receive this test's verbs.
    fakes::PlaceholderController::shared()->placeholders.clear();
  }
};

using ZentakDownloadsList = ListFixture;

TEST_F(ZentakDownloadsList, IsAGroupedTableOfThreeTitledSectionsWhateverTheStyle) {
  for (NSInteger style : {UITableViewStylePlain, UITableViewStyleGrouped}) {
    SCOPED_TRACE(style);
    auto list = ZentakDownloadsViewController::make(style);
    auto table = show(list);
    EXPECT_EQ(table->style(), UITableViewStyleGrouped);
    EXPECT_EQ(list->title(), "Zentak");
    ASSERT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->titleForHeaderInSection(0), "App Store");
    EXPECT_EQ(table->titleForHeaderInSection(1), "iTunes");
    EXPECT_EQ(table->titleForHeaderInSection(2), "iBooks Store");
    // Section 3 is one past the last. The list's own method is called by message here, and it must
    // answer with no title.
    EXPECT_EQ(stringOf(send<id>(list, "tableView:titleForHeaderInSection:"_sel, id(table), 3L)), std::nullopt);
    for (NSInteger s = 0; s < 3; ++s) EXPECT_EQ(table->numberOfRowsInSection(s), 0) << "unset array, section " << s;
  }
}

// The iTunes array is left unset between two filled ones, so a list that shifted its sections
// would be caught. The path (0, 2) is the first row of the third section, the book.
TEST_F(ZentakDownloadsList, RowsAreSeventyFivePointsHighAndNotEditable) {
  auto list = ZentakDownloadsViewController::make();
  list->setApplications(arrayOf({download({}), download({})}));
  list->setEbooks(arrayOf({download({})}));
  auto table = show(list);
  EXPECT_EQ(table->numberOfRowsInSection(0), 2);
  EXPECT_EQ(table->numberOfRowsInSection(1), 0);
  EXPECT_EQ(table->numberOfRowsInSection(2), 1);
  for (auto ip : {NSIndexPath::indexPathForRow(0, 0), NSIndexPath::indexPathForRow(1, 0), NSIndexPath::indexPathForRow(0, 2)}) {
    EXPECT_EQ(table->rectForRowAtIndexPath(ip).size.height, 75) << ip->describe();
    EXPECT_FALSE(table->canEditRowAtIndexPath(ip)) << ip->describe();
  }
}

// At fraction 0.5 as much time remains as has passed, so the expected text can be read off the
// start: 3723 seconds is 1 hour, 2 minutes and 3 seconds, and 360000 seconds is 100 hours. On the
// byte side, 1024 still reads as bytes while 2048 reads as 2.00 KB, so the unit changes only above
// 1024.
TEST_F(ZentakDownloadsList, RowShowsNameBytesTimeLeftAndFraction) {
  struct Case {
    double startedSecondsAgo;
    std::string info;
  };
  const Case cases[] = {
      {3723, "1024.00 Bytes/2.00 KB 01:02:03"},
      {360000, "1024.00 Bytes/2.00 KB 100:00:00"},  // two digits are the least, not the most
  };
  std::vector<DownloadRef> downloads;
  for (const Case& c : cases)
    downloads.push_back(download({.title = "Maps", .fraction = 0.5, .done = 1024, .total = 2048,
                                  .startedSecondsAgo = c.startedSecondsAgo}));
  // No start date: the estimate's own answer for no elapsed time, the row filled as usual.
  downloads.push_back(download({.title = "Notes", .fraction = 0.25, .done = 0, .total = 10}));

  auto list = ZentakDownloadsViewController::make();
  list->setMusicsAndVideos(arrayOf(downloads));
  auto table = show(list);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    auto cell = cellAt(table, 1, static_cast<NSInteger>(i));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->nameLabel()->text(), "Maps");
    EXPECT_EQ(cell->infoLabel()->text(), cases[i].info);
    EXPECT_FLOAT_EQ(cell->progressView()->progress(), 0.5f);
    EXPECT_EQ(cell->existingImageView()->image(), nullptr);
    EXPECT_EQ(cell->delegate(), nullptr);  // only App Store rows take the list as delegate
  }
  // Row 2 is the download added after the two cases. With no start date nothing has elapsed, so
  // the time reads 00:00:00 while name, bytes and progress are still filled in.
  auto noDate = cellAt(table, 1, 2);
  EXPECT_EQ(noDate->nameLabel()->text(), "Notes");
  EXPECT_EQ(noDate->infoLabel()->text(), "0.00 Bytes/10.00 Bytes 00:00:00");
  EXPECT_FLOAT_EQ(noDate->progressView()->progress(), 0.25f);
}

TEST_F(ZentakDownloadsList, ArtworkIsReadOnlyFromTheNetworkAndMissingArtworkLeavesNoImage) {
  // Artwork is read on worker threads, several rows possibly at once, so the list of addresses
  // needs a lock both here and in the checks below.
  std::mutex lock;
  std::vector<std::string> read;
  setURLReader([&](const std::string& url) -> std::optional<std::vector<std::uint8_t>> {
    {
      std::lock_guard guard(lock);
      read.push_back(url);
    }
    // The reader would hand out a good image for the file address too. When that row has no image
    // and the address is not in the list, the list must have turned it down before reading.
    if (url == "https://art.example/maps.png" || url == "file:///var/mobile/secret.png") return artworkPNG();
    // These two bytes are read successfully but are no image, which separates a failed decode from
    // a failed read.
    if (url == "https://art.example/text") return std::vector<std::uint8_t>{'h', 'i'};
    return std::nullopt;
  });
  struct Case {
    std::optional<std::string> url;
    bool image;
    bool readsURL;
  };
  const Case cases[] = {
      {"https://art.example/maps.png", true, true},
      {std::nullopt, false, false},
      {"https://art.example/missing.png", false, true},
      {"https://art.example/text", false, true},
      {"file:///var/mobile/secret.png", false, false},
  };
  std::vector<DownloadRef> downloads;
  for (const Case& c : cases)
    downloads.push_back(download({.title = "App", .done = 1, .total = 2, .startedSecondsAgo = 1, .thumbnailURL = c.url}));
  auto list = ZentakDownloadsViewController::make();
  list->setApplications(arrayOf(downloads));
  auto table = show(list);

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.url.value_or("no thumbnail-url"));
    auto cell = cellAt(table, 0, static_cast<NSInteger>(i));
    ASSERT_NE(cell, nullptr);
    const auto image = cell->imageView()->image();
    if (c.image) {
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->size(), CGSizeMake(100, 100));
    } else {
      EXPECT_EQ(image, nullptr);
    }
    EXPECT_EQ(cell->nameLabel()->text(), "App");  // the rest of the row is filled all the same
    std::lock_guard guard(lock);
    EXPECT_EQ(std::count(read.begin(), read.end(), c.url.value_or("")) > 0, c.readsURL);
  }
}

// Two placeholders share the download's identifier and both must get the verb. The third only
// begins with the same text, so it shows that the match is on the whole identifier, not on a
// prefix.
TEST_F(ZentakDownloadsList, TapsOnAnAppStoreRowResumeThenPauseItsDownloadAndItsPlaceholders) {
  installHosts();
  auto matchA = fakes::Placeholder::make("com.example.a");
  auto matchB = fakes::Placeholder::make("com.example.a");
  auto other = fakes::Placeholder::make("com.example.a.extra");
  // Whatever else the collection holds is passed over.
  fakes::PlaceholderController::shared()->placeholders = {matchA, other, NSStr("com.example.a"), matchB};
  auto app = download({.title = "A", .bundleIdentifier = "com.example.a", .done = 1, .total = 2});

  auto list = ZentakDownloadsViewController::make();
  list->setApplications(arrayOf({app}));
  auto table = show(list);
  auto cell = cellAt(table, 0, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->delegate(), list);
  EXPECT_EQ(colorOf(cell->backgroundColor()), kWhite);

  ASSERT_TRUE(table->tapRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
  EXPECT_EQ(colorOf(cell->backgroundColor()), kDarkGray);
  EXPECT_EQ(matchA->verbs, std::vector<std::string>{"resume"});
  EXPECT_EQ(matchB->verbs, std::vector<std::string>{"resume"});
  EXPECT_TRUE(other->verbs.empty());
  auto requests = requestsOf("software");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].verb, "resume");
  // The request must carry the very download object from the array, since the manager acts on that
  // object.
  EXPECT_EQ(requests[0].downloads, std::vector<id>{app});
  EXPECT_FALSE(requests[0].hadCompletion);

  // The refresh colours the row from the cell's state, at once.
  NSRunLoop::mainRunLoop().runFor(ZentakDownloadsViewController::kRefreshInterval);
  // The cell is looked up again because a refresh may give the row a different one. The colour
  // must survive that, and no animation may be attached to it.
  cell = cellAt(table, 0, 0);
  EXPECT_EQ(colorOf(cell->backgroundColor()), kDarkGray);
  EXPECT_EQ(cell->animationDuration("backgroundColor"), std::nullopt);

  ASSERT_TRUE(table->tapRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
  EXPECT_EQ(colorOf(cell->backgroundColor()), kWhite);
  EXPECT_EQ(matchA->verbs, (std::vector<std::string>{"resume", "pause"}));
  EXPECT_EQ(matchB->verbs, (std::vector<std::string>{"resume", "pause"}));
  // Requests pile up in order, so the resume stays at index 0 and the pause arrives at index 1.
  requests = requestsOf("software");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].verb, "pause");
  EXPECT_EQ(requests[1].downloads, std::vector<id>{app});
  EXPECT_TRUE(requestsOf("iPod").empty());
  EXPECT_TRUE(requestsOf("eBook").empty());
}

// A matching placeholder is set up on purpose: with no delegate on the cell, the tap must change
// only the cell's own state and colour, and neither the managers nor the placeholder may hear of
// it.
TEST_F(ZentakDownloadsList, ATapOnAnITunesRowWithoutDelegateOnlyTogglesTheRow) {
  installHosts();
  auto placeholder = fakes::Placeholder::make("com.example.song");
  fakes::PlaceholderController::shared()->placeholders = {placeholder};
  auto list = ZentakDownloadsViewController::make();
  list->setMusicsAndVideos(arrayOf({download({.title = "Song", .bundleIdentifier = "com.example.song"})}));
  auto table = show(list);
  auto cell = cellAt(table, 1, 0);
  ASSERT_NE(cell, nullptr);
  ASSERT_EQ(cell->delegate(), nullptr);

  ASSERT_TRUE(table->tapRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1)));
  EXPECT_TRUE(cell->isDownloading());
  EXPECT_EQ(colorOf(cell->backgroundColor()), kDarkGray);
  for (const char* manager : {"software", "iPod", "eBook"}) EXPECT_TRUE(requestsOf(manager).empty()) << manager;
  EXPECT_TRUE(placeholder->verbs.empty());
}

TEST_F(ZentakDownloadsList, EachSectionAsksItsOwnManagerAndOnlyAppsTouchPlaceholders) {
  installHosts();
  auto placeholder = fakes::Placeholder::make("com.example.same");
  fakes::PlaceholderController::shared()->placeholders = {placeholder};
  const DownloadSpec spec{.title = "x", .bundleIdentifier = "com.example.same"};
  auto app = download(spec), song = download(spec), book = download(spec);
  auto list = ZentakDownloadsViewController::make();
  list->setApplications(arrayOf({app}));
  list->setMusicsAndVideos(arrayOf({song}));
  list->setEbooks(arrayOf({book}));
  auto table = show(list);

  struct Case {
    NSInteger section;
    const char* manager;
    DownloadRef download;
    std::size_t placeholderVerbs;
  };
  // The app comes last because the placeholder's verbs add up over the loop. The count must still
  // be 0 after the song and the book, although they share its identifier, and reach 1 only with
  // the app.
  const Case cases[] = {{1, "iPod", song, 0}, {2, "eBook", book, 0}, {0, "software", app, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manager);
    auto cell = cellAt(table, c.section, 0);
    ASSERT_NE(cell, nullptr);
    cell->setDelegate(list);  // as a cell reused from an App Store row would have it
    // The message is sent to the list directly rather than through a tap, so only the list's
    // choice of manager by section is tested, not the cell's toggling.
    send(list, "zentakCellDidTapStart:"_sel, id(cell));
    auto requests = requestsOf(c.manager);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].verb, "resume");
    EXPECT_EQ(requests[0].downloads, std::vector<id>{c.download});
    EXPECT_EQ(placeholder->verbs.size(), c.placeholderVerbs);
  }
}

TEST_F(ZentakDownloadsList, RowsNotShownOrGoneFromTheirArrayAskForNothing) {
  installHosts();
  auto first = download({.title = "first"});
  auto second = download({.title = "second"});
  auto list = ZentakDownloadsViewController::make();
  list->setApplications(arrayOf({first, second}));
  auto table = show(list);
  auto secondCell = cellAt(table, 0, 1);
  ASSERT_NE(secondCell, nullptr);

  // A cell the table does not show.
  send(list, "zentakCellDidTapStart:"_sel, id(ZentakCell::cell()));
  // A row the array no longer has: no request, and a fill for it leaves the cell as it was.
  list->setApplications(arrayOf({first}));
  // This cell was filled for row 1, but the array now ends at row 0. The list has to check the row
  // against the current array before it asks a manager for anything.
  send(list, "zentakCellDidTapStop:"_sel, id(secondCell));
  EXPECT_TRUE(requestsOf("software").empty());

  list->setApplications(arrayOf({}));
  // Asks the list itself for row 0 while its array is empty. It must still return a cell, because
  // a table needs one, and the fill that follows must find no download and set neither name nor
  // delegate.
  auto cell = std::dynamic_pointer_cast<ZentakCell>(
      send<id>(list, "tableView:cellForRowAtIndexPath:"_sel, id(table), id(NSIndexPath::indexPathForRow(0, 0))));
  ASSERT_NE(cell, nullptr);
  idle();
  EXPECT_EQ(cell->nameLabel()->text(), std::nullopt);
  EXPECT_EQ(cell->delegate(), nullptr);
}

TEST_F(ZentakDownloadsList, WithoutTheHostClassesATapStillTogglesTheRow) {
  auto list = ZentakDownloadsViewController::make();
  list->setApplications(arrayOf({download({.title = "A", .bundleIdentifier = "com.example.a"})}));
  auto table = show(list);
  ASSERT_TRUE(table->tapRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
  auto cell = cellAt(table, 0, 0);
  EXPECT_TRUE(cell->isDownloading());
  EXPECT_EQ(colorOf(cell->backgroundColor()), kDarkGray);
}

TEST_F(ZentakDownloadsList, NoRowStaysSelected) {
  auto list = ZentakDownloadsViewController::make();
  list->setApplications(arrayOf({download({}), download({})}));
  auto table = show(list);
  auto row = NSIndexPath::indexPathForRow(1, 0);
  table->selectRowAtIndexPath(row, false, UITableViewScrollPositionNone);
  // In UIKit, selecting a row from code doesn't notify the delegate, so the message a user's touch
  // would cause is sent by hand.
  send(list, "tableView:didSelectRowAtIndexPath:"_sel, id(table), id(row));
  EXPECT_EQ(table->indexPathForSelectedRow(), nullptr);
  EXPECT_FALSE(cellAt(table, 0, 1)->isSelected());
}

struct Presented : ListFixture {
  void SetUp() override {
    // The base part runs first so that the main thread and the clock are in place before any
    // window or controller is made.
    ListFixture::SetUp();
    window = UIWindow::make();
    root = UIViewController::make();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
  }
  UIWindowRef window;
  UIViewControllerRef root;
};

TEST_F(Presented, ShowInVCPresentsTheListInANavigationControllerAndDoneDismissesIt) {
  auto list = ZentakDownloadsViewController::make();
  auto delegate = fakes::ListDelegate::make();
  // Delegate and presentation are reached by selector here, which also checks that the methods are
  // registered under these names; the next test calls the C++ methods directly.
  send(list, "setDelegate:"_sel, id(delegate));
  send(list, "showInVC:"_sel, id(root));
  auto navigation = std::dynamic_pointer_cast<UINavigationController>(root->presentedViewController());
  ASSERT_NE(navigation, nullptr);
  EXPECT_EQ(navigation->title(), "Zentak");
  EXPECT_EQ(navigation->topViewController(), list);
  auto done = list->navigationItem()->rightBarButtonItem();
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->systemItem(), UIBarButtonSystemItemDone);
  EXPECT_EQ(done->target(), list);
  EXPECT_EQ(done->action(), "done:"_sel);
  idle();
  EXPECT_GT(list->tableView()->numberOfSections(), 0);  // the appearance queued a reload

  ASSERT_TRUE(done->tap());
  // Checked without turning the run loop, so the dismissal must be complete when the tap returns.
  // The delegate must hear of it once, with the list as the first argument and null as the second.
  EXPECT_EQ(root->presentedViewController(), nullptr);
  ASSERT_EQ(delegate->calls.size(), 1u);
  EXPECT_EQ(delegate->calls[0].first, list);
  EXPECT_EQ(delegate->calls[0].second, nullptr);
}

TEST_F(Presented, WithAManagerAsDelegateNothingVisibleFollowsTheDismissal) {
  std::weak_ptr<ZentakDownloadsViewController> weak;
  UIBarButtonItemRef done;
  {
    auto list = ZentakDownloadsViewController::make();
    list->setDelegate(ZentakManager::make());
    list->showInVC(root);
    idle();
    weak = list;
    done = list->navigationItem()->rightBarButtonItem();
  }
  ASSERT_FALSE(weak.expired());  // the presented navigation controller holds it
  ASSERT_TRUE(done->tap());
  idle();
  // The test still holds the Done button at this point, so this also proves that the button's
  // reference to its target doesn't keep the list alive.
  EXPECT_TRUE(weak.expired());  // neither the dismissal nor the refresh timer keeps it
  // Waits a little past the manager's hide delay, so a hide set off by the dismissal would already
  // have happened and would show in the next check.
  NSRunLoop::mainRunLoop().runFor(ZentakManager::kHideDelay + 0.1);
  EXPECT_FALSE(window->isHidden());
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(Presented, TheManagerDismissesAFinishedProductPage) {
  auto page = UIViewController::make();
  root->presentViewController(page, false, {});
  ASSERT_EQ(root->presentedViewController(), page);
  // The manager receives only the page, so it has to reach the presentation through it; the result
  // is read from the root, which presented it.
  send(ZentakManager::make(), "productViewControllerDidFinish:"_sel, id(page));
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(ZentakDownloadsList, RefreshesTwiceASecondUntilTheListIsReleased) {
  auto app = download({.title = "A", .done = 1024, .total = 4096, .startedSecondsAgo = 1});
  auto list = ZentakDownloadsViewController::make();
  list->setApplications(arrayOf({app}));
  auto table = show(list);
  // The test keeps its own reference to the timer so that it can still be examined after the list
  // is gone.
  const BlockTimerRef timer = list->refreshTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isValid());
  EXPECT_EQ(timer->timeInterval(), 0.5);
  EXPECT_TRUE(timer->repeats());
  // Sixteen characters cover the bytes done and the start of the total, "4." of 4.00 KB, and leave
  // out the rest of the total and the time left.
  EXPECT_EQ(cellAt(table, 0, 0)->infoLabel()->text().value_or("").substr(0, 16), "1024.00 Bytes/4.");

  app->done = 2048;
  // Changing the download tells nobody, so the new figure can appear only with a refresh. After
  // 0.4 seconds the row still shows the old one; another 0.1 reaches the 0.5 interval and the
  // first firing.
  NSRunLoop::mainRunLoop().runFor(0.4);
  EXPECT_EQ(cellAt(table, 0, 0)->infoLabel()->text().value_or("").substr(0, 7), "1024.00");
  NSRunLoop::mainRunLoop().runFor(0.1);
  EXPECT_EQ(cellAt(table, 0, 0)->infoLabel()->text().value_or("").substr(0, 7), "2.00 KB");

  // Each appearance refreshes too, without waiting for the timer.
  app->done = 3072;
  send(list, "viewWillAppear:"_sel, false);
  idle();
  EXPECT_EQ(cellAt(table, 0, 0)->infoLabel()->text().value_or("").substr(0, 7), "3.00 KB");

  std::weak_ptr<ZentakDownloadsViewController> weak = list;
  list.reset();
  table.reset();
  EXPECT_TRUE(weak.expired());  // the timer does not keep the list alive
  EXPECT_FALSE(timer->isValid());
  NSRunLoop::mainRunLoop().runFor(2);
  // The only firing was the one at 0.5 seconds, as the refresh on appearance doesn't go through
  // the timer. Two more seconds would allow four firings, so a count of 1 shows that it really
  // stopped.
  EXPECT_EQ(timer->fireCount(), 1u);
}

}  // namespace
