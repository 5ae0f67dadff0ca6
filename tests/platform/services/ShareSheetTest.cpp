/*
 * Exercises the share sheet from its creation for a service, through filling it in and presenting
 * it, to its ending by done or cancel. The device profile decides whether a sheet can be made, so
 * it has to be set before the class is asked. Presenting closes the sheet to further changes, and
 * ending it both dismisses it and calls the completion handler, if there is one. Unlike the mail
 * composer, the sheet needs no outside help to leave the screen.
 */
#include "ServicesFixture.h"

#include "services/SLComposeViewController.h"

#include <optional>
#include <vector>

namespace {

class ShareSheetTest : public ServicesTest {
 protected:
  // Goes through the class message as a bundle would. The result is null when the service is
  // unavailable, so callers check it before use.
  static SLComposeViewControllerRef sheetFor(const id& serviceType) {
    return send<SLComposeViewControllerRef>(objc_getClass("SLComposeViewController"),
                                            "composeViewControllerForServiceType:"_sel, serviceType);
  }
  // Replaces the whole profile, so all fields other than hasTwitter return to their defaults.
  static void setTwitter(bool present) {
    zk::services::DeviceProfile profile;
    profile.hasTwitter = present;
    zk::services::setDeviceProfile(profile);
  }
};

TEST_F(ShareSheetTest, ASheetExistsOnlyForTheDevicesService) {
  EXPECT_EQ(SLServiceTypeTwitter->value(), "com.apple.social.twitter");
  struct Case {
    const char* name;
    bool deviceHasTwitter;
    id serviceType;
    bool expectSheet;
  };
  const Case cases[] = {
      {"twitter on a device with it", true, SLServiceTypeTwitter, true},
      {"an equal string, not the constant", true, NSStr("com.apple.social.twitter"), true},
      {"twitter on a device without it", false, SLServiceTypeTwitter, false},
      {"a service the platform does not know", true, NSStr("com.apple.social.facebook"), false},
      {"nil", true, nullptr, false},
  };
  for (const Case& c : cases) {
    setTwitter(c.deviceHasTwitter);
    auto sheet = sheetFor(c.serviceType);
    EXPECT_EQ(sheet != nullptr, c.expectSheet) << c.name;
    // The availability answer has to agree with whether a sheet was made, for nil and unknown
    // services too.
    EXPECT_EQ(send<bool>(objc_getClass("SLComposeViewController"), "isAvailableForServiceType:"_sel, c.serviceType),
              c.expectSheet)
        << c.name;
    if (sheet) {
      EXPECT_EQ(stringOf(send<id>(sheet, "serviceType"_sel)), "com.apple.social.twitter") << c.name;
    }
  }
}

TEST_F(ShareSheetTest, TextAndLinksCanBeSetUntilTheSheetIsPresented) {
  auto sheet = sheetFor(SLServiceTypeTwitter);
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(send<bool>(sheet, "setInitialText:"_sel, id(NSStr("I love #Zentak by @Pellworth"))));
  EXPECT_TRUE(send<bool>(sheet, "addURL:"_sel, id(NSURL::URLWithString("https://example.com/package/zentak/"))));
  EXPECT_FALSE(send<bool>(sheet, "addURL:"_sel, id()));
  EXPECT_FALSE(send<bool>(sheet, "addURL:"_sel, id(NSStr("https://example.com"))));  // a string is no URL
  EXPECT_FALSE(send<bool>(sheet, "setInitialText:"_sel, id()));

  // From here the setters must return false and leave the stored values alone; the checks after
  // them read the original text and the single link.
  present(sheet);
  EXPECT_FALSE(send<bool>(sheet, "setInitialText:"_sel, id(NSStr("changed"))));
  EXPECT_FALSE(send<bool>(sheet, "addURL:"_sel, id(NSURL::URLWithString("https://example.com/other"))));
  EXPECT_EQ(sheet->initialText(), "I love #Zentak by @Pellworth");
  ASSERT_EQ(sheet->urls().size(), 1u);
  EXPECT_EQ(sheet->urls()[0]->absoluteString(), "https://example.com/package/zentak/");
}

TEST_F(ShareSheetTest, EndingDismissesTheSheetAndTellsTheHandlerOnce) {
  struct Case {
    const char* name;
    // A pointer to member lets one loop body run both endings, each paired with the result its
    // handler should receive.
    void (SLComposeViewController::*end)();
    NSInteger result;
  };
  const Case cases[] = {
      {"posted", &SLComposeViewController::done, SLComposeViewControllerResultDone},
      {"cancelled", &SLComposeViewController::cancel, SLComposeViewControllerResultCancelled},
  };
  for (const Case& c : cases) {
    auto sheet = sheetFor(SLServiceTypeTwitter);
    std::vector<NSInteger> results;
    // The handler captures the local vector by reference, so both calls that end the sheet are
    // made within this iteration.
    send(sheet, "setCompletionHandler:"_sel, SLComposeViewController::CompletionHandler([&](NSInteger r) {
           results.push_back(r);
         }));
    present(sheet);
    ((*sheet).*c.end)();
    // Checked after the first ending and before the second, so the dismissal is known to come from
    // the first. The second call then must add nothing to results.
    EXPECT_EQ(root_->presentedViewController(), nullptr) << c.name;
    ((*sheet).*c.end)();
    EXPECT_EQ(results, std::vector<NSInteger>{c.result}) << c.name;
    // Lets the transition run out so that the next sheet can be presented from the same root.
    NSRunLoop::mainRunLoop().runFor(UIViewController::kTransitionDuration);
  }
}

TEST_F(ShareSheetTest, ASheetWithoutHandlerStillDismissesItself) {
  auto sheet = sheetFor(SLServiceTypeTwitter);
  // An unset handler comes back as an empty std::function, which converts to false.
  EXPECT_FALSE(send<SLComposeViewController::CompletionHandler>(sheet, "completionHandler"_sel));
  present(sheet);
  sheet->done();
  EXPECT_EQ(root_->presentedViewController(), nullptr);
  EXPECT_TRUE(sheet->isFinished());
}

}  // namespace
