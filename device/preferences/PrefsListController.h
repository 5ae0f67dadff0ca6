// The Settings app's own list: one link row per entry of PreferenceLoader, in label order. A tap
// on an entry row opens the entry (PreferenceBundleLoader.h) and pushes its pane, which gets this
// list as its parent controller, itself as its root controller and the row's specifier; an entry
// that fails to open shows no screen and is reported on the host's standard error.
//
// The rows are specifiers like any other: `cell`, `label` and `icon` from the entry (the icon a
// file of the entry's bundle), `detail` the pane class the row opens, `id` the entry's file name.
#pragma once

#include "preferences/PSListController.h"
#include "preferences/PreferenceEntry.h"

#include <ostream>
#include <vector>

class PrefsListController : public PSListController {
 public:
  static constexpr const char* kTitle = "Settings";
  static constexpr const char* kWho = "zentak-host preferences";

  explicit PrefsListController(Class cls);
  static Class staticClass();
  static std::shared_ptr<PrefsListController> make();

  // The entries shown, and where an entry that cannot be opened is reported.
  void setEntries(std::vector<PreferenceEntry> entries);
  const std::vector<PreferenceEntry>& entries() const { return entries_; }
  void setErrorStream(std::ostream& errors) { errors_ = &errors; }

  // Messages "init" (the title), "specifiers" (the entries' rows, made once per setEntries),
  // "tableView:didSelectRowAtIndexPath:".
  id init();
  id specifiers();
  void didSelectRowAtIndexPath(id table, id indexPath);

 private:
  const PreferenceEntry* entryOf(const PSSpecifierRef& specifier) const;
  void open(const PreferenceEntry& entry, const PSSpecifierRef& specifier);

  std::vector<PreferenceEntry> entries_;
  std::ostream* errors_;
};
using PrefsListControllerRef = std::shared_ptr<PrefsListController>;
