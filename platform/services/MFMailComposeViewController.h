// The mail composer: a controller the caller fills in (recipients, subject, body, attachments),
// presents modally with presentViewController:animated:completion: and hears back from through
// its mail compose delegate once the user has sent, saved or cancelled the mail, or sending has
// failed. The composer never dismisses itself: the delegate does, as on the device.
//
// Messages: class "canSendMail" (bool: whether the device has a mail account, from the device
// profile); "mailComposeDelegate", "setMailComposeDelegate:" (weak); "setToRecipients:" (an
// NSArray of NSString; other objects in it are skipped); "setSubject:" (NSString);
// "setMessageBody:isHTML:" (NSString, bool); "addAttachmentData:mimeType:fileName:" (NSData,
// NSString, NSString; nil data adds nothing).
//
// The delegate is sent "mailComposeController:didFinishWithResult:error:" (id composer, NSInteger
// result, id error), when it answers it. There is no error object on this platform: the error is
// always nil, a failure shows in the result alone.
//
// The host (and tests) read what the user would see with the C++ accessors, and end the
// composer with finish(result), the user's tap on Send, Save draft or Cancel. Main thread.
#pragma once

#include "uikit/UIViewController.h"

#include <cstdint>
#include <string>
#include <vector>

enum MFMailComposeResult : NSInteger {
  MFMailComposeResultCancelled = 0,
  MFMailComposeResultSaved = 1,
  MFMailComposeResultSent = 2,
  MFMailComposeResultFailed = 3,
};

struct MailAttachment {
  std::string fileName;
  std::string mimeType;
  std::vector<std::uint8_t> bytes;
};

class MFMailComposeViewController : public UIViewController {
 public:
  explicit MFMailComposeViewController(Class cls) : UIViewController(cls) {}
  static Class staticClass();
  static std::shared_ptr<MFMailComposeViewController> make();  // alloc + init through the runtime
  static bool canSendMail();

  id mailComposeDelegate() const { return delegate_.lock(); }
  void setMailComposeDelegate(id delegate) { delegate_ = delegate; }
  void setToRecipients(id recipients);
  void setSubject(id subject);
  void setMessageBody(id body, bool isHTML);
  void addAttachmentData(id data, id mimeType, id fileName);

  const std::vector<std::string>& toRecipients() const { return recipients_; }
  const std::string& subject() const { return subject_; }
  const std::string& messageBody() const { return body_; }
  bool isHTML() const { return isHTML_; }
  const std::vector<MailAttachment>& attachments() const { return attachments_; }

  // The user ends the composer: tells the delegate, when there is one that answers the message.
  // A composer ends once: false, telling nobody, when it has ended already.
  bool finish(MFMailComposeResult result);
  bool isFinished() const { return finished_; }

 private:
  weak_id delegate_;
  std::vector<std::string> recipients_;
  std::string subject_;
  std::string body_;
  bool isHTML_ = false;
  std::vector<MailAttachment> attachments_;
  bool finished_ = false;
};
using MFMailComposeViewControllerRef = std::shared_ptr<MFMailComposeViewController>;
