// The test bundle's first pane: a specifier list ("TestPrefs") whose rows post, restart the home
// screen, send mail, fetch a served file, open a link and show a themed alert, with a share
// button in the bar. It tints the bar on screen (the navigation bar of the navigation controller
// that holds its own), as a settings bundle does.
#include "SpecifierList.h"

#include "components/ThemedAlertView.h"
#include "foundation/RunLoop.h"
#include "foundation/Shell.h"
#include "foundation/URL.h"
#include "services/CoreFoundationVersion.h"
#include "services/MFMailComposeViewController.h"
#include "services/MobileGestalt.h"
#include "services/SLComposeViewController.h"
#include "uikit/UIAlertView.h"
#include "uikit/UIApplication.h"
#include "uikit/UIColor.h"
#include "uikit/UIDevice.h"
#include "uikit/UIImageView.h"
#include "uikit/UINavigationController.h"
#include "uikit/UISwitch.h"

#include <algorithm>

namespace {

constexpr const char* kBundlePath = "/Library/PreferenceBundles/TestPrefs.bundle";
// Marks the respring alert, so that clickedButtonAtIndex can tell it from other alerts that have
// this pane as their delegate.
constexpr NSInteger kRespringTag = 2000;

// Components run from 0 to 1, so 108 becomes about 0.42. The f suffix matters: in integer division
// all three would be 0.
UIColorRef accent() { return UIColor::colorWithRed(4 / 255.0f, 108 / 255.0f, 152 / 255.0f, 1); }

class TestPrefsRootController : public PSListController {
 public:
  using PSListController::PSListController;

  static Class staticClass() {
    using Self = TestPrefsRootController;
    // Rows and delegates reach the pane through these selectors. One method answers for both
    // headers and footers, since the two questions take the same arguments and get the same
    // answer.
    static const Class cls = ClassBuilder<Self>("TestPrefsRootController", PSListController::staticClass())
                                 .method<&Self::init>("init")
                                 .method<&Self::specifiers>("specifiers")
                                 .method<&Self::viewDidLoad>("viewDidLoad")
                                 .method<&Self::viewWillDisappear>("viewWillDisappear:")
                                 .method<&Self::centered>("tableView:titleAlignmentForHeaderInSection:")
                                 .method<&Self::centered>("tableView:titleAlignmentForFooterInSection:")
                                 .method<&Self::respring>("respring:")
                                 .method<&Self::clickedButtonAtIndex>("alertView:clickedButtonAtIndex:")
                                 .method<&Self::sendMail>("sendMail:")
                                 .method<&Self::mailFinished>("mailComposeController:didFinishWithResult:error:")
                                 .method<&Self::checkIssues>("checkIssues:")
                                 .method<&Self::openSite>("openSite:")
                                 .method<&Self::showDemo>("showDemo:")
                                 .method<&Self::share>("share:")
                                 .done();
    return cls;
  }

  id init() {
    id self = PSListController::init();
    auto icon = UIImage::imageWithContentsOfFile(std::string(kBundlePath) + "/icon.png");
    // If the icon cannot be read, the title view is still made, with no image. As a template the
    // icon is drawn in the tint colour.
    auto titleView = UIImageView::withImage(icon ? icon->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate) : nullptr);
    navigationItem()->setTitleView(titleView);
    return self;
  }

  // Called whenever the list is wanted, but the plist is loaded once. The pane passes itself as
  // the target, so the rows' actions arrive at the methods below.
  id specifiers() { return specifiersLoadedOnce(*this, "TestPrefs"); }

  void viewDidLoad() {
    // Two steps up: the pane's own navigation controller may itself sit in another, whose bar is
    // the one on screen. If either is null, no bar is tinted.
    if (auto outer = navigationController() ? navigationController()->navigationController() : nullptr)
      outer->navigationBar()->setTintColor(accent());
    view()->setTintColor(accent());
    // An appearance rule applies to the class and not to one view: it reaches the switches shown
    // inside controllers of this pane's class, so no cell has to be coloured by itself.
    UISwitch::appearanceWhenContainedIn(object_getClass(this))->setOnTintColor(accent());
    auto shareButton = UIBarButtonItem::withTitle("Share", UIBarButtonItemStylePlain, shared_from_this(), "share:"_sel);
    // Decoration only: it has neither target nor action and is disabled below, so it takes no
    // taps.
    auto icon = UIBarButtonItem::withImage(UIImage::imageWithContentsOfFile(std::string(kBundlePath) + "/icon.png"),
                                           UIBarButtonItemStylePlain, nullptr, nullptr);
    icon->setEnabled(false);
    navigationItem()->setRightBarButtonItems({shareButton, icon});
  }

  // Popped: the tints go with the pane; covered by a pane pushed over it, they stay.
  void viewWillDisappear(bool animated) {
    auto outer = navigationController() ? navigationController()->navigationController() : nullptr;
    auto shown = std::dynamic_pointer_cast<NSArray>(send<id>(outer, "viewControllers"_sel));
    // Looks for this pane in the outer controller's stack. With a stack of list, pane, next pane
    // it is found and the tints stay; with only the list left it has been popped and they are
    // cleared.
    const bool stays = shown && std::find(shown->items().begin(), shown->items().end(), shared_from_this()) != shown->items().end();
    if (outer && !stays) {
      // Null removes the view's own tint, so it inherits one again.
      view()->setTintColor(nullptr);
      outer->navigationBar()->setTintColor(nullptr);
    }
    PSListController::viewWillDisappear(animated);
  }

  NSInteger centered(id, NSInteger) { return kTitleAlignmentCentered; }

  void respring(id) {
    auto alert = UIAlertView::make("Respring?", "Are you sure you want to respring?", shared_from_this(), "No", {"Yes"});
    alert->setTag(kRespringTag);
    // Shown on a later turn of the main queue, after the tap on the row has been dealt with. The
    // block holds the alert, which keeps it alive until then.
    dispatch_async(dispatch_get_main_queue(), [alert] { alert->show(); });
  }

  void clickedButtonAtIndex(id alert, NSInteger index) {
    // Button 0 is "No", the cancel button, and "Yes" is button 1. The tag is compared as well, so
    // only the respring alert can go further.
    if (index == 0 || send<NSInteger>(alert, "tag"_sel) != kRespringTag) return;
    // Ending backboardd takes the home screen down with it, and the system starts both again.
    shell().system("killall backboardd");
  }

  void sendMail(id) {
    // Checked before anything is collected, so without an account no package list is read. The
    // alert has no delegate because nothing depends on its button.
    if (!MFMailComposeViewController::canSendMail()) {
      UIAlertView::make("No mail accounts are set up.", "Use the Mail settings to add a new account.", nullptr, "OK")->show();
      return;
    }
    auto composer = MFMailComposeViewController::make();
    // Needed for closing the composer: its result comes back to mailFinished, which dismisses it.
    composer->setMailComposeDelegate(shared_from_this());
    composer->setToRecipients(NSArray::make({NSStr("support@example.com")}));
    composer->setSubject(NSStr("TestPrefs Support"));
    // The device's answers where the system has them, else what UIDevice knows.
    const bool answers = kCFCoreFoundationVersionNumber >= 793.0;
    // A key without a string answer becomes "?", so the sentence in the mail keeps its form.
    auto answer = [](const char* key) { return stringOf(MGCopyAnswer(NSStr(key))).value_or("?"); };
    auto device = UIDevice::currentDevice();
    const std::string body = "\n\nDevice information: " + (answers ? answer("ProductType") : device->model()) + ", iOS " +
                             (answers ? answer("ProductVersion") : device->systemVersion()) + " (" +
                             (answers ? answer("BuildVersion") : std::string("?")) + ")";
    composer->setMessageBody(NSStr(body), false);
    // If the command yields no output object, the mail goes out without an attachment. Otherwise
    // the bytes are attached just as they were read.
    if (auto packages = shell().readOutput("/usr/bin/dpkg -l"))
      composer->addAttachmentData(NSData::make(std::vector<std::uint8_t>(packages->begin(), packages->end())),
                                  NSStr("text/plain"), NSStr("tweaks.txt"));
    presentViewController(composer, true, nullptr);
  }

  // The same for each result: sent, saved, cancelled or failed, the composer is dismissed and
  // nothing is reported.
  void mailFinished(id composer, NSInteger, id) {
    send(composer, "dismissViewControllerAnimated:completion:"_sel, true, std::function<void()>{});
  }

  void checkIssues(id) {
    // The download blocks, so it runs off the main queue. The block captures nothing of the pane,
    // which may therefore go away in the meantime.
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [] {
      auto url = NSURL::URLWithString("https://example.com/issues.plist");
      auto list = url ? dictionaryWithContentsOfURL(*url) : nullptr;
      // No list, no "issues" key or a value that is no string all end in an empty text, and the
      // alert still appears.
      std::string text = list ? stringOf(list->objectForKey("issues")).value_or("") : "";
      // Back to the main queue, where views have to be used; the text is copied into the block
      // because the outer one ends first.
      dispatch_async(dispatch_get_main_queue(), [text] { UIAlertView::make("Known Issues", text, nullptr, "Sure!")->show(); });
    });
  }

  void openSite(id) { UIApplication::sharedApplication()->openURL(NSURL::URLWithString("https://example.com/testprefs")); }

  void showDemo(id) { ThemedAlertView::make("Demo Alert!", "A preview.", "Dismiss")->show(); }

  void share(id) {
    auto sheet = SLComposeViewController::composeViewControllerForServiceType(NSStr("com.apple.social.twitter"));
    // No sheet for this service means that the tap does nothing.
    if (!sheet) return;
    sheet->setInitialText(NSStr("I love #TestPrefs"));
    sheet->addURL(NSURL::URLWithString("https://example.com/package/com.zentak.testprefs/"));
    presentViewController(sheet, true, nullptr);
  }
};
ZK_REGISTER_CLASS(TestPrefsRootController)

}  // namespace
