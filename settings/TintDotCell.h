// The colour group cells: a low specifier row with a small round dot in the colour stored now,
// which follows its colour picker while the user is still on it. The picker posts its in-process
// notification after every choice, once the file is written; the cell then reads the file again.
//
// ColorGroupCell and PercentTintColorGroupCell differ only in their TintDotKind: the key read and
// the notification followed. Each registers the same messages on itself with its own kind.
//
// Messages: "initWithSpecifier:", "changedColor:" (the notification; its contents are not used),
// "preferredHeightForWidth:" (20 for every width).
//
// The dot is a direct subview of the cell, made once; the cell registers once, from the end of
// its first initialisation, and the centre holds it weakly, so it stops observing when it is
// freed. Index 0, an index beyond the colours and a value that is no number all leave the dot
// without colour, so it is not drawn.
#pragma once

#include "foundation/Values.h"
#include "preferences/PSTableCell.h"
#include "runtime/ClassBuilder.h"

#include <string_view>

struct TintDotKind {
  const char* key;
  const char* notification;
};

extern const TintDotKind kProgressTintDot;
extern const TintDotKind kLabelTintDot;

class TintDotCell : public PSTableCell {
 public:
  static constexpr CGFloat kHeight = 20;
  static constexpr CGFloat kDotSize = 15;
  static constexpr CGFloat kPhoneDotX = 280;
  static constexpr CGFloat kTabletDotOffset = 480;  // right of the cell's middle
  static constexpr const char* kReuseIdentifier = "Cell";

  TintDotCell(Class cls, const TintDotKind& kind);

  // The messages, registered on each cell class by registerDotCellClass.
  id initWithSpecifier(id specifier);
  void changedColor(id notification);
  float preferredHeightForWidth(float width);

  const TintDotKind& kind() const { return kind_; }
  // The file as last read, nil when it was missing or no dictionary.
  const NSDictionaryRef& prefs() const { return prefs_; }
  const std::shared_ptr<UIView>& colorView() const { return colorView_; }

 private:
  void readStoredColor();

  const TintDotKind& kind_;
  NSDictionaryRef prefs_;
  std::shared_ptr<UIView> colorView_;
  bool observing_ = false;
};

// Every message of a group cell, on the class of `T` (a TintDotCell), below PSTableCell.
template <class T>
Class registerDotCellClass(std::string_view name) {
  using C = TintDotCell;
  return ClassBuilder<T>(name, PSTableCell::staticClass())
      .template method<&C::initWithSpecifier>("initWithSpecifier:")
      .template method<&C::changedColor>("changedColor:")
      .template method<&C::preferredHeightForWidth>("preferredHeightForWidth:")
      .done();
}
