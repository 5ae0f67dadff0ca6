// The settings bundle's folders as a device holds them, copied from the source tree into the
// test's device root: ZentakSettings.bundle (artwork, lists, Info.plist) and the maker's shared
// BindleSettings.bundle. Plain copies: no reader runs while they are made.
#pragma once

#include "foundation/DeviceFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

inline void installBundleFolder(const std::string& from, const std::string& devicePath) {
  ASSERT_TRUE(NSFileManager::defaultManager()->createDirectoryAtPath(devicePath));
  const auto to = DeviceRoot::resolve(devicePath);
  ASSERT_TRUE(to.has_value()) << devicePath;
  std::filesystem::copy(from, *to,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

inline void installBundleFolders() {
  installBundleFolder(ZK_SETTINGS_RESOURCES, "/Library/PreferenceBundles/ZentakSettings.bundle");
  installBundleFolder(ZK_BINDLE_RESOURCES, "/Library/PreferenceBundles/BindleSettings.bundle");
}
