// The about page: the rows of "AboutSettings" under the about title image, in the accent colour,
// with the maker's links and support. Every action is the action of a row and takes the row's
// specifier:
//
//   showSite:        the product's web page
//   followMe:        the maker's profile in the first social client the device has, else on the web
//   sendEmail:       a support mail with the installed packages attached and the device described
//                    (or, without a mail account, the alert saying so)
//   checkIssues:     the known-issues list, fetched on a global queue, in an alert
//   resetSettings:   deletes the preference file; nothing is posted, so the running tweak keeps
//                    its settings until the next change or its next load
//   openBindle: openDawnpane: openPenpass: openBrightbar:   the product's page in the package manager
//   openPagewell: openLaneRush:                             the app's App Store page
//
// The page is the delegate of the mail composer it presents:
// "mailComposeController:didFinishWithResult:error:" (id, NSInteger, id) dismisses the composer,
// whatever the result.
//
// Other messages: "init", "specifiers", "viewDidLoad", "tableView:titleAlignmentForHeaderInSection:"
// and "...Footer..." (centred).
#pragma once

#include "preferences/PSListController.h"

#include <optional>
#include <string>

class ZentakAboutViewController : public PSListController {
 public:
  static constexpr const char* kPackageListCommand = "/usr/bin/dpkg -l";
  // At this Core Foundation version (iOS 7) and above, the device answers MGCopyAnswer.
  static constexpr double kDeviceAnswersVersion = 793.0;

  explicit ZentakAboutViewController(Class cls) : PSListController(cls) {}
  static Class staticClass();

  id init();
  id specifiers();
  void viewDidLoad();

  void showSite(id specifier);
  void followMe(id specifier);
  void sendEmail(id specifier);
  void checkIssues(id specifier);
  void resetSettings(id specifier);
  void openBindle(id specifier);
  void openDawnpane(id specifier);
  void openPenpass(id specifier);
  void openBrightbar(id specifier);
  void openPagewell(id specifier);
  void openLaneRush(id specifier);

  void mailComposeControllerDidFinish(id composer, NSInteger result, id error);
};
