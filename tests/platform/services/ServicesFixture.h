// A fresh device profile and a visible window with a root controller to present from, for the
// services' tests; every test of a binary run whole starts from the same device.
#pragma once

#include "services/DeviceProfile.h"

#include "uikit/UIViewController.h"
#include "uikit/UIWindow.h"

#include <gtest/gtest.h>

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zk::services::setDeviceProfile({});
    window_ = UIWindow::make();
    root_ = UIViewController::make();
    window_->setRootViewController(root_);
    window_->makeKeyAndVisible();
  }
  void TearDown() override { zk::services::setDeviceProfile({}); }
  void present(const UIViewControllerRef& controller) {
    send(root_, "presentViewController:animated:completion:"_sel, id(controller), true, std::function<void()>{});
  }

  std::shared_ptr<VirtualClock> clock_ = useVirtualClock(0);
  std::shared_ptr<UIWindow> window_;
  UIViewControllerRef root_;
};
