/*
 * Checks the shared device, screen and application objects, whose values the host sets by direct
 * calls and other code reads by message. Defaults are read before the setters run, because these
 * objects keep what they are given.
 */
#include "uikit/UIApplication.h"
#include "uikit/UIDevice.h"
#include "uikit/UIScreen.h"

#include <gtest/gtest.h>

namespace {

TEST(UIDeviceTest, TheHostSetsTheIdiom) {
  // The object reached by message and the one reached by currentDevice() are the same, so a value
  // set through one is read through the other.
  auto device = send<id>(UIDevice::staticClass(), "currentDevice"_sel);
  EXPECT_EQ(send<NSInteger>(device, "userInterfaceIdiom"_sel), UIUserInterfaceIdiomPhone);
  UIDevice::currentDevice()->setUserInterfaceIdiom(UIUserInterfaceIdiomPad);
  EXPECT_EQ(send<NSInteger>(device, "userInterfaceIdiom"_sel), UIUserInterfaceIdiomPad);
  UIDevice::currentDevice()->setSystemVersion("7.1.2");
  EXPECT_EQ(stringOf(send<id>(device, "systemVersion"_sel)), "7.1.2");
  EXPECT_EQ(stringOf(send<id>(device, "model"_sel)), "iPhone");
}

TEST(UIScreenTest, ScaleOneUntilTheHostSetsIt) {
  auto screen = UIScreen::mainScreen();
  EXPECT_EQ(send<CGFloat>(screen, "scale"_sel), 1.0f);
  screen->setScale(2);
  EXPECT_EQ(screen->scale(), 2.0f);
  // The frame starts 20 points down and ends at 20 + 548 = 568. It is in points, so a scale of 2
  // leaves it unchanged.
  EXPECT_EQ(screen->applicationFrame(), CGRectMake(0, 20, 320, 548));
}

TEST(UIApplicationTest, OpenedURLsAreRecordedAndSchemesComeFromTheHost) {
  auto app = send<std::shared_ptr<UIApplication>>(UIApplication::staticClass(), "sharedApplication"_sel);
  ASSERT_NE(app, nullptr);
  auto page = NSURL::URLWithString("https://apps.apple.com/us/app/id284882215");
  auto cydia = NSURL::URLWithString("cydia://package/com.example");
  EXPECT_TRUE(send<bool>(app, "canOpenURL:"_sel, id(page)));
  EXPECT_FALSE(send<bool>(app, "canOpenURL:"_sel, id(cydia)));
  EXPECT_TRUE(send<bool>(app, "openURL:"_sel, id(page)));
  EXPECT_FALSE(send<bool>(app, "openURL:"_sel, id(cydia)));
  // The scheme is declared with a capital and then matches "cydia", so case does not count.
  app->declareURLScheme("Cydia");
  EXPECT_TRUE(app->canOpenURL(cydia));
  // A nil URL is refused and leaves no record: three openURL: messages give two requests. The
  // canOpenURL: questions are not recorded either.
  EXPECT_FALSE(send<bool>(app, "openURL:"_sel, id{}));
  const auto requests = app->urlRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].url, "https://apps.apple.com/us/app/id284882215");
  EXPECT_TRUE(requests[0].opened);
  EXPECT_FALSE(requests[1].opened);
  EXPECT_EQ(app->openedURLs(), (std::vector<std::string>{"https://apps.apple.com/us/app/id284882215"}));
}

}  // namespace
