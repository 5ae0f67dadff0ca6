/*
 * Checks that the device identity code reads through the MobileGestalt call, the CoreFoundation
 * version value and the profile getter follows whatever profile was last set. Each test sets a
 * profile with setDeviceProfile and then reads it back by one of those routes. The profile
 * outlives a single test, so the fixture puts the default back around each one.
 */
#include "services/CoreFoundationVersion.h"
#include "services/DeviceProfile.h"
#include "services/MobileGestalt.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

class DeviceAnswersTest : public ::testing::Test {
 protected:
  // Resetting both before and after means a test neither inherits a profile left by another suite
  // nor passes its own on.
  void SetUp() override { zk::services::setDeviceProfile({}); }
  void TearDown() override { zk::services::setDeviceProfile({}); }
};

TEST_F(DeviceAnswersTest, MGCopyAnswerAnswersTheThreeKeysFromTheProfile) {
  struct Case {
    const char* name;
    id key;
    std::optional<std::string> byDefault;
    std::optional<std::string> onIPad;
  };
  const Case cases[] = {
      {"model", NSStr("ProductType"), "iPhone7,2", "iPad4,1"},
      {"system", NSStr("ProductVersion"), "8.1", "7.1.2"},
      {"build", NSStr("BuildVersion"), "12B411", "11D257"},
      {"another key", NSStr("UniqueDeviceID"), std::nullopt, std::nullopt},
      {"a key in other case", NSStr("producttype"), std::nullopt, std::nullopt},
      {"nil", nullptr, std::nullopt, std::nullopt},
      {"not a string", NSNumber::withInteger(1), std::nullopt, std::nullopt},
  };
  // Both sides are optionals, so a key with no answer has to give nullopt; an empty string would
  // not compare equal.
  for (const Case& c : cases) EXPECT_EQ(stringOf(MGCopyAnswer(c.key)), c.byDefault) << c.name;

  zk::services::DeviceProfile iPad;
  iPad.productType = "iPad4,1";
  iPad.productVersion = "7.1.2";
  iPad.buildVersion = "11D257";
  zk::services::setDeviceProfile(iPad);
  for (const Case& c : cases) {
    const id answer = MGCopyAnswer(c.key);
    EXPECT_EQ(stringOf(answer), c.onIPad) << c.name;
    EXPECT_EQ(answer == nullptr, !c.onIPad) << c.name;  // nil, not an empty string
  }
}

TEST_F(DeviceAnswersTest, TheCoreFoundationVersionFollowsTheProfile) {
  // A new process reads the default profile's value before anything has set it.
  EXPECT_EQ(kCFCoreFoundationVersionNumber, zk::services::DeviceProfile{}.coreFoundationVersion);
  EXPECT_TRUE(kCFCoreFoundationVersionNumber >= 793.0);

  zk::services::DeviceProfile older;
  older.coreFoundationVersion = 700.0;
  zk::services::setDeviceProfile(older);
  // The same comparison gave true for the default profile; with 700.0 it must turn false, so the
  // value is read anew after each change.
  EXPECT_FALSE(kCFCoreFoundationVersionNumber >= 793.0);
  EXPECT_EQ(zk::services::deviceProfile().coreFoundationVersion, 700.0);

  zk::services::DeviceProfile iOS7;
  iOS7.coreFoundationVersion = 847.20;
  zk::services::setDeviceProfile(iOS7);
  EXPECT_EQ(kCFCoreFoundationVersionNumber, 847.20);
}

TEST_F(DeviceAnswersTest, TheProfileReadsBackAsSet) {
  const zk::services::DeviceProfile byDefault = zk::services::deviceProfile();
  EXPECT_TRUE(byDefault.canSendMail);
  EXPECT_TRUE(byDefault.hasTwitter);
  zk::services::DeviceProfile set;
  set.canSendMail = false;
  set.hasTwitter = false;
  set.productType = "iPhone6,1";
  zk::services::setDeviceProfile(set);
  const zk::services::DeviceProfile read = zk::services::deviceProfile();
  EXPECT_FALSE(read.canSendMail);
  EXPECT_FALSE(read.hasTwitter);
  EXPECT_EQ(read.productType, "iPhone6,1");
  // This field was not assigned in `set`, so it still holds the default of a new DeviceProfile.
  EXPECT_EQ(read.productVersion, "8.1");
}

}  // namespace
