#include "foundation/DeviceFiles.h"

#include "TempDeviceRoot.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

TEST(DeviceRoot, ResolvesDevicePathsUnderTheRootOnly) {
  DeviceRoot::set("/srv/device/");
  EXPECT_EQ(DeviceRoot::get(), "/srv/device");
  struct Case {
    const char* path;
    std::optional<std::string> host;
  };
  const Case cases[] = {
      {"/var/mobile/Library/Preferences/x.plist", "/srv/device/var/mobile/Library/Preferences/x.plist"},
      {"/", "/srv/device"},
      {"//var//./mobile/", "/srv/device/var/mobile"},
      {"/var/tmp/../mobile", "/srv/device/var/mobile"},
      {"/..", std::nullopt},
      {"/var/../../etc/passwd", std::nullopt},
      {"var/mobile", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DeviceRoot::resolve(c.path), c.host) << c.path;
  EXPECT_EQ(DeviceRoot::resolve(std::string("/a\0b", 4)), std::nullopt);
}

TEST(DeviceRoot, WithoutARootNothingResolves) {
  DeviceRoot::set("");
  EXPECT_EQ(DeviceRoot::resolve("/var/mobile"), std::nullopt);
  EXPECT_FALSE(NSFileManager::defaultManager()->writeAtomically("/x", {1}));
}

TEST(NSFileManager, CreatesReadsWritesAndRemoves) {
  TempDeviceRoot root;
  auto fm = NSFileManager::defaultManager();
  EXPECT_FALSE(fm->fileExistsAtPath("/var/mobile/a.txt"));
  std::string error;
  EXPECT_FALSE(fm->writeAtomically("/var/mobile/a.txt", {1, 2}, &error));  // no directory yet
  EXPECT_FALSE(error.empty());
  ASSERT_TRUE(fm->createDirectoryAtPath("/var/mobile"));
  EXPECT_TRUE(fm->createDirectoryAtPath("/var/mobile"));  // already there
  ASSERT_TRUE(fm->writeAtomically("/var/mobile/a.txt", {1, 2}, &error)) << error;
  EXPECT_TRUE(fm->fileExistsAtPath("/var/mobile/a.txt"));
  EXPECT_EQ(fm->contentsAtPath("/var/mobile/a.txt"), (std::vector<std::uint8_t>{1, 2}));
  struct stat st{};
  ASSERT_EQ(::stat(root.host("/var/mobile/a.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // a new file is the owner's alone
  ::chmod(root.host("/var/mobile/a.txt").c_str(), 0644);
  ASSERT_TRUE(fm->writeAtomically("/var/mobile/a.txt", {3}));
  ASSERT_EQ(::stat(root.host("/var/mobile/a.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);  // a replaced file keeps its permissions
  EXPECT_EQ(fm->contentsAtPath("/var/mobile/a.txt"), (std::vector<std::uint8_t>{3}));
  EXPECT_EQ(fm->contentsAtPath("/var/mobile"), std::nullopt);  // a directory is no file

  EXPECT_TRUE(fm->removeItemAtPath("/var/mobile/a.txt"));
  EXPECT_FALSE(fm->removeItemAtPath("/var/mobile/a.txt"));  // nothing left to remove
  EXPECT_FALSE(fm->fileExistsAtPath("/var/mobile/a.txt"));
  EXPECT_FALSE(fm->removeItemAtPath("/"));
  EXPECT_FALSE(fm->removeItemAtPath("/../.."));
  EXPECT_TRUE(std::filesystem::exists(root.path()));
}

}  // namespace
