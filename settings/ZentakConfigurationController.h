// The Configuration screen: every switch and style choice of the tweak on one grouped table of
// five sections (the double-tap alert, the extra progress indicator, the label on the icon, the
// system's own progress style, the alarm time left). Row 0 of each section is its master switch;
// while a master is off the rows below it are dimmed and take no touches. Every change is written
// at once through the write protocol, which posts the settings notification; three rows open the
// alert style screen and the two colour pickers.
//
// The Settings app makes the screen by class name with init and pushes it; nothing in the bundle
// makes one. Main thread only.
//
// Messages: "init", "loadView", "viewDidLoad", "viewWillAppear:", "viewDidAppear:",
// "loadSettings", "tableView" (the view, which is the table), "setTableView:", the actions
// "switchChanged:" and "segmentChanged:", and the table's data source and delegate:
// "numberOfSectionsInTableView:", "tableView:numberOfRowsInSection:",
// "tableView:titleForHeaderInSection:", "tableView:titleForFooterInSection:",
// "tableView:titleAlignmentForHeaderInSection:", "tableView:titleAlignmentForFooterInSection:",
// "tableView:cellForRowAtIndexPath:", "tableView:shouldHighlightRowAtIndexPath:",
// "tableView:didSelectRowAtIndexPath:".
#pragma once

#include "foundation/Values.h"
#include "preferences/PSViewController.h"

#include <utility>

class ZentakConfigurationController : public PSViewController {
 public:
  static constexpr NSInteger kSectionCount = 5;
  // The accent tints follow each appearance by this long.
  static constexpr double kTintDelay = 0.2;
  // The opacity of a row's content while its section's master switch is off.
  static constexpr CGFloat kDimmedAlpha = 0.4f;
  static constexpr const char* kReuseIdentifier = "Cell";

  explicit ZentakConfigurationController(Class cls);
  static Class staticClass();

  id init();
  void loadView();
  void viewDidLoad();
  void viewWillAppear(bool animated);
  void viewDidAppear(bool animated);

  // Reads the whole preference file into the working copy and the settings mirror; posts and
  // reloads nothing.
  void loadSettings();
  // The working copy of the preference file: what the last load read, plus the changes made on
  // the screen since.
  const NSMutableDictionaryRef& prefs() const { return prefs_; }

  id tableView();
  void setTableView(id table) { tableView_ = std::move(table); }

  NSInteger numberOfSectionsInTableView(id table);
  NSInteger numberOfRowsInSection(id table, NSInteger section);
  id titleForHeaderInSection(id table, NSInteger section);
  id titleForFooterInSection(id table, NSInteger section);
  id cellForRowAtIndexPath(id table, id indexPath);
  bool shouldHighlightRowAtIndexPath(id table, id indexPath);
  void didSelectRowAtIndexPath(id table, id indexPath);

  void switchChanged(id sender);
  void segmentChanged(id sender);

 private:
  void writeAndReload();

  NSMutableDictionaryRef prefs_;
  id tableView_;  // kept for setTableView:; the table shown is the view
};
using ZentakConfigurationControllerRef = std::shared_ptr<ZentakConfigurationController>;

