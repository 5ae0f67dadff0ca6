// The cell of a specifier row. A list controller makes it with initWithSpecifier:, which calls
// initWithStyle:reuseIdentifier:specifier: through the runtime, so a subclass replaces either
// one; that one calls initWithStyle:reuseIdentifier: (also a message), keeps the specifier, shows
// its label in the text label and its icon in the image view, and gives a link row the
// disclosure indicator.
//
// The icon is the specifier's `icon`: an absolute device path, or a file name in the bundle the
// specifier came with; a missing file leaves the row without an image.
//
// Messages: "initWithSpecifier:" (id, answering the cell), "initWithStyle:reuseIdentifier:specifier:"
// (NSInteger, NSString, id), "specifier", "setSpecifier:", "preferredHeightForWidth:" (float ->
// float: the specifier's `height`, else 44), "layoutSubviews" (the table cell's own layout; a
// subclass calls PSTableCell::layoutSubviews() and then adds its own).
#pragma once

#include "preferences/PSSpecifier.h"
#include "uikit/UITableViewCell.h"

class PSTableCell : public UITableViewCell {
 public:
  static constexpr CGFloat kDefaultHeight = 44;

  explicit PSTableCell(Class cls);
  static Class staticClass();
  // alloc + initWithSpecifier: through the runtime for a cell class answering it; nil when the
  // class makes no table cell.
  static std::shared_ptr<UITableViewCell> makeWithSpecifier(Class cls, const PSSpecifierRef& specifier);
  // The reuse identifier the base initWithSpecifier: gives a row: its `cell` kind's name.
  static std::string reuseIdentifierFor(const PSSpecifier& specifier);

  id initWithSpecifier(id specifier);
  id initWithStyleReuseIdentifierSpecifier(NSInteger style, id reuseIdentifier, id specifier);
  const PSSpecifierRef& specifier() const { return specifier_; }
  void setSpecifier(const PSSpecifierRef& specifier) { specifier_ = specifier; }
  float preferredHeightForWidth(float width);
  void layoutSubviews();

  // The specifier's icon file as a device path, "" when it names none or no bundle holds it.
  static std::string iconPathOf(const PSSpecifier& specifier);

 private:
  PSSpecifierRef specifier_;
};
using PSTableCellRef = std::shared_ptr<PSTableCell>;
