// What the tests of the settings bundle's file access start from: a device root of their own with
// the preference directory, a counter of the settings notifications posted, and the file's
// contents in a form that compares whole values.
#pragma once

#include "PostCounter.h"
#include "PrefsFileFixture.h"
#include "common/Prefs.h"
#include "foundation/PropertyList.h"

#include <optional>
#include <string>
#include <vector>

class SettingsFixture : public PrefsFileFixture {
 public:
  void SetUp() override {
    PrefsFileFixture::SetUp();
    posts_.emplace();
  }
  void TearDown() override {
    posts_.reset();
    PrefsFileFixture::TearDown();
  }

  // The settings notifications posted since the last call.
  std::vector<std::string> posts() { return posts_->take(); }
  static std::vector<std::string> onePost() { return {kSettingsChangedNotification}; }

  // A property-list value as XML text, so that nested values and number kinds compare too; "nil"
  // for no value.
  static std::string xmlOf(const id& value) {
    if (!value) return "nil";
    const auto bytes = PlistSerialize(value, PlistFormat::XML);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "not a property list";
  }
  static std::string xmlOf(const NSDictionary::Storage& entries) { return xmlOf(NSDictionary::make(entries)); }
  // The file as a reader finds it now.
  static std::string fileXml() { return xmlOf(PlistReadDictionaryFromFile(kPreferenceFilePath)); }

 private:
  std::optional<PostCounter> posts_;
};
