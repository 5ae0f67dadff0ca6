// A pane driven by a specifier list: a grouped table of which the controller is the data source
// and the delegate, one section per group specifier and one row per specifier after it.
//
// Specifiers: the runtime instance variable `_specifiers` (type id, an NSArray or NSMutableArray
// of PSSpecifier) holds them; subclasses read and write it by name with object_getIvar and
// object_setIvar (ObjectIvar.h). The message "specifiers" answers it; a subclass replaces that
// message to load its list on first use, typically with loadSpecifiersFromPlistName:target:. The
// table asks "specifiers" again at every reload of its data.
//
// Rows: a group (PSGroupCell) starts a section with its `label` as header and its `footerText`
// as footer; rows before the first group form a section without either. Each row's cell is made
// by class name through initWithSpecifier: (its `cellClass` when that names a table cell class,
// else PSSwitchTableCell for a switch row and PSTableCell for the others) and kept for that row
// until the specifiers are reloaded, so what a cell holds (a switch, an observer) stays with its
// row. Heights come from the cell's preferredHeightForWidth: when it answers it, else the row's
// `height`, else 44. Headers and footers are asked of the table's title-alignment methods
// (tableView:titleAlignmentForHeaderInSection: and ...Footer..., long(id table, long section);
// natural 0 here, a subclass answers centred 1) and the answers recorded for the dump.
//
// Taps: a link row (PSLinkCell) with `detail` makes that class by name with init, gives it the
// bundle, this controller as parent, the root controller and the row's specifier (each through
// its setter, when the pane answers it) and sends pushController:; a link row without `detail`
// or a button row (PSButtonCell) with `action` sends the action to the row's target with the
// specifier (void(id)). Unknown classes and unanswered actions do nothing.
//
// Switch rows: the switch shows readPreferenceValue: (the stored value of `key` in the `defaults`
// domain's preference file "/var/mobile/Library/Preferences/DOMAIN.plist", read afresh each time
// the row is shown and when the pane is about to appear; `default` when the value is missing or
// not a number). A flip by the user sends setPreferenceValue:specifier: with a boolean number,
// which reads the file afresh, sets the key, writes the whole dictionary atomically and then
// posts `PostNotification` on the Darwin centre. A domain that is empty or holds "/" (or is "."
// or "..") names no file: nothing is read, written or posted for it.
//
// Messages: "specifiers", "setSpecifiers:", "loadSpecifiersFromPlistName:target:" (NSString,
// id; an NSMutableArray of PSSpecifier from "NAME.plist" of the controller's "bundle": its
// `items`, and its `title` as the controller's title; empty when there is no such list),
// "reloadSpecifiers" (new cells for every row from a fresh "specifiers", then the table's data),
// "table", "setReusesCells:", "reusesCells", "bundle", "setBundle:" (an NSBundle), "loadView",
// "viewWillAppear:", "readPreferenceValue:" (specifier -> value), "setPreferenceValue:specifier:",
// and the table's data-source and delegate messages: numberOfSectionsInTableView:,
// tableView:numberOfRowsInSection:, tableView:cellForRowAtIndexPath:,
// tableView:titleForHeaderInSection:, tableView:titleForFooterInSection:,
// tableView:titleAlignmentForHeaderInSection:, tableView:titleAlignmentForFooterInSection:,
// tableView:heightForRowAtIndexPath:, tableView:shouldHighlightRowAtIndexPath: (link and button
// rows), tableView:didSelectRowAtIndexPath: (deselects, animated, then acts),
// tableView:didEndDisplayingCell:forRowAtIndexPath:.
#pragma once

#include "preferences/PSViewController.h"
#include "uikit/UISwitch.h"
#include "uikit/UITableView.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PSListController : public PSViewController {
 public:
  static constexpr const char* kSpecifiersIvar = "_specifiers";
  static constexpr const char* kPreferencesDirectory = "/var/mobile/Library/Preferences";
  static constexpr NSInteger kTitleAlignmentNatural = 0;
  static constexpr NSInteger kTitleAlignmentCentered = 1;
  static constexpr CGFloat kDefaultRowHeight = 44;

  explicit PSListController(Class cls);
  ~PSListController() override;
  static Class staticClass();

  // The `_specifiers` instance variable, as subclasses see it by name.
  id specifiersIvar();
  void setSpecifiersIvar(id specifiers);

  id specifiers();
  void setSpecifiers(id specifiers);
  id loadSpecifiersFromPlistName(id name, id target);
  void reloadSpecifiers();
  UITableViewRef table();  // loads the view
  void setReusesCells(bool reuses) { reusesCells_ = reuses; }
  bool reusesCells() const { return reusesCells_; }
  const NSBundleRef& bundle() const { return bundle_; }
  void setBundle(id bundle);
  void loadView();
  void viewWillAppear(bool animated);
  id readPreferenceValue(id specifier);
  void setPreferenceValue(id value, id specifier);
  // The preference file of a domain, nullopt for a domain that names none.
  static std::optional<std::string> preferenceFileOf(const std::string& domain);

  // Data source and delegate.
  NSInteger numberOfSectionsInTableView(id table);
  NSInteger numberOfRowsInSection(id table, NSInteger section);
  id cellForRowAtIndexPath(id table, id indexPath);
  id titleForHeaderInSection(id table, NSInteger section);
  id titleForFooterInSection(id table, NSInteger section);
  NSInteger titleAlignmentForHeaderInSection(id, NSInteger) { return kTitleAlignmentNatural; }
  NSInteger titleAlignmentForFooterInSection(id, NSInteger) { return kTitleAlignmentNatural; }
  float heightForRowAtIndexPath(id table, id indexPath);
  bool shouldHighlightRowAtIndexPath(id table, id indexPath);
  void didSelectRowAtIndexPath(id table, id indexPath);
  void didEndDisplayingCell(id table, id cell, id indexPath);

  // For the Settings app host: driving and dumping. Sections and rows as the table has them
  // (asked of "specifiers" first when the table has not loaded yet).
  NSInteger sectionCount();
  NSInteger rowCount(NSInteger section);
  PSSpecifierRef groupSpecifier(NSInteger section);                // nil for a section without group
  PSSpecifierRef specifierAt(NSInteger section, NSInteger row);    // nil out of range
  PSSpecifierRef specifierAt(const NSIndexPathRef& indexPath);
  UITableViewCellRef cellAt(NSInteger section, NSInteger row);    // the row's cell, made when first needed
  UISwitchRef switchAt(NSInteger section, NSInteger row);         // the control of a switch row, else nil
  NSIndexPathRef indexPathForIdentifier(const std::string& identifier);  // first row with that identifier
  // The title alignments the table's methods answered at the last load of its titles (natural
  // when never asked).
  NSInteger headerAlignment(NSInteger section) const;
  NSInteger footerAlignment(NSInteger section) const;

 private:
  struct Row {
    PSSpecifierRef specifier;
    UITableViewCellRef cell;
  };
  struct Section {
    PSSpecifierRef group;
    std::vector<Row> rows;
  };

  std::shared_ptr<PSListController> selfList();
  void rebuildSections(bool keepCells);
  void ensureSections();
  Section* sectionAt(NSInteger section);
  Row* rowAt(NSInteger section, NSInteger row);
  Row* rowAt(const id& indexPath);
  UITableViewCellRef makeCell(const PSSpecifierRef& specifier);
  void wireSwitch(const UITableViewCellRef& cell, const PSSpecifierRef& specifier);
  void showStoredValue(const Row& row);
  void openRow(const PSSpecifierRef& specifier);
  NSInteger askAlignment(SEL sel, const id& table, NSInteger section);

  Ivar specifiersIvar_;
  UITableViewRef table_;
  NSBundleRef bundle_;
  bool reusesCells_ = false;
  bool sectionsBuilt_ = false;
  std::vector<Section> sections_;
  std::vector<NSInteger> headerAlignments_;
  std::vector<NSInteger> footerAlignments_;
  // Every cell made for a row, to tell it from cells a subclass makes for rows of its own.
  std::map<const UITableViewCell*, std::weak_ptr<UITableViewCell>> made_;
};
using PSListControllerRef = std::shared_ptr<PSListController>;
