// The share sheet of a social service. A bundle asks for one by service type, fills in the text
// and links, and presents it modally with presentViewController:animated:completion:; the sheet
// dismisses itself when the user posts or cancels.
//
// Messages: class "composeViewControllerForServiceType:" (NSString; nil when the device has no
// such service, see DeviceProfile::hasTwitter, or the type is unknown), class
// "isAvailableForServiceType:" (bool); "serviceType" (NSString); "setInitialText:" (NSString,
// bool result); "addURL:" (NSURL, bool result); "completionHandler", "setCompletionHandler:"
// (std::function<void(NSInteger)>, the SLComposeViewControllerResult). Text and links can be
// changed only until the sheet is presented (then the text is the user's): afterwards, and for
// nil, the setters answer false and change nothing.
//
// The host (and tests) read the sheet with the C++ accessors and end it with done() (the user
// posts) or cancel(). Main thread.
#pragma once

#include "foundation/URL.h"
#include "uikit/UIViewController.h"

#include <functional>
#include <string>
#include <vector>

// "com.apple.social.twitter"
extern const NSStringRef SLServiceTypeTwitter;

enum SLComposeViewControllerResult : NSInteger {
  SLComposeViewControllerResultCancelled = 0,
  SLComposeViewControllerResultDone = 1,
};

class SLComposeViewController : public UIViewController {
 public:
  using CompletionHandler = std::function<void(NSInteger result)>;

  explicit SLComposeViewController(Class cls) : UIViewController(cls) {}
  static Class staticClass();
  static bool isAvailableForServiceType(const id& serviceType);
  static std::shared_ptr<SLComposeViewController> composeViewControllerForServiceType(const id& serviceType);

  bool setInitialText(id text);
  bool addURL(id url);
  CompletionHandler completionHandler() const { return completion_; }
  void setCompletionHandler(CompletionHandler handler) { completion_ = std::move(handler); }

  const std::string& serviceType() const { return serviceType_; }
  const std::string& initialText() const { return text_; }
  const std::vector<NSURLRef>& urls() const { return urls_; }

  // The user ends the sheet: it dismisses itself (animated), then the completion handler, when
  // set, gets the result. A sheet ends once; later calls do nothing.
  void done() { finish(SLComposeViewControllerResultDone); }
  void cancel() { finish(SLComposeViewControllerResultCancelled); }
  bool isFinished() const { return finished_; }

 private:
  bool isEditable() const { return !finished_ && presentingViewController() == nullptr; }
  void finish(SLComposeViewControllerResult result);

  std::string serviceType_;
  std::string text_;
  std::vector<NSURLRef> urls_;
  CompletionHandler completion_;
  bool finished_ = false;
};
using SLComposeViewControllerRef = std::shared_ptr<SLComposeViewController>;
