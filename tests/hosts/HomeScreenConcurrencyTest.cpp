// The home screen's background readers (an injected library's per-second figures and list rows)
// walk downloads, icons and placeholders on the global queue while the main thread changes them.
// Run under ThreadSanitizer, this must stay free of data races.
#include "HomeScreenFixture.h"

#include <atomic>
#include <future>

namespace {

// One background look at everything a reader touches, by message, as such a reader makes it.
int readEverything(const std::vector<id>& iconViews) {
  int seen = 0;
  for (const id& view : iconViews) {
    id icon = send<id>(view, "icon"_sel);
    if (textOf(send<id>(icon, "applicationBundleID"_sel))) ++seen;
    if (isKindOfClass(icon, objc_getClass("SBDownloadingIcon"))) {
      id placeholder = send<id>(icon, "appPlaceholder"_sel);
      seen += send<bool>(placeholder, "isDownloading"_sel) + send<bool>(placeholder, "isInstalling"_sel) +
              send<bool>(placeholder, "isCancelable"_sel);
      if (textOf(send<id>(placeholder, "applicationDisplayName"_sel))) ++seen;
    }
    if (id download = downloadOfIconView(view)) {
      seen += send<double>(download, "percentComplete"_sel) >= 0;
      seen += send<std::int64_t>(download, "bytesDownloaded"_sel) >= 0;
      seen += send<std::int64_t>(download, "bytesTotal"_sel) > 0;
      seen += send<bool>(download, "isPaused"_sel);
      id dictionary = send<id>(send<id>(download, "metadata"_sel), "dictionary"_sel);
      if (auto d = std::dynamic_pointer_cast<NSDictionary>(dictionary)) seen += d->objectForKey("purchaseDate") != nullptr;
    }
    if (isKindOfClass(view, objc_getClass("SBFolderIconView")))
      for (const id& inside : itemsOf(send<id>(send<id>(view, "folder"_sel), "allIcons"_sel)))
        seen += textOf(send<id>(inside, "applicationBundleID"_sel)).has_value();
  }
  Class placeholders = objc_getClass("SBApplicationPlaceholderController");
  for (const id& p : itemsOf(send<id>(send<id>(placeholders, "sharedInstance"_sel), "placeholdersByDisplayID"_sel)))
    seen += send<bool>(p, "isPaused"_sel);
  Class apps = objc_getClass("SBApplicationController");
  seen += static_cast<int>(itemsOf(send<id>(send<id>(apps, "sharedInstance"_sel), "allApplications"_sel)).size());
  return seen;
}

// What the per-second figures of an alert read of one icon view, and nothing else: no lock of the
// download manager orders these reads after the main thread's changes.
int readIcons(const std::vector<id>& iconViews) {
  int seen = 0;
  for (const id& view : iconViews) {
    id icon = send<id>(view, "icon"_sel);
    seen += textOf(send<id>(icon, "applicationBundleID"_sel)).has_value();
    if (!isKindOfClass(icon, objc_getClass("SBDownloadingIcon"))) continue;
    id placeholder = send<id>(icon, "appPlaceholder"_sel);
    seen += send<bool>(placeholder, "isDownloading"_sel) + send<bool>(placeholder, "isInstalling"_sel);
  }
  return seen;
}

// Runs a reader on the global queue until stopped, and waits for it however the test body ends.
class BackgroundReader {
 public:
  BackgroundReader(std::vector<id> views, int (*read)(const std::vector<id>&)) : views_(std::move(views)) {
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [this, read] {
      int total = 0;
      while (!stop_.load()) total += read(views_);
      total += read(views_);
      result_.set_value(total);
    });
  }
  ~BackgroundReader() { finish(); }
  int finish() {
    if (!joined_) {
      stop_.store(true);
      total_ = future_.get();
      joined_ = true;
    }
    return total_;
  }

 private:
  const std::vector<id> views_;
  std::atomic<bool> stop_{false};
  std::promise<int> result_;
  std::future<int> future_ = result_.get_future();
  bool joined_ = false;
  int total_ = 0;
};

TEST_F(HomeScreenTest, BackgroundReadersRaceNothingWhileTheHomeScreenChanges) {
  std::vector<std::string> active = {"com.example.a", "com.example.b", "com.example.c"};
  for (std::size_t i = 0; i < active.size(); ++i) start(active[i], 1 << 20, i == 2 ? "Folder" : "");
  ASSERT_TRUE(model_.installApp("com.example.installed", "Installed", "Folder"));
  std::vector<id> views;
  for (const auto& bundleID : active) views.push_back(model_.iconView(bundleID));
  views.push_back(model_.folderIconView("Folder"));

  BackgroundReader walker(views, &readEverything);
  BackgroundReader watcher(views, &readIcons);
  int next = 0;
  for (int round = 0; round < 300; ++round) {
    // The home screen rebuilds its icons now and then, handing each view its icon again.
    for (const id& view : views) send(view, "setIcon:"_sel, send<id>(view, "icon"_sel));
    for (const auto& bundleID : active) {
      ASSERT_TRUE(model_.setDownloadedBytes(bundleID, (round * 4099) % (1 << 20)));
      ASSERT_TRUE(model_.setDownloadState(bundleID, round % 3 == 0 ? DownloadState::Paused : DownloadState::Downloading));
    }
    if (round % 10 == 9) {
      // The oldest download installs and finishes (its icon view swaps icons); a new one starts.
      const std::string finished = active.front();
      active.erase(active.begin());
      ASSERT_TRUE(model_.setDownloadState(finished, DownloadState::Installing));
      ASSERT_TRUE(model_.finishDownload(finished));
      active.push_back("com.example.new" + std::to_string(next++));
      start(active.back(), 1 << 20, next % 2 ? "Folder" : "");
    }
    if (round % 25 == 24) {
      ASSERT_TRUE(model_.cancelDownload(active.back()));
      active.back() = "com.example.new" + std::to_string(next++);
      start(active.back(), 1 << 20, "Folder");
    }
  }
  EXPECT_GT(walker.finish(), 0);
  EXPECT_GT(watcher.finish(), 0);
}

}  // namespace
