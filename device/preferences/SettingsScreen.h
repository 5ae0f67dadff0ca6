// A screen of the Settings app as the user meets it: a controller and the table it shows (its
// view when that is a table, else the first table shown inside it), whatever built it: a
// specifier list or a screen with a table of its own.
//
// Rows are named "S.R" (section and row, from 0) or by their label, which must be unique on the
// screen. A row's label is the text of its cell's text label, else its specifier's label. A row
// the user is to act on is first scrolled into view, as a user would.
#pragma once

#include "preferences/PSListController.h"
#include "uikit/UITableView.h"
#include "uikit/UIViewController.h"

#include <string>
#include <vector>

class SettingsScreen {
 public:
  explicit SettingsScreen(UIViewControllerRef controller);

  const UIViewControllerRef& controller() const { return controller_; }
  const UITableViewRef& table() const { return table_; }  // nil when the screen shows none
  // The controller as a specifier list, or nil.
  PSListControllerRef list() const { return std::dynamic_pointer_cast<PSListController>(controller_); }
  // Whether the table on screen is the specifier list's own, whose rows are its specifiers (a
  // subclass may show a table of its own instead).
  bool isOwnTableOfList() const;

  // Every row of the table, section by section; those on screen now.
  std::vector<NSIndexPathRef> rows() const;
  std::vector<NSIndexPathRef> rowsOnScreen() const;
  PSSpecifierRef specifierAt(const NSIndexPathRef& indexPath) const;  // nil off a specifier list
  std::string labelOf(const NSIndexPathRef& indexPath) const;          // of a row on screen, or by its specifier
  // `row 1.2 "Label"`, for messages.
  std::string nameOf(const NSIndexPathRef& indexPath) const;

  // "S.R" or a label; nil with *error naming what was not found.
  NSIndexPathRef findRow(const std::string& row, std::string* error);
  // Scrolls the least that brings the whole row on screen and answers its cell.
  UITableViewCellRef reveal(const NSIndexPathRef& indexPath);

 private:
  void layOut() const;
  NSIndexPathRef findLabel(const std::string& label, std::string* error);

  UIViewControllerRef controller_;
  UITableViewRef table_;
};

// The table a controller shows: its view when that is one, else the first table shown inside it.
UITableViewRef visibleTableOf(const UIViewControllerRef& controller);
// Whether a touch reaches the view: it and every view above it are shown, take touches and are
// not transparent, and a control among them is enabled.
bool reachableByTouch(const UIView& view);
// "1.2" for section 1, row 2.
std::string rowReference(const NSIndexPathRef& indexPath);
// The runtime class name, as dumps and messages name screens and cells.
inline const char* classNameOf(const Object& object) { return class_getName(object.isa()); }

// The first view of that kind a row shows: its accessory view (or inside it) first, then anything
// in the cell.
template <class T>
std::shared_ptr<T> shownInCell(const UITableViewCell& cell) {
  if (auto accessory = cell.accessoryView()) {
    if (auto t = std::dynamic_pointer_cast<T>(accessory)) return t;
    if (auto t = accessory->firstSubviewOfType<T>()) return t;
  }
  return cell.firstSubviewOfType<T>();
}
