// What other threads may touch: image decoding (artwork is read off the main thread) and the
// device, screen and application answers, while the main thread changes them.
#include "uikit/UIApplication.h"
#include "uikit/UIDevice.h"
#include "uikit/UIImage.h"
#include "uikit/UIScreen.h"

#include "foundation/DeviceFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(UIKitConcurrency, DecodingAndDeviceAnswersFromOtherThreads) {
  auto png = readHostFile(std::string(ZK_UIKIT_FIXTURES) + "/artwork-100x100.png");
  auto jpeg = readHostFile(std::string(ZK_UIKIT_FIXTURES) + "/photo-64x48.jpg");
  // Checked before any thread starts: a failed ASSERT returns from the test, and destroying a
  // thread that is still joinable would end the process.
  ASSERT_TRUE(png && jpeg);
  std::atomic<int> decoded{0};
  std::atomic<int> opened{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    // The loop variable t is copied because it changes while the workers run; the counters and
    // image data are shared by reference and outlive the joins.
    workers.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        auto image = UIImage::imageWithData(i % 2 ? *png : *jpeg);
        if (image && image->size().width > 0) ++decoded;
        (void)UIDevice::currentDevice()->userInterfaceIdiom();
        (void)UIDevice::currentDevice()->systemVersion();
        (void)UIScreen::mainScreen()->scale();
        if (UIApplication::sharedApplication()->openURL(NSURL::URLWithString("https://example.com/" + std::to_string(t))))
          ++opened;
      }
    });
  }
  // Runs alongside the workers, so their reads meet changing values; their results are not
  // compared, since either setting may be seen.
  for (int i = 0; i < 50; ++i) {
    UIDevice::currentDevice()->setUserInterfaceIdiom(i % 2);
    UIDevice::currentDevice()->setSystemVersion(i % 2 ? "7.1" : "8.4");
    UIScreen::mainScreen()->setScale(i % 2 ? 2.0f : 1.0f);
    UIApplication::sharedApplication()->declareURLScheme("scheme" + std::to_string(i));
    (void)UIApplication::sharedApplication()->urlRequests();
  }
  for (auto& w : workers) w.join();
  // Four workers with 20 rounds each give 80, ten of each image format per worker.
  EXPECT_EQ(decoded.load(), 80);
  EXPECT_EQ(opened.load(), 80);
  EXPECT_EQ(UIApplication::sharedApplication()->urlRequests().size(), 80u);
}

}  // namespace
