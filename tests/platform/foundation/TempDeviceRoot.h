// A fresh device root for one test, removed afterwards.
#pragma once

#include "foundation/DeviceFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class TempDeviceRoot {
 public:
  TempDeviceRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zk-device-XXXXXX").string();
    // mkdtemp fills in the X's in place, so it needs a writable buffer and path_ is taken only
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary device root";
    path_ = pattern;
    DeviceRoot::set(path_);
  }
  ~TempDeviceRoot() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string host(const std::string& devicePath) const { return path_ + devicePath; }

 private:
  std::string path_;
};
