#include "ZentakDownloadsViewController.h"

#include "DownloadsListFakes.h"

#include "foundation/URL.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kNow = 500000000;

std::atomic<int> g_layoutsOnMain{0};
std::atomic<int> g_layoutsElsewhere{0};

// A row cell that notes on which thread it is laid out: the second half of a fill ends with a
// layout, and that half belongs to the main thread.
void probeLayout(Object* self, SEL) {
  (isMainThread() ? g_layoutsOnMain : g_layoutsElsewhere)++;
  static_cast<ZentakCell*>(self)->ZentakCell::layoutSubviews();
}
Class probeCellClass() {
  static const Class cls =
      ClassBuilder<ZentakCell>("ProbeZentakCell", ZentakCell::staticClass()).imp("layoutSubviews", &probeLayout).done();
  return cls;
}

std::atomic<bool> g_listDestroyed{false};
std::atomic<bool> g_listDestroyedOnMain{false};

// A list that notes on which thread it goes.
class ProbeList : public ZentakDownloadsViewController {
 public:
  using ZentakDownloadsViewController::ZentakDownloadsViewController;
  ~ProbeList() override {
    g_listDestroyedOnMain = isMainThread();
    g_listDestroyed = true;
  }
  static Class staticClass() {
    static const Class cls = ClassBuilder<ProbeList>("ProbeDownloadsList", ZentakDownloadsViewController::staticClass()).done();
    return cls;
  }
};

fakes::DownloadRef download(const std::string& title, std::int64_t done) {
  return fakes::makeDownload({.title = title, .fraction = 0.5, .done = done, .total = 4096,
                              .startedSecondsAgo = 10, .thumbnailURL = "https://art.example/" + title, .now = kNow});
}

id arrayOf(const std::vector<fakes::DownloadRef>& downloads) { return NSArray::make({downloads.begin(), downloads.end()}); }

struct ListConcurrency : ::testing::Test {
  void SetUp() override {
    setMainThreadToCurrent();
    useVirtualClock(kNow);
    // Artwork addresses are never fetched for real in a test.
    setURLReader([](const std::string&) { return std::optional<std::vector<std::uint8_t>>{}; });
  }
  void TearDown() override { setURLReader({}); }
};

TEST_F(ListConcurrency, FirstHalfOfTheFillRunsOffTheMainThreadAndTheSecondOnIt) {
  std::atomic<int> readsOnMain{0}, readsElsewhere{0}, artworkOnMain{0}, artworkElsewhere{0};
  setURLReader([&](const std::string&) -> std::optional<std::vector<std::uint8_t>> {
    (isMainThread() ? artworkOnMain : artworkElsewhere)++;
    return std::nullopt;
  });
  std::vector<fakes::DownloadRef> downloads;
  for (int i = 0; i < 4; ++i) {
    downloads.push_back(download("app" + std::to_string(i), 1024));
    downloads.back()->onRead = [&] { (isMainThread() ? readsOnMain : readsElsewhere)++; };
  }
  auto list = ZentakDownloadsViewController::make();
  list->setApplications(arrayOf(downloads));
  auto table = list->tableView();
  table->registerClassForCellReuseIdentifier(probeCellClass(), "Cell");
  table->reloadData();
  NSRunLoop::mainRunLoop().runUntilIdle();

  EXPECT_EQ(readsOnMain.load(), 0);
  EXPECT_GE(readsElsewhere.load(), 4);
  EXPECT_EQ(artworkOnMain.load(), 0);
  EXPECT_GE(artworkElsewhere.load(), 4);
  EXPECT_EQ(g_layoutsElsewhere.load(), 0);
  EXPECT_GE(g_layoutsOnMain.load(), 4);
  for (int i = 0; i < 4; ++i) {
    auto cell = std::dynamic_pointer_cast<ZentakCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(i, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->nameLabel()->text(), "app" + std::to_string(i));
  }
}

// The fills hold the list until they are done; when they hold the last reference, the list must
// still go on the main thread, where its timer and its views live.
TEST_F(ListConcurrency, AListReleasedWhileItsRowsAreFilledGoesOnTheMainThread) {
  std::atomic<bool> open{false};
  std::atomic<int> waiting{0};
  std::vector<fakes::DownloadRef> downloads;
  for (int i = 0; i < 3; ++i) {
    downloads.push_back(download("app" + std::to_string(i), 100));
    downloads.back()->onRead = [&] {
      ++waiting;
      while (!open.load()) std::this_thread::yield();
    };
  }
  auto list = std::dynamic_pointer_cast<ZentakDownloadsViewController>(
      UITableViewController::make(UITableViewStylePlain, ProbeList::staticClass()));
  ASSERT_NE(list, nullptr);
  list->setApplications(arrayOf(downloads));
  list->tableView()->reloadData();
  while (waiting.load() < 3) std::this_thread::yield();  // every first half is under way
  list.reset();
  EXPECT_FALSE(g_listDestroyed.load());
  open = true;
  NSRunLoop::mainRunLoop().runUntilIdle();
  EXPECT_TRUE(g_listDestroyed.load());
  EXPECT_TRUE(g_listDestroyedOnMain.load());
}

// Refreshes read the arrays on workers while the main thread swaps them and the store moves the
// figures; ThreadSanitizer reports any unguarded sharing.
TEST_F(ListConcurrency, RefreshesWhileTheArraysAreSwapped) {
  std::vector<fakes::DownloadRef> all;
  for (int i = 0; i < 5; ++i) all.push_back(download("app" + std::to_string(i), 1024));
  const id five = arrayOf(all);
  const id two = arrayOf({all[3], all[4]});
  auto list = ZentakDownloadsViewController::make();
  list->setApplications(five);
  list->setMusicsAndVideos(two);
  auto table = list->tableView();
  table->reloadData();
  for (int tick = 0; tick < 12; ++tick) {
    list->setApplications(tick % 2 ? five : two);
    for (auto& d : all) d->done = 1024 * (tick + 1);
    NSRunLoop::mainRunLoop().runFor(ZentakDownloadsViewController::kRefreshInterval);
  }
  NSRunLoop::mainRunLoop().runFor(ZentakDownloadsViewController::kRefreshInterval);
  ASSERT_EQ(table->numberOfRowsInSection(0), 5);
  for (int i = 0; i < 5; ++i) {
    auto cell = std::dynamic_pointer_cast<ZentakCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(i, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->nameLabel()->text(), "app" + std::to_string(i));
    EXPECT_EQ(cell->infoLabel()->text().value_or("").substr(0, 8), "12.00 KB");
  }
}

}  // namespace
