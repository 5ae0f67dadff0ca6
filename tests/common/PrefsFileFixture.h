// A device root of its own for each test, with the preference file written the way a device
// writes it (XML or binary), or replaced by raw bytes, or removed.
#pragma once

#include "foundation/DeviceFiles.h"
#include "foundation/PropertyList.h"
#include "common/Prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

class PrefsFileFixture : public ::testing::Test {
 public:
  void SetUp() override {
    char pattern[] = "/tmp/zk-prefs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    DeviceRoot::set(root_);
    ASSERT_TRUE(NSFileManager::defaultManager()->createDirectoryAtPath("/var/mobile/Library/Preferences"));
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  void writePrefs(const NSDictionary::Storage& entries, PlistFormat format) {
    const auto dict = NSDictionary::make(entries);
    if (format == PlistFormat::XML) {
      const WriteResult written = PlistWriteDictionaryAtomically(*dict, kPreferenceFilePath);
      ASSERT_TRUE(written.ok) << written.error;
    } else {
      const auto bytes = PlistSerialize(dict, PlistFormat::Binary);
      ASSERT_TRUE(bytes.has_value());
      writeRaw(*bytes);
    }
  }
  void writeRaw(const std::vector<std::uint8_t>& bytes) {
    std::string error;
    ASSERT_TRUE(NSFileManager::defaultManager()->writeAtomically(kPreferenceFilePath, bytes, &error)) << error;
  }
  void removePrefs() { NSFileManager::defaultManager()->removeItemAtPath(kPreferenceFilePath); }

 private:
  std::string root_;
};
