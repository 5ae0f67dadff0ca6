#include "services/CoreFoundationVersion.h"
#include "services/DeviceProfile.h"
#include "services/MobileGestalt.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// A host may change the profile while code of a bundle asks the device on a global queue: every
// reader sees one whole profile or the other, never a mix of fields being written.
TEST(DeviceProfileConcurrencyTest, ReadersSeeWholeProfilesWhileTheHostChangesIt) {
  zk::services::DeviceProfile iOS7;
  iOS7.productType = "iPhone5,2";
  iOS7.productVersion = "7.1";
  iOS7.coreFoundationVersion = 847.20;
  const zk::services::DeviceProfile iOS8;

  std::atomic<bool> stop{false};
  std::atomic<int> mixed{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 3; ++i) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        const auto profile = zk::services::deviceProfile();
        const bool seven = profile.productType == iOS7.productType && profile.productVersion == iOS7.productVersion;
        const bool eight = profile.productType == iOS8.productType && profile.productVersion == iOS8.productVersion;
        if (!seven && !eight) ++mixed;
        const auto type = stringOf(MGCopyAnswer(NSStr("ProductType")));
        if (type != iOS7.productType && type != iOS8.productType) ++mixed;
        const double cf = kCFCoreFoundationVersionNumber;
        if (cf != iOS7.coreFoundationVersion && cf != iOS8.coreFoundationVersion) ++mixed;
      }
    });
  }
  for (int i = 0; i < 2000; ++i) zk::services::setDeviceProfile(i % 2 ? iOS7 : iOS8);
  stop = true;
  for (auto& t : readers) t.join();
  EXPECT_EQ(mixed.load(), 0);
}

}  // namespace
