#include "ZentakAboutViewController.h"

#include "BundleSettings.h"
#include "BundleUI.h"
#include "SpecifierLists.h"

#include "common/Prefs.h"
#include "foundation/Bundle.h"
#include "foundation/DeviceFiles.h"
#include "foundation/Shell.h"
#include "foundation/URL.h"
#include "services/CoreFoundationVersion.h"
#include "services/MFMailComposeViewController.h"
#include "services/MobileGestalt.h"
#include "uikit/UIAlertView.h"
#include "uikit/UIApplication.h"
#include "uikit/UIDevice.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* kListName = "AboutSettings";
constexpr const char* kPackageManagerPage = "cydia://package/";

// ---------------------------------------------------------------------------------------------
// Output of a command, as text

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD
// A read of the command's output fills a 1024-byte buffer with at most one line, and at most
// 1023 bytes of it: the last byte ends the text.
constexpr std::size_t kReadSize = 1023;

// Appends `piece` decoded as UTF-8. Each ill-formed sequence (a stray byte, or the longest start
// of a character that breaks off, also where a read cut a character in two) becomes one U+FFFD,
// so a package list that is not clean UTF-8 still travels with the mail.
void appendDecoded(std::string& text, std::string_view piece) {
  std::size_t at = 0;
  while (at < piece.size()) {
    const auto lead = static_cast<unsigned char>(piece[at]);
    std::size_t length = 0;                  // what the lead byte announces; 0: no lead byte
    unsigned char second = 0x80, last = 0xBF;  // the range of the byte after the lead
    if (lead < 0x80) {
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) second = 0xA0;  // no overlong forms
      if (lead == 0xED) last = 0x9F;    // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) second = 0x90;
      if (lead == 0xF4) last = 0x8F;  // nothing beyond U+10FFFF
    }
    std::size_t good = length == 0 ? 0 : 1;
    for (; good < length && at + good < piece.size(); ++good) {
      const auto byte = static_cast<unsigned char>(piece[at + good]);
      const bool first = good == 1;
      if (byte < (first ? second : 0x80) || byte > (first ? last : 0xBF)) break;
    }
    if (length != 0 && good == length) {
      text.append(piece.substr(at, length));
      at += length;
    } else {
      text.append(kReplacementCharacter);
      at += std::max<std::size_t>(good, 1);
    }
  }
}

// The output of a command line when it ran and exited with status 0, read as the pipe gives it:
// a line, or 1023 bytes of one, at a time, each read decoded on its own. Nothing otherwise.
std::optional<std::string> shellCommand(const std::string& commandLine) {
  const std::optional<std::string> output = shell().readOutput(commandLine);
  if (!output) return std::nullopt;
  std::string text;
  text.reserve(output->size());
  std::string_view rest = *output;
  while (!rest.empty()) {
    std::size_t read = std::min(rest.size(), kReadSize);
    if (const std::size_t newline = rest.substr(0, read).find('\n'); newline != std::string_view::npos)
      read = newline + 1;
    appendDecoded(text, rest.substr(0, read));
    rest.remove_prefix(read);
  }
  return text;
}

// ---------------------------------------------------------------------------------------------
// Links and answers

// What the application makes of the link is not looked at.
void openLink(const std::string& address) {
  send<bool>(UIApplication::sharedApplication(), "openURL:"_sel, id(NSURL::URLWithString(address)));
}

bool canOpenLink(const std::string& address) {
  return send<bool>(UIApplication::sharedApplication(), "canOpenURL:"_sel, id(NSURL::URLWithString(address)));
}

void openPackage(const char* packageIdentifier) { openLink(std::string(kPackageManagerPage) + packageIdentifier); }

std::string textOf(const id& value) { return stringOf(value).value_or(""); }

void showAlert(const std::string& title, const std::string& message, const std::string& button) {
  send(UIAlertView::make(title, message, nullptr, button), "show"_sel);
}

struct DeviceDescription {
  std::string model;
  std::string version;
  std::string build;
};

// The device answers from iOS 7 on; before, UIDevice tells the model and version but no build.
DeviceDescription describeDevice() {
  if (kCFCoreFoundationVersionNumber >= ZentakAboutViewController::kDeviceAnswersVersion)
    return {textOf(MGCopyAnswer(NSStr("ProductType"))), textOf(MGCopyAnswer(NSStr("ProductVersion"))),
            textOf(MGCopyAnswer(NSStr("BuildVersion")))};
  const id device = send<id>(UIDevice::staticClass(), "currentDevice"_sel);
  return {textOf(send<id>(device, "localizedModel"_sel)), textOf(send<id>(device, "systemVersion"_sel)), "?"};
}

}  // namespace

Class ZentakAboutViewController::staticClass() {
  using Self = ZentakAboutViewController;
  static const Class cls =
      ClassBuilder<Self>("ZentakAboutViewController", PSListController::staticClass())
          .method<&Self::init>("init")
          .method<&Self::specifiers>("specifiers")
          .method<&Self::viewDidLoad>("viewDidLoad")
          .imp("tableView:titleAlignmentForHeaderInSection:", &centeredTitleAlignment)
          .imp("tableView:titleAlignmentForFooterInSection:", &centeredTitleAlignment)
          .method<&Self::showSite>("showSite:")
          .method<&Self::followMe>("followMe:")
          .method<&Self::sendEmail>("sendEmail:")
          .method<&Self::checkIssues>("checkIssues:")
          .method<&Self::resetSettings>("resetSettings:")
          .method<&Self::openBindle>("openBindle:")
          .method<&Self::openDawnpane>("openDawnpane:")
          .method<&Self::openPenpass>("openPenpass:")
          .method<&Self::openBrightbar>("openBrightbar:")
          .method<&Self::openPagewell>("openPagewell:")
          .method<&Self::openLaneRush>("openLaneRush:")
          .method<&Self::mailComposeControllerDidFinish>("mailComposeController:didFinishWithResult:error:")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(ZentakAboutViewController)

id ZentakAboutViewController::init() {
  id self = PSListController::init();
  if (!self) return self;
  // The title image stands for the title; the page has none of its own.
  send(send<id>(self, "navigationItem"_sel), "setTitleView:"_sel, titleImageView(bundleTemplateImage("about.png")));
  return self;
}

id ZentakAboutViewController::specifiers() { return loadSpecifiersOnce(*this, kListName); }

void ZentakAboutViewController::viewDidLoad() {
  PSListController::viewDidLoad();
  applyAccentTints(shared_from_this());
}

// ---------------------------------------------------------------------------------------------
// Links

void ZentakAboutViewController::showSite(id) { openLink(BundleSettings::kProductPage); }

void ZentakAboutViewController::followMe(id) {
  const std::string handle = BundleSettings::kSocialHandle;
  const std::string clients[] = {
      "twitter://user?screen_name=" + handle,
      "tweetbot://" + handle + "/timeline",
      "twitterrific:///profile?screen_name=" + handle,
  };
  for (const std::string& client : clients) {
    if (!canOpenLink(client)) continue;
    openLink(client);
    return;
  }
  openLink(BundleSettings::kSocialProfile + handle);
}

void ZentakAboutViewController::openBindle(id) { openPackage(BundleSettings::kBindlePackage); }
void ZentakAboutViewController::openDawnpane(id) { openPackage(BundleSettings::kDawnpanePackage); }
void ZentakAboutViewController::openPenpass(id) { openPackage(BundleSettings::kPenpassPackage); }
void ZentakAboutViewController::openBrightbar(id) { openPackage(BundleSettings::kBrightbarPackage); }
void ZentakAboutViewController::openPagewell(id) { openLink(BundleSettings::kPagewellStorePage); }
void ZentakAboutViewController::openLaneRush(id) { openLink(BundleSettings::kLaneRushStorePage); }

// ---------------------------------------------------------------------------------------------
// Support mail

void ZentakAboutViewController::sendEmail(id) {
  if (!send<bool>(MFMailComposeViewController::staticClass(), "canSendMail"_sel)) {
    showAlert("No mail accounts are set up.", "Use the Mail settings to add a new account.", "OK");
    return;
  }
  const NSBundleRef bundle = NSBundle::bundleWithPath(kBundlePath);
  const NSDictionaryRef info = bundle ? bundle->infoDictionary() : nullptr;
  const std::string name = info ? textOf(info->objectForKey("CFBundleName")) : "";
  const std::string package = info ? textOf(info->objectForKey("PackageIdentifier")) : "";

  const id composer = send<id>(send<id>(MFMailComposeViewController::staticClass(), "alloc"_sel), "init"_sel);
  send(composer, "setMailComposeDelegate:"_sel, shared_from_this());
  send(composer, "setToRecipients:"_sel, id(NSArray::make({NSStr(BundleSettings::kSupportAddress)})));
  send(composer, "setSubject:"_sel, id(NSStr(name + " " + package + " Support")));
  if (const auto packages = shellCommand(kPackageListCommand))
    send(composer, "addAttachmentData:mimeType:fileName:"_sel,
         id(NSData::make(std::vector<std::uint8_t>(packages->begin(), packages->end()))), id(NSStr("text/plain")),
         id(NSStr("tweaks.txt")));
  const DeviceDescription device = describeDevice();
  // Two line breaks first, for the user's own words.
  send(composer, "setMessageBody:isHTML:"_sel,
       id(NSStr("\n\nDevice information: " + device.model + ", iOS " + device.version + " (" + device.build + ")")),
       false);
  send(send<id>(shared_from_this(), "navigationController"_sel), "presentViewController:animated:completion:"_sel,
       composer, true, std::function<void()>{});
}

void ZentakAboutViewController::mailComposeControllerDidFinish(id composer, NSInteger, id) {
  send(composer, "dismissViewControllerAnimated:completion:"_sel, true, std::function<void()>{});
}

// ---------------------------------------------------------------------------------------------
// Known issues and the reset

void ZentakAboutViewController::checkIssues(id) {
  // The download holds nothing of the page: the page may be gone when the text arrives.
  dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [] {
    const NSURLRef address = NSURL::URLWithString(BundleSettings::kKnownIssuesList);
    const NSDictionaryRef list = address ? dictionaryWithContentsOfURL(*address) : nullptr;
    // Downloaded input: only a string under "issues" is shown, anything else as no text.
    std::string issues = list ? textOf(list->objectForKey("issues")) : "";
    dispatch_async(dispatch_get_main_queue(),
                   [issues = std::move(issues)] { showAlert("Known Issues", issues, "Sure!"); });
  });
}

void ZentakAboutViewController::resetSettings(id) {
  // No notification: the tweak keeps what it has until the next change or its next load.
  (void)NSFileManager::defaultManager()->removeItemAtPath(kPreferenceFilePath);
}
