/*
 * Drives a mail composer through messages and direct calls, from asking whether mail can be sent
 * to ending with a result. The fixture's root controller presents the composer, finish() hands the
 * result to the delegate, and the delegate sends the dismissal. The composer does not take itself
 * off the screen, so the tests without a working delegate expect it to stay presented. The page
 * acting as delegate is owned by the fixture and must be alive when finish() runs if the result is
 * to arrive.
 */
#include "ServicesFixture.h"

#include "services/MFMailComposeViewController.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// A page that presents the composer and dismisses it when told the result, as the about page does.
class MailPage : public UIViewController {
 public:
  explicit MailPage(Class cls) : UIViewController(cls) {}
  // The class is built once, on first use, by the function-local static; later calls return the
  // same Class. The selector registered here is the one through which the composer's result
  // reaches didFinish.
  static Class staticClass() {
    static const Class cls = ClassBuilder<MailPage>("TestMailPage", UIViewController::staticClass())
                                 .method<&MailPage::didFinish>("mailComposeController:didFinishWithResult:error:")
                                 .done();
    return cls;
  }
  void didFinish(id composer, NSInteger result, id error) {
    results.push_back(result);
    sawComposer = composer;
    errors.push_back(error);
    // This message is what ends the presentation. It goes to the composer itself, with an empty
    // completion.
    send(composer, "dismissViewControllerAnimated:completion:"_sel, true, std::function<void()>{});
  }
  std::vector<NSInteger> results;
  std::vector<id> errors;
  id sawComposer;
};

class MailComposerTest : public ServicesTest {
 protected:
  MFMailComposeViewControllerRef presentedComposer() {
    auto composer = MFMailComposeViewController::make();
    send(composer, "setMailComposeDelegate:"_sel, id(page_));
    present(composer);
    return composer;
  }
  // The composer holds its delegate weakly, so this member is what keeps the page alive between
  // presenting and finishing.
  std::shared_ptr<MailPage> page_ = makeController<MailPage>(MailPage::staticClass());
};

TEST_F(MailComposerTest, CanSendMailAsTheDeviceSays) {
  const Class cls = objc_getClass("MFMailComposeViewController");
  ASSERT_NE(cls, nullptr);
  for (bool accounts : {true, false}) {
    zk::services::DeviceProfile profile;
    profile.canSendMail = accounts;
    // The class is asked again after each change, so an answer remembered from the first round
    // would fail the second.
    zk::services::setDeviceProfile(profile);
    EXPECT_EQ(send<bool>(cls, "canSendMail"_sel), accounts);
  }
}

TEST_F(MailComposerTest, KeepsWhatTheCallerFilledIn) {
  auto composer = MFMailComposeViewController::make();
  // The array mixes a string and a number to show that an unsuitable element is dropped alone and
  // the rest of the list is kept.
  send(composer, "setToRecipients:"_sel, id(NSArray::make({NSStr("help@example.com"), NSNumber::withInteger(7)})));
  send(composer, "setSubject:"_sel, id(NSStr("Zentak com.pellworth.zentak Support")));
  send(composer, "setMessageBody:isHTML:"_sel, id(NSStr("\n\nDevice information: iPhone7,2, iOS 8.1 (12B411)")), false);
  send(composer, "addAttachmentData:mimeType:fileName:"_sel, id(NSData::make({'o', 'k', '\n'})), id(NSStr("text/plain")),
       id(NSStr("tweaks.txt")));
  send(composer, "addAttachmentData:mimeType:fileName:"_sel, id(), id(NSStr("text/plain")), id(NSStr("empty.txt")));

  EXPECT_EQ(composer->toRecipients(), std::vector<std::string>{"help@example.com"});  // the number is no address
  EXPECT_EQ(composer->subject(), "Zentak com.pellworth.zentak Support");
  EXPECT_EQ(composer->messageBody(), "\n\nDevice information: iPhone7,2, iOS 8.1 (12B411)");
  EXPECT_FALSE(composer->isHTML());
  ASSERT_EQ(composer->attachments().size(), 1u);  // nil data adds nothing
  EXPECT_EQ(composer->attachments()[0].fileName, "tweaks.txt");
  EXPECT_EQ(composer->attachments()[0].mimeType, "text/plain");
  EXPECT_EQ(composer->attachments()[0].bytes, (std::vector<std::uint8_t>{'o', 'k', '\n'}));

  send(composer, "setMessageBody:isHTML:"_sel, id(NSStr("<b>hi</b>")), true);
  EXPECT_TRUE(composer->isHTML());
  // Nil replaces the earlier recipients with none; it is not ignored.
  send(composer, "setToRecipients:"_sel, id());
  EXPECT_TRUE(composer->toRecipients().empty());
}

TEST_F(MailComposerTest, EveryResultReachesTheDelegateWhichDismissesTheComposer) {
  for (MFMailComposeResult result : {MFMailComposeResultCancelled, MFMailComposeResultSaved, MFMailComposeResultSent,
                                     MFMailComposeResultFailed}) {
    // The page serves all rounds, so its results are emptied to let the check below expect exactly
    // one. The errors are not emptied, which is why only the last is looked at.
    page_->results.clear();
    auto composer = presentedComposer();
    ASSERT_EQ(root_->presentedViewController(), composer);
    EXPECT_TRUE(composer->finish(result));
    EXPECT_EQ(page_->results, std::vector<NSInteger>{result}) << result;
    EXPECT_EQ(page_->sawComposer, id(composer));
    EXPECT_EQ(page_->errors.back(), nullptr);
    EXPECT_EQ(root_->presentedViewController(), nullptr) << result;
    // Gives the animated dismissal its full transition time before the next round presents from
    // the same root.
    NSRunLoop::mainRunLoop().runFor(UIViewController::kTransitionDuration);
  }
}

TEST_F(MailComposerTest, AComposerEndsOnce) {
  auto composer = presentedComposer();
  EXPECT_TRUE(composer->finish(MFMailComposeResultSent));
  // The second call returns false and, as the single recorded result shows, does not reach the
  // delegate again.
  EXPECT_FALSE(composer->finish(MFMailComposeResultSent));
  EXPECT_EQ(page_->results, std::vector<NSInteger>{MFMailComposeResultSent});
  EXPECT_TRUE(composer->isFinished());
}

TEST_F(MailComposerTest, AComposerWhoseDelegateIsGoneDismissesNothing) {
  auto composer = presentedComposer();
  EXPECT_EQ(send<id>(composer, "mailComposeDelegate"_sel), id(page_));
  page_.reset();  // the delegate is weak: the composer does not keep the page
  EXPECT_EQ(send<id>(composer, "mailComposeDelegate"_sel), nullptr);
  composer->finish(MFMailComposeResultCancelled);
  EXPECT_EQ(root_->presentedViewController(), composer);
}

TEST_F(MailComposerTest, ADelegateWithoutTheMethodIsToldNothing) {
  auto composer = MFMailComposeViewController::make();
  auto plain = UIViewController::make();
  send(composer, "setMailComposeDelegate:"_sel, id(plain));
  present(composer);
  // Finishing still succeeds: the return value tells that the composer ended, not that a delegate
  // heard of it. Nobody sends the dismissal, so the composer stays presented.
  EXPECT_TRUE(composer->finish(MFMailComposeResultSent));
  EXPECT_EQ(root_->presentedViewController(), composer);
}

}  // namespace
