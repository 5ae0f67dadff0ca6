// A home screen on a virtual clock, and the lookups an injected library makes, written the way it
// makes them: classes by name, every value by message with the types it uses.
#pragma once

#include "foundation/RunLoop.h"
#include "springboard/SpringBoardModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

class HomeScreenTest : public ::testing::Test {
 protected:
  static constexpr NSTimeInterval kStart = 500000000;  // 2016-11-05, in seconds since 2001
  HomeScreenTest() : clock_(useVirtualClock(kStart)) { setMainThreadToCurrent(); }

  DownloadRequest request(const std::string& bundleID, std::int64_t total = 1000, const std::string& folder = {}) {
    DownloadRequest r;
    r.bundleID = bundleID;
    r.name = "App " + bundleID;
    r.bytesTotal = total;
    r.folder = folder;
    return r;
  }
  void start(const std::string& bundleID, std::int64_t total = 1000, const std::string& folder = {}) {
    std::string error;
    ASSERT_TRUE(model_.startDownload(request(bundleID, total, folder), &error)) << error;
  }

  std::shared_ptr<VirtualClock> clock_;
  SpringBoardModel model_;
};

inline std::optional<std::string> textOf(const id& object) { return stringOf(object); }

inline std::vector<id> itemsOf(const id& array) {
  auto a = std::dynamic_pointer_cast<NSArray>(array);
  return a ? a->items() : std::vector<id>{};
}

inline id softwareDownloads() {
  return send<id>(send<id>(objc_getClass("SSDownloadManager"), "softwareDownloadManager"_sel), "downloads"_sel);
}

// The last running software download whose bundle identifier is that of the view's icon.
inline id downloadOfIconView(const id& iconView) {
  auto wanted = textOf(send<id>(send<id>(iconView, "icon"_sel), "applicationBundleID"_sel));
  id found;
  for (const id& d : itemsOf(softwareDownloads())) {
    auto bundle = textOf(send<id>(send<id>(d, "metadata"_sel), "bundleIdentifier"_sel));
    if (wanted && bundle == wanted) found = d;
  }
  return found;
}
