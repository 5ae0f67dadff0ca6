// The root pane of the settings bundle, the controller the Settings app's entry names: the rows of
// "ZentakSettings" under the product's title image, in the accent colour, with a share button in
// the navigation bar and the row that restarts the home screen, and with it the tweak library,
// once the user has confirmed it.
//
// Messages: "init", "specifiers", "viewDidLoad", "viewWillAppear:", "viewWillDisappear:",
// "tableView:titleAlignmentForHeaderInSection:" and "...Footer..." (centred), "respring:" (the
// restart row's action, with its specifier), "alertView:clickedButtonAtIndex:" (the answer to the
// restart question), "loveTapped:" (the share button).
//
// Tints: the outer navigation bar, the view and the switches inside the pane take the accent
// colour when the view loads and again 0.2 s after every appearance; the rows are rebuilt 0.1 s
// after every appearance, so values other panes stored show. When the pane leaves its navigation
// stack the view's and the outer bar's tints are cleared; they stay while it is only covered by a
// pane pushed above it.
#pragma once

#include "preferences/PSListController.h"

class ZentakSettingsController : public PSListController {
 public:
  // The tag by which the answer handler knows the restart question.
  static constexpr NSInteger kRespringAlertTag = 2000;
  static constexpr const char* kRespringCommand = "killall backboardd";
  static constexpr std::int64_t kReloadDelayNs = 100'000'000;
  static constexpr std::int64_t kTintDelayNs = 200'000'000;

  explicit ZentakSettingsController(Class cls) : PSListController(cls) {}
  static Class staticClass();

  id init();
  id specifiers();
  void viewDidLoad();
  void viewWillAppear(bool animated);
  void viewWillDisappear(bool animated);
  void respring(id specifier);
  void alertViewClickedButtonAtIndex(id alertView, NSInteger buttonIndex);
  void loveTapped(id sender);
};
