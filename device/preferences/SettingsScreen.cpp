/*
 * Finds, names and reveals the table rows of the controller it is given. The constructor picks the
 * first table shown in the controller's view; findRow() reads its argument as a position or else
 * hands it to findLabel(), and reveal() scrolls the row into view and returns its cell. The table
 * is laid out before its rows are counted or measured. Labels come from cells, or from specifiers
 * when the table is the specifier list's own.
 */
#include "preferences/SettingsScreen.h"

#include "common/Words.h"
#include "uikit/UIControl.h"
#include "uikit/UILabel.h"

#include <algorithm>

namespace {

// The platform lets no touch through a view this transparent.
constexpr CGFloat kTouchableAlpha = 0.01f;

// Searches depth first in subview order and takes the first table; a hidden view rules out its
// whole subtree.
UITableViewRef shownTableIn(const std::shared_ptr<UIView>& view) {
  if (!view || view->isHidden()) return nullptr;
  if (auto table = std::dynamic_pointer_cast<UITableView>(view)) return table;
  for (const auto& sub : view->subviews())
    if (auto table = shownTableIn(sub)) return table;
  return nullptr;
}

// "S.R" with whole numbers from 0.
NSIndexPathRef parseReference(const std::string& text) {
  const auto dot = text.find('.');
  if (dot == std::string::npos) return nullptr;
  auto section = zk::device::parseInteger(text.substr(0, dot));
  auto row = zk::device::parseInteger(text.substr(dot + 1));
  // "1.2" gives section 1, row 2. What is refused here is looked up by findRow() as a label, so
  // "+1.2" is treated as text.
  if (!section || !row || *section < 0 || *row < 0 || text[0] == '+' || text[dot + 1] == '+') return nullptr;
  return NSIndexPath::indexPathForRow(static_cast<NSInteger>(*row), static_cast<NSInteger>(*section));
}

}  // namespace

UITableViewRef visibleTableOf(const UIViewControllerRef& controller) {
  return controller ? shownTableIn(controller->view()) : nullptr;
}

bool reachableByTouch(const UIView& view) {
  std::shared_ptr<UIView> holder;  // keeps each superview while it is looked at
  // The view and all its superviews must pass. Each alpha is compared on its own, not multiplied:
  // 0.1 inside 0.05 still passes.
  for (const UIView* v = &view; v != nullptr; v = holder.get()) {
    if (v->isHidden() || !v->isUserInteractionEnabled() || v->alpha() < kTouchableAlpha) return false;
    if (auto control = dynamic_cast<const UIControl*>(v); control && !control->isEnabled()) return false;
    holder = v->superview();
  }
  return true;
}

std::string rowReference(const NSIndexPathRef& indexPath) {
  return std::to_string(indexPath->section()) + "." + std::to_string(indexPath->row());
}

SettingsScreen::SettingsScreen(UIViewControllerRef controller)
    : controller_(std::move(controller)), table_(visibleTableOf(controller_)) {}

void SettingsScreen::layOut() const {
  if (!table_) return;
  // A table that has not loaded its data is marked first, so that layoutIfNeeded() has a layout to
  // do.
  if (!table_->hasLoadedData()) table_->setNeedsLayout();
  table_->layoutIfNeeded();
}

// Index paths fit the list's specifiers only in the list's own table, so for another table
// specifierAt() gives null.
bool SettingsScreen::isOwnTableOfList() const {
  auto pane = list();
  return pane && table_ && pane->table() == table_;
}

std::vector<NSIndexPathRef> SettingsScreen::rows() const {
  std::vector<NSIndexPathRef> out;
  if (!table_) return out;
  layOut();
  for (NSInteger s = 0; s < table_->numberOfSections(); ++s)
    for (NSInteger r = 0; r < table_->numberOfRowsInSection(s); ++r) out.push_back(NSIndexPath::indexPathForRow(r, s));
  return out;
}

std::vector<NSIndexPathRef> SettingsScreen::rowsOnScreen() const {
  if (!table_) return {};
  layOut();
  return table_->indexPathsForVisibleRows();
}

PSSpecifierRef SettingsScreen::specifierAt(const NSIndexPathRef& indexPath) const {
  return isOwnTableOfList() ? list()->specifierAt(indexPath) : nullptr;
}

std::string SettingsScreen::labelOf(const NSIndexPathRef& indexPath) const {
  // The cell's text comes first; the specifier's name serves a row that has no cell or an empty
  // label.
  if (table_)
    if (auto cell = table_->cellForRowAtIndexPath(indexPath))
      if (auto label = cell->existingTextLabel(); label && !label->textOrEmpty().empty()) return label->textOrEmpty();
  auto specifier = specifierAt(indexPath);
  return specifier ? specifier->name().value_or("") : "";
}

std::string SettingsScreen::nameOf(const NSIndexPathRef& indexPath) const {
  return "row " + rowReference(indexPath) + " " + zk::device::quoteString(labelOf(indexPath));
}

NSIndexPathRef SettingsScreen::findRow(const std::string& row, std::string* error) {
  if (!table_) {
    *error = std::string(class_getName(controller_->isa())) + " shows no table";
    return nullptr;
  }
  layOut();
  auto reference = parseReference(row);
  if (!reference) return findLabel(row, error);
  // The section is tested first, so only an existing section is asked for its row count: with two
  // sections, "2.0" stops at the first test.
  if (reference->section() >= table_->numberOfSections() ||
      reference->row() >= table_->numberOfRowsInSection(reference->section())) {
    *error = "no row " + row + " on " + class_getName(controller_->isa());
    return nullptr;
  }
  return reference;
}

// Labels of rows off screen come from their specifiers; a screen without them is scrolled
// through, row by row, and put back where it was.
NSIndexPathRef SettingsScreen::findLabel(const std::string& label, std::string* error) {
  const CGPoint offset = table_->contentOffset();
  const bool specifiers = isOwnTableOfList();
  std::vector<NSIndexPathRef> matches;
  for (const auto& ip : rows()) {
    // The label is read straight after the reveal, because revealing a later row may take this
    // cell away again.
    if (!specifiers && !table_->cellForRowAtIndexPath(ip)) reveal(ip);
    if (labelOf(ip) == label) matches.push_back(ip);
  }
  if (table_->contentOffset().y != offset.y) {
    table_->setContentOffset(offset);
    table_->layoutIfNeeded();
  }
  // A label must be unique: one found at 0.1 and 2.0 is refused, with both positions in the
  // message.
  if (matches.size() == 1) return matches.front();
  const std::string screen = class_getName(controller_->isa());
  if (matches.empty()) {
    *error = "no row labelled " + zk::device::quoteString(label) + " on " + screen;
  } else {
    std::string refs;
    for (const auto& ip : matches) refs += (refs.empty() ? "" : ", ") + rowReference(ip);
    *error = "more than one row is labelled " + zk::device::quoteString(label) + " on " + screen + " (" + refs +
             "): name it S.R";
  }
  return nullptr;
}

UITableViewCellRef SettingsScreen::reveal(const NSIndexPathRef& indexPath) {
  layOut();
  const CGRect rect = table_->rectForRowAtIndexPath(indexPath);
  const CGPoint offset = table_->contentOffset();
  const CGFloat height = table_->bounds().size.height;
  CGFloat y = offset.y;
  // Scrolls no further than needed. With height 400 and offset 100, a row from 480 to 524 gives y
  // = 524 - 400 = 124, and one from 60 to 104 gives y = 60. A row taller than the table is aligned
  // at its top.
  if (CGRectGetMinY(rect) < y || CGRectGetHeight(rect) > height) y = CGRectGetMinY(rect);
  else if (CGRectGetMaxY(rect) > y + height) y = CGRectGetMaxY(rect) - height;
  if (y != offset.y) {
    table_->setContentOffset({offset.x, y});
    table_->layoutIfNeeded();
  }
  return table_->cellForRowAtIndexPath(indexPath);
}
