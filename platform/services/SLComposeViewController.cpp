/*
 * Creates share sheets for the one service type it knows, and ends them by dismissal followed by a
 * completion handler. The factory and the availability message share one test, so a sheet is made
 * only where availability is answered with true. Text and links then pass through setters that
 * check isEditable, and done and cancel both go through finish.
 */
#include "services/SLComposeViewController.h"

#include "services/DeviceProfile.h"

// Set up during dynamic initialisation and dereferenced by isAvailableForServiceType, which
// therefore must not be called from another file's static initialisers.
const NSStringRef SLServiceTypeTwitter = NSStr("com.apple.social.twitter");

namespace {
SLComposeViewController* sheet(Object* self) { return static_cast<SLComposeViewController*>(self); }
id msgComposerForService(Class, id serviceType) {
  return SLComposeViewController::composeViewControllerForServiceType(serviceType);
}
bool msgIsAvailable(Class, id serviceType) { return SLComposeViewController::isAvailableForServiceType(serviceType); }
id msgServiceType(Object* self, SEL) { return NSStr(sheet(self)->serviceType()); }
}  // namespace

Class SLComposeViewController::staticClass() {
  static const Class cls =
      ClassBuilder<SLComposeViewController>("SLComposeViewController", UIViewController::staticClass())
          .classMethod<&msgComposerForService>("composeViewControllerForServiceType:")
          .classMethod<&msgIsAvailable>("isAvailableForServiceType:")
          .imp("serviceType", &msgServiceType)
          .method<&SLComposeViewController::setInitialText>("setInitialText:")
          .method<&SLComposeViewController::addURL>("addURL:")
          .method<&SLComposeViewController::completionHandler>("completionHandler")
          .method<&SLComposeViewController::setCompletionHandler>("setCompletionHandler:")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(SLComposeViewController)

bool SLComposeViewController::isAvailableForServiceType(const id& serviceType) {
  const auto type = stringOf(serviceType);
  // The optional is tested first, since the comparison dereferences it; the profile is read only
  // for a matching type.
  return type && *type == SLServiceTypeTwitter->value() && zk::services::deviceProfile().hasTwitter;
}

std::shared_ptr<SLComposeViewController> SLComposeViewController::composeViewControllerForServiceType(
    const id& serviceType) {
  // Passing this test also proves that serviceType holds a string, which the dereference below
  // relies on.
  if (!isAvailableForServiceType(serviceType)) return nullptr;
  auto composer = makeController<SLComposeViewController>(staticClass());
  if (composer) composer->serviceType_ = *stringOf(serviceType);
  return composer;
}

bool SLComposeViewController::setInitialText(id text) {
  const auto value = stringOf(text);
  if (!value || !isEditable()) return false;
  text_ = *value;
  return true;
}

bool SLComposeViewController::addURL(id url) {
  auto link = std::dynamic_pointer_cast<NSURL>(url);
  if (!link || !isEditable()) return false;
  urls_.push_back(std::move(link));
  return true;
}

void SLComposeViewController::finish(SLComposeViewControllerResult result) {
  if (finished_) return;
  // Set first, so a done or cancel made during the dismissal or from the handler returns at once.
  // It also keeps the sheet uneditable after dismissal, when it may have no presenting controller
  // any more.
  finished_ = true;
  auto keep = selfController();
  // The completion passed is empty: the handler below runs as soon as this send returns, not when
  // the dismissal reports its end.
  send(this, "dismissViewControllerAnimated:completion:"_sel, true, std::function<void()>{});
  // Called through a local copy, so a handler that replaces or clears completionHandler does not
  // destroy the function being run.
  if (auto handler = completion_) handler(result);
}
