// A fixture with a device root of its own: a temporary directory that the process's device paths
// resolve under, empty at the start of every test. The process sets it once (the platform keeps
// every root it is given) and removes it when it ends, so a binary run whole uses one root too.
#pragma once

#include "foundation/DeviceFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class DeviceRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = processRoot().path;
    ASSERT_FALSE(root_.empty());
    if (DeviceRoot::get() != root_) DeviceRoot::set(root_);
    empty();
  }
  void TearDown() override { empty(); }
  std::string root_;

 private:
  struct TemporaryRoot {
    TemporaryRoot() {
      char tmpl[] = "/tmp/zk-devroot-XXXXXX";
      if (::mkdtemp(tmpl) != nullptr) path = tmpl;
    }
    ~TemporaryRoot() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string path;
  };
  static const TemporaryRoot& processRoot() {
    static const TemporaryRoot root;
    return root;
  }
  void empty() const {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec))
      std::filesystem::remove_all(it->path(), ec);
  }
};
