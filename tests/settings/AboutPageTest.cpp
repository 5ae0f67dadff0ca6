/*
 * Tests the about page by tapping its rows and checking what comes of it: opened addresses,
 * alerts, the support mail, shell commands and the preference file. The fixture gives each test a
 * new page and a shell with canned output, and the tests show the page before they tap. Taps only
 * start work, so settle() runs the queued part before anything is checked. Requests, commands and
 * asked addresses pile up in lists that are compared whole, so loops empty them between rounds.
 */
#include "BundleScreenFixture.h"
#include "BundleUI.h"
#include "ZentakAboutViewController.h"

#include "services/MFMailComposeViewController.h"
#include "uikit/UIDevice.h"
#include "uikit/UIImageView.h"
#include "uikit/UINavigationItem.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kIssuesAddress = "https://www.example.com/zentak/known-issues.plist";
// U+FFFD, the Unicode replacement character, as its three UTF-8 bytes.
const std::string kReplacement = "\xEF\xBF\xBD";

class AboutPageTest : public BundleScreenFixture {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests use page_ without
  // checking it again.
  void SetUp() override {
    BundleScreenFixture::SetUp();
    page_ = makePane<ZentakAboutViewController>("ZentakAboutViewController");
    ASSERT_NE(page_, nullptr);
  }

  // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test goes
  // on.
  void tap(const std::string& identifier) {
    ASSERT_TRUE(tapRow(*page_, identifier));
    settle();
  }
  // Empties the log as it reads it, so each call returns just what was opened since the one
  // before.
  static Strings requestedURLs() {
    Strings urls;
    for (const auto& request : UIApplication::sharedApplication()->urlRequests()) urls.push_back(request.url);
    UIApplication::sharedApplication()->clearURLRequests();
    return urls;
  }
  // Null both when nothing is presented and when something other than a mail composer is. The page
  // must be in a navigation controller, so it has to be shown first.
  MFMailComposeViewControllerRef composer() {
    return std::dynamic_pointer_cast<MFMailComposeViewController>(page_->navigationController()->presentedViewController());
  }
  static std::string alertText() {
    const auto alert = UIAlertView::topAlert();
    return alert ? alert->summary() : "no alert";
  }
  // The mail's attachment for a package list with `output`; the mail is cancelled afterwards.
  std::optional<std::string> attachmentFor(const std::optional<std::string>& output) {
    // A value is what the command prints, even if it is empty; nullopt stands for a command that
    // failed.
    shell_->outputs[ZentakAboutViewController::kPackageListCommand] = output;
    tap("support");
    const auto mail = composer();
    // EXPECT and an early return, because ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_NE(mail, nullptr);
    if (!mail) return std::nullopt;
    std::optional<std::string> text;
    EXPECT_LE(mail->attachments().size(), 1u);
    if (!mail->attachments().empty()) {
      const MailAttachment& attachment = mail->attachments()[0];
      EXPECT_EQ(attachment.fileName, "tweaks.txt");
      EXPECT_EQ(attachment.mimeType, "text/plain");
      text = std::string(attachment.bytes.begin(), attachment.bytes.end());
    }
    // Finishing only starts the dismissal. Settling and a second on the clock let it end, so the
    // next call finds nothing presented.
    mail->finish(MFMailComposeResultCancelled);
    settle();
    runFor(1);
    return text;
  }
  // Serves the known-issues list (nullopt: the download fails) and remembers what was asked.
  void serveIssues(std::optional<Bytes> body) {
    // The reader outlives this call, so it holds its own copy of the body. It can be called from
    // another thread than the test's, hence the lock around the list.
    setURLReader([this, body](const std::string& url) -> std::optional<Bytes> {
      const std::lock_guard<std::mutex> hold(asked_lock_);
      asked_.push_back(url);
      return body;
    });
  }
  // Returns a copy made under the lock, so the caller can compare it without holding anything.
  Strings asked() {
    const std::lock_guard<std::mutex> hold(asked_lock_);
    return asked_;
  }

  ShellInstalled shell_;
  std::shared_ptr<ZentakAboutViewController> page_;
  std::mutex asked_lock_;
  Strings asked_;
};

TEST_F(AboutPageTest, TheTitleImageStandsForTheTitleAndThePageTakesTheAccent) {
  EXPECT_EQ(page_->title(), std::nullopt);
  const auto titleView = std::dynamic_pointer_cast<UIImageView>(page_->navigationItem()->titleView());
  ASSERT_NE(titleView, nullptr);
  ASSERT_NE(titleView->image(), nullptr);
  EXPECT_EQ(titleView->image()->renderingMode(), UIImageRenderingModeAlwaysTemplate);
  // The image is known by the file name in its description, which shows that the right picture was
  // loaded and not just any.
  EXPECT_NE(titleView->image()->describe().find("about.png"), std::string::npos);

  show(page_);
  EXPECT_EQ(page_->title(), std::nullopt) << "the list has no title either";
  const std::string accent = accentColor()->describe();
  EXPECT_EQ(described(appBar()->tintColor()), accent);
  EXPECT_EQ(described(page_->view()->tintColor()), accent);
  // Asks for the switch appearance by message and with the page's runtime class, the container for
  // which the tint should have been registered.
  const id proxy = send<id>(UISwitch::staticClass(), "appearanceWhenContainedIn:"_sel, page_->isa());
  EXPECT_EQ(described(std::dynamic_pointer_cast<UIColor>(send<id>(proxy, "onTintColor"_sel))), accent);
  for (NSInteger s = 0; s < page_->sectionCount(); ++s) {
    EXPECT_EQ(page_->headerAlignment(s), PSListController::kTitleAlignmentCentered);
    EXPECT_EQ(page_->footerAlignment(s), PSListController::kTitleAlignmentCentered);
  }
  // Nothing takes the tints back.
  backToSettings();
  // The page is off the stack here and keeps its tint, unlike the pane in
  // TestPrefsRootController.cpp, which clears it when popped.
  EXPECT_EQ(described(page_->view()->tintColor()), accent);
}

TEST_F(AboutPageTest, EachLinkRowOpensItsAddress) {
  const struct {
    const char* row;
    const char* url;
  } links[] = {
      {"site", "https://www.example.com/zentak.html"},
      {"bindle", "cydia://package/com.pellworth.bindle"},
      {"dawnpane", "cydia://package/com.pellworth.dawnpane"},
      {"penpass", "cydia://package/com.pellworth.penpass"},
      {"brightbar", "cydia://package/com.pellworth.brightbar"},
      {"pagewell", "https://apps.example.com/app/pagewell/id1000000001"},
      {"laneRush", "https://apps.example.com/app/lane-rush/id1000000002"},
  };
  show(page_);
  // The whole list of requests is compared, so a row that opened a second address, or none, would
  // fail too.
  for (const auto& link : links) {
    SCOPED_TRACE(link.row);
    tap(link.row);
    EXPECT_EQ(requestedURLs(), Strings{link.url});
  }
}

TEST_F(AboutPageTest, FollowMeOpensTheFirstSocialClientTheDeviceHasElseTheWeb) {
  // The order of preference is twitter, tweetbot, twitterrific, then the web address. With the
  // second and third installed tweetbot is opened, and with all three twitter is. Each client has
  // its own form of address for the profile.
  const struct {
    const char* name;
    Strings installed;
    const char* opened;
  } cases[] = {
      {"no client", {}, "https://social.example.org/Pellworth"},
      {"the third alone", {"twitterrific"}, "twitterrific:///profile?screen_name=Pellworth"},
      {"the second and third", {"tweetbot", "twitterrific"}, "tweetbot://Pellworth/timeline"},
      {"all three", {"twitter", "tweetbot", "twitterrific"}, "twitter://user?screen_name=Pellworth"},
      {"the first alone", {"twitter"}, "twitter://user?screen_name=Pellworth"},
  };
  show(page_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UIApplication::sharedApplication()->setURLSchemes(c.installed);
    tap("follow");
    const Strings opened = requestedURLs();
    EXPECT_EQ(opened, Strings{c.opened}) << "one address opened, and only one";
  }
}

// ---------------------------------------------------------------------------------------------
// Support mail

TEST_F(AboutPageTest, WithoutAMailAccountTheAlertSaysSoAndNothingElseHappens) {
  // Starts from the default profile and changes one value, so the mail account is the only
  // difference.
  zk::services::DeviceProfile profile;
  profile.canSendMail = false;
  zk::services::setDeviceProfile(profile);
  show(page_);
  tap("support");
  EXPECT_EQ(alertText(),
            "alert title=\"No mail accounts are set up.\" message=\"Use the Mail settings to add a new account.\" "
            "buttons=[\"OK\"] visible");
  // Nothing has to follow the OK button, so the alert must not point back to the page.
  EXPECT_EQ(UIAlertView::topAlert()->delegate(), nullptr);
  EXPECT_EQ(composer(), nullptr);
  EXPECT_TRUE(shell_->commands.empty()) << "no package list is read for a mail that cannot go";
}

TEST_F(AboutPageTest, TheSupportMailDescribesTheDeviceByItsAnswersFromCoreFoundation793On) {
  // The limit is inclusive: 793.0 already uses the system's answers, while 792.99 falls back on
  // UIDevice and has "?" for the build.
  const struct {
    double version;
    const char* body;
  } cases[] = {
      {1141.16, "\n\nDevice information: iPhone7,2, iOS 8.1 (12B411)"},
      {793.0, "\n\nDevice information: iPhone7,2, iOS 8.1 (12B411)"},
      {792.99, "\n\nDevice information: iPod touch, iOS 6.1.3 (?)"},
  };
  const auto device = UIDevice::currentDevice();
  // The current device is shared with other tests, so its values are kept here and put back after
  // the loop.
  const std::string model = device->model(), version = device->systemVersion();
  // Chosen to differ from the profile's iPhone7,2 and 8.1, so the mail's text shows which source
  // was used.
  device->setModel("iPod touch");
  device->setSystemVersion("6.1.3");
  shell_->outputs[ZentakAboutViewController::kPackageListCommand] = std::string("ii  com.pellworth.zentak  1.2.0\n");
  show(page_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    zk::services::DeviceProfile profile;
    profile.coreFoundationVersion = c.version;
    zk::services::setDeviceProfile(profile);
    tap("support");
    const auto mail = composer();
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->mailComposeDelegate(), page_);
    EXPECT_EQ(mail->toRecipients(), Strings{"support@example.com"});
    EXPECT_EQ(mail->subject(), "ZentakSettings com.pellworth.zentak Support");
    EXPECT_EQ(mail->messageBody(), c.body);
    EXPECT_FALSE(mail->isHTML());
    ASSERT_EQ(mail->attachments().size(), 1u);
    EXPECT_EQ(std::string(mail->attachments()[0].bytes.begin(), mail->attachments()[0].bytes.end()),
              "ii  com.pellworth.zentak  1.2.0\n");
    // One read of the package list per mail. The log is emptied next, or the second round would
    // find two commands.
    EXPECT_EQ(shell_->commands, Strings{"/usr/bin/dpkg -l"});
    shell_->commands.clear();
    mail->finish(MFMailComposeResultSent);
    settle();
    runFor(1);
  }
  device->setModel(model);
  device->setSystemVersion(version);
}

TEST_F(AboutPageTest, TheComposerGoesWhateverTheResult) {
  // The four results share one loop because the page must treat them alike: the composer goes and
  // no alert tells of the result.
  show(page_);
  for (const MFMailComposeResult result :
       {MFMailComposeResultCancelled, MFMailComposeResultSaved, MFMailComposeResultSent, MFMailComposeResultFailed}) {
    SCOPED_TRACE(result);
    tap("support");
    const auto mail = composer();
    ASSERT_NE(mail, nullptr);
    ASSERT_TRUE(mail->finish(result));
    settle();
    runFor(1);
    EXPECT_EQ(page_->navigationController()->presentedViewController(), nullptr);
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty()) << "the result is not shown";
  }
}

TEST_F(AboutPageTest, AFailedPackageListSendsTheMailWithoutAttachment) {
  show(page_);
  // The two cases must stay apart: a failed command gives no attachment at all, a command that
  // printed nothing gives one of zero bytes.
  EXPECT_EQ(attachmentFor(std::nullopt), std::nullopt);
  EXPECT_EQ(attachmentFor(std::string()), std::string()) << "an empty list is still a list";
}

TEST_F(AboutPageTest, ThePackageListIsReadAsUtf8WithEveryBadPieceReplaced) {
  // A read takes at most 1023 bytes, here 0 to 1022. The two bytes of a character at 1022 fall
  // into different reads, and each half is replaced by itself, giving two marks.
  const std::string fill(1022, 'x');  // a character starting at byte 1022 is cut by the first read
  // The two lines have 601 and 603 bytes. Together they exceed one read, but neither does alone,
  // so the character near the end stays whole.
  const std::string line(600, 'y');
  // A cut but well-formed start counts as one bad piece and each stray byte as another. F0 9F 98
  // 80 cut after two bytes gives one mark for F0 9F and one each for 98 and 80, three in all. In
  // an overlong form, a surrogate or a value beyond U+10FFFF the second byte is already not
  // allowed, so every byte gets its own mark: two, three and four.
  const struct {
    const char* name;
    std::string output;
    std::string text;
  } cases[] = {
      {"clean text", "ii  caf\xC3\xA9  1.0\n", "ii  caf\xC3\xA9  1.0\n"},
      {"a two-byte character cut at the read boundary", fill + "\xC3\xA9\n", fill + kReplacement + kReplacement + "\n"},
      {"a three-byte character cut after its first byte", fill + "\xE2\x82\xAC", fill + kReplacement + kReplacement + kReplacement},
      {"a four-byte character cut after two", std::string(1021, 'x') + "\xF0\x9F\x98\x80",
       std::string(1021, 'x') + kReplacement + kReplacement + kReplacement},
      {"a character whole within a read", std::string(1020, 'x') + "\xE2\x82\xAC", std::string(1020, 'x') + "\xE2\x82\xAC"},
      {"lines start new reads", line + "\n" + line + "\xC3\xA9\n", line + "\n" + line + "\xC3\xA9\n"},
      {"a stray byte", "a\xFF" "b\n", "a" + kReplacement + "b\n"},
      {"a sequence broken off by the line's end", "\xE2\x82\n", kReplacement + "\n"},
      {"an overlong form", "\xC0\xAF", kReplacement + kReplacement},
      {"a surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},
      {"the last character", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
  };
  show(page_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(attachmentFor(c.output), c.text);
  }
}

// ---------------------------------------------------------------------------------------------
// Known issues and the reset

TEST_F(AboutPageTest, TheKnownIssuesAlertShowsOnlyAStringUnderIssues) {
  // Turns a property list object into the XML bytes a server would send.
  auto listOf = [](const id& root) { return *PlistSerialize(root, PlistFormat::XML); };
  // Only the first case has a string under "issues". The others, from a wrong type to a failed
  // download, must all end in the same alert with an empty message.
  const struct {
    const char* name;
    std::optional<Bytes> body;
    const char* message;
  } cases[] = {
      {"a served list", listOf(NSDictionary::make({{"issues", NSStr("Folders show no label yet.")}})),
       "Folders show no label yet."},
      {"a list without issues", listOf(NSDictionary::make({{"other", NSStr("x")}})), ""},
      {"issues that are no string", listOf(NSDictionary::make({{"issues", NSNumber::withInteger(3)}})), ""},
      {"a list that is no dictionary", listOf(NSArray::make({NSStr("issues")})), ""},
      {"bytes that are no list", Bytes{'<', 'h', 't', 'm', 'l', '>'}, ""},
      {"a failed download", std::nullopt, ""},
  };
  show(page_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    serveIssues(c.body);
    // Asserted here and not through tap(), so a row that cannot be tapped ends the test instead of
    // only the helper.
    ASSERT_TRUE(tapRow(*page_, "issues"));
    settle();
    EXPECT_EQ(alertText(), std::string("alert title=\"Known Issues\" message=\"") + c.message +
                               "\" buttons=[\"Sure!\"] visible");
    EXPECT_EQ(UIAlertView::topAlert()->delegate(), nullptr);
    // Closes the alert, so the top alert of the next round is the new one.
    ASSERT_TRUE(UIAlertView::topAlert()->tapButtonAtIndex(0));
    // Exactly one download per tap, and from this address.
    EXPECT_EQ(asked(), Strings{kIssuesAddress});
    asked_.clear();
  }
}

TEST_F(AboutPageTest, TheDownloadNeedsNoPage) {
  serveIssues(*PlistSerialize(NSDictionary::make({{"issues", NSStr("None known.")}}), PlistFormat::XML));
  show(page_);
  // There is no settle() after this tap: the download has to be still unfinished while the page is
  // taken away.
  ASSERT_TRUE(tapRow(*page_, "issues"));
  backToSettings();
  std::weak_ptr<ZentakAboutViewController> gone = page_;
  // Leaving the screen released the navigation stack's hold, and this drops the fixture's own. If
  // the page is still alive afterwards, the pending download must be holding it.
  page_.reset();
  EXPECT_TRUE(gone.expired()) << "the download holds nothing of the page";
  // Now the download may finish, and its alert appears although the page no longer exists.
  settle();
  EXPECT_EQ(alertText(), "alert title=\"Known Issues\" message=\"None known.\" buttons=[\"Sure!\"] visible");
}

TEST_F(AboutPageTest, TheResetDeletesTheFileAndPostsNothing) {
  // Puts two changed settings on disk, so the first reset has a file to delete.
  writePrefs({{"isEnabled", NSNumber::withBool(false)}, {"progressTintColor", NSNumber::withInteger(4)}}, PlistFormat::XML);
  show(page_);
  // The second round starts with the file already gone: resetting again must be as quiet as the
  // first time, with no post and no alert.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "the first reset" : "a second reset");
    tap("reset");
    EXPECT_FALSE(NSFileManager::defaultManager()->fileExistsAtPath(kPreferenceFilePath));
    EXPECT_TRUE(posts().empty());
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
  }
}

}  // namespace
