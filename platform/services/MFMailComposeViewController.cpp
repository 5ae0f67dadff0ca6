/*
 * Gathers a draft mail from runtime messages and reports its end to a weakly held delegate. The
 * setters turn their object arguments into plain strings and bytes as they arrive, so the C++
 * accessors need no runtime objects. Recipients, subject and body are replaced by each call, while
 * attachments accumulate. Ending the composer does not depend on the draft: finish looks only at
 * whether it has run before.
 */
#include "services/MFMailComposeViewController.h"

#include "services/DeviceProfile.h"

namespace {
// A class message passes the Class first, which canSendMail does not take; this adapter drops it.
bool msgCanSendMail(Class) { return MFMailComposeViewController::canSendMail(); }
}  // namespace

Class MFMailComposeViewController::staticClass() {
  static const Class cls =
      ClassBuilder<MFMailComposeViewController>("MFMailComposeViewController", UIViewController::staticClass())
          .classMethod<&msgCanSendMail>("canSendMail")
          .method<&MFMailComposeViewController::mailComposeDelegate>("mailComposeDelegate")
          .method<&MFMailComposeViewController::setMailComposeDelegate>("setMailComposeDelegate:")
          .method<&MFMailComposeViewController::setToRecipients>("setToRecipients:")
          .method<&MFMailComposeViewController::setSubject>("setSubject:")
          .method<&MFMailComposeViewController::setMessageBody>("setMessageBody:isHTML:")
          .method<&MFMailComposeViewController::addAttachmentData>("addAttachmentData:mimeType:fileName:")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(MFMailComposeViewController)

std::shared_ptr<MFMailComposeViewController> MFMailComposeViewController::make() {
  return makeController<MFMailComposeViewController>(staticClass());
}

bool MFMailComposeViewController::canSendMail() { return zk::services::deviceProfile().canSendMail; }

void MFMailComposeViewController::setToRecipients(id recipients) {
  // Cleared before the type check, so nil or an object that is no array leaves no recipients
  // rather than the previous ones.
  recipients_.clear();
  const auto* array = dynamic_cast<const NSArray*>(recipients.get());
  if (array == nullptr) return;
  for (const id& item : array->items())
    if (auto address = stringOf(item)) recipients_.push_back(*address);
}

void MFMailComposeViewController::setSubject(id subject) { subject_ = stringOf(subject).value_or(""); }

void MFMailComposeViewController::setMessageBody(id body, bool isHTML) {
  body_ = stringOf(body).value_or("");
  isHTML_ = isHTML;
}

void MFMailComposeViewController::addAttachmentData(id data, id mimeType, id fileName) {
  const auto* bytes = dynamic_cast<const NSData*>(data.get());
  if (bytes == nullptr) return;
  // A missing name or type becomes an empty string; only missing data keeps the attachment out.
  attachments_.push_back({stringOf(fileName).value_or(""), stringOf(mimeType).value_or(""), bytes->bytes()});
}

bool MFMailComposeViewController::finish(MFMailComposeResult result) {
  if (finished_) return false;
  // Set before the delegate is messaged, so a delegate that calls finish again from its callback
  // gets false and is not told twice.
  finished_ = true;
  // Holds a strong reference through the callback, in which the delegate may drop the last other
  // one.
  auto keep = selfController();
  // The delegate is weak: a page that has gone away is told nothing, and the composer stays up.
  id delegate = delegate_.lock();
  if (respondsToSelector(delegate, "mailComposeController:didFinishWithResult:error:"_sel))
    send(delegate, "mailComposeController:didFinishWithResult:error:"_sel, id(keep), static_cast<NSInteger>(result), id());
  // True means that the composer has ended now, even when no delegate was there to hear it.
  return true;
}
