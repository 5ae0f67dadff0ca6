// A table: sections of rows asked of a data source, cells made or reused for the rows that are in
// view, a delegate told of display and selection. Rows are stacked top to bottom (row heights from
// the delegate or rowHeight, header and footer heights by title and style), and the rows that
// meet the bounds (the content offset and the table's height) are the visible rows.
//
// Every call to the data source and the delegate is a message, so a runtime subclass or a hook
// replaces it. Their exact signatures (NSInteger is long, CGFloat is float):
//   long   numberOfSectionsInTableView:(id table)                          optional, 1 without it
//   long   tableView:numberOfRowsInSection:(id table, long section)        required
//   id     tableView:cellForRowAtIndexPath:(id table, id indexPath)        required, never nil
//   id     tableView:titleForHeaderInSection:(id table, long section)      optional
//   id     tableView:titleForFooterInSection:(id table, long section)      optional
//   float  tableView:heightForRowAtIndexPath:(id table, id indexPath)      delegate, optional
//   float  tableView:heightForHeaderInSection:(id table, long section)     delegate, optional
//   float  tableView:heightForFooterInSection:(id table, long section)     delegate, optional
//   void   tableView:willDisplayCell:forRowAtIndexPath:(id, id cell, id)   delegate, optional
//   void   tableView:didEndDisplayingCell:forRowAtIndexPath:(id, id, id)   delegate, optional
//   bool   tableView:shouldHighlightRowAtIndexPath:(id, id)                delegate, optional
//   void   tableView:didSelectRowAtIndexPath:(id, id)                      delegate, optional
//   void   tableView:didDeselectRowAtIndexPath:(id, id)                    delegate, optional
//   bool   tableView:canEditRowAtIndexPath:(id, id)                        data source, optional
//
// reloadData asks everything again at once: the cells in view go back to the reuse queue first,
// so the data source's dequeue gets them back. The data source and the delegate are held weakly.
#pragma once

#include "uikit/NSIndexPath.h"
#include "uikit/NSIndexSet.h"
#include "uikit/UIScrollView.h"
#include "uikit/UITableViewCell.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class UITableView : public UIScrollView {
 public:
  explicit UITableView(Class cls);
  static Class staticClass();
  // alloc + initWithFrame:style: through the runtime.
  static std::shared_ptr<UITableView> make(CGRect frame, NSInteger style = UITableViewStylePlain);

  // Messages "initWithFrame:style:", "initWithFrame:" (plain), "style".
  id initWithFrameStyle(CGRect frame, NSInteger style);
  id initWithFrame(CGRect frame);
  NSInteger style() const { return style_; }

  // Messages "dataSource", "setDataSource:", "delegate", "setDelegate:", "rowHeight",
  // "setRowHeight:", "allowsSelection", "setAllowsSelection:".
  id dataSource() const { return dataSource_.lock(); }
  void setDataSource(const id& source);
  id delegate() const { return delegate_.lock(); }
  void setDelegate(const id& delegate) { delegate_ = delegate; }
  CGFloat rowHeight() const { return rowHeight_; }
  void setRowHeight(CGFloat height) { rowHeight_ = height; }
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool allows) { allowsSelection_ = allows; }

  // Messages "registerClass:forCellReuseIdentifier:" (a Class and an NSString),
  // "dequeueReusableCellWithIdentifier:" (a queued cell or nil),
  // "dequeueReusableCellWithIdentifier:forIndexPath:" (a queued cell, else a new one of the
  // registered class made with initWithStyle:reuseIdentifier: and the default style; without a
  // registration the process stops, as the platform does). A reused cell gets prepareForReuse.
  void registerClassForCellReuseIdentifier(Class cls, const std::string& identifier);
  std::shared_ptr<UITableViewCell> dequeueReusableCell(const std::string& identifier);
  std::shared_ptr<UITableViewCell> dequeueReusableCell(const std::string& identifier, const NSIndexPathRef& indexPath);

  // Messages "reloadData", "reloadSections:withRowAnimation:" (an NSIndexSet),
  // "reloadRowsAtIndexPaths:withRowAnimation:" (an NSArray of index paths).
  void reloadData();
  void reloadSections(const std::shared_ptr<NSIndexSet>& sections, NSInteger animation);
  void reloadRows(const std::vector<NSIndexPathRef>& rows, NSInteger animation);
  bool hasLoadedData() const { return loaded_; }

  // Messages "numberOfSections", "numberOfRowsInSection:", "cellForRowAtIndexPath:" (a visible
  // cell or nil), "visibleCells", "indexPathsForVisibleRows" (NSArrays, in row order),
  // "indexPathForCell:" (nil for a cell not in view), "rectForRowAtIndexPath:".
  NSInteger numberOfSections() const { return static_cast<NSInteger>(sections_.size()); }
  NSInteger numberOfRowsInSection(NSInteger section) const;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const NSIndexPathRef& indexPath) const;
  std::vector<std::shared_ptr<UITableViewCell>> visibleCells() const;
  std::vector<NSIndexPathRef> indexPathsForVisibleRows() const;
  NSIndexPathRef indexPathForCell(const std::shared_ptr<UITableViewCell>& cell) const;
  CGRect rectForRowAtIndexPath(const NSIndexPathRef& indexPath) const;
  // The header or footer title the data source gave at the last reload.
  std::optional<std::string> titleForHeaderInSection(NSInteger section) const;
  std::optional<std::string> titleForFooterInSection(NSInteger section) const;
  // What the data source answers to tableView:canEditRowAtIndexPath: (false without it).
  bool canEditRowAtIndexPath(const NSIndexPathRef& indexPath);

  // Messages "selectRowAtIndexPath:animated:scrollPosition:", "deselectRowAtIndexPath:animated:",
  // "indexPathForSelectedRow" (nil when none). Selecting from code tells the delegate nothing.
  void selectRowAtIndexPath(const NSIndexPathRef& indexPath, bool animated, NSInteger scrollPosition);
  void deselectRowAtIndexPath(const NSIndexPathRef& indexPath, bool animated);
  NSIndexPathRef indexPathForSelectedRow() const;

  // A user's tap on a row: the touch goes to the visible cell through the runtime (so a cell
  // subclass that takes touches decides); a plain cell then asks the table to select its row.
  // False when the row is not in view or its cell takes no touches.
  bool tapRowAtIndexPath(const NSIndexPathRef& indexPath);
  // What a plain cell's touchesEnded:withEvent: calls: unless selection is off or the delegate's
  // tableView:shouldHighlightRowAtIndexPath: answers false, the row becomes the selected row and
  // the delegate gets tableView:didSelectRowAtIndexPath:.
  void selectRowOfTappedCell(const std::shared_ptr<UITableViewCell>& cell);

  void layoutSubviews();
  void describeProperties(ViewProperties& out) const override;

 private:
  using Key = std::pair<NSInteger, NSInteger>;  // section, row
  struct Section {
    NSInteger rows = 0;
    std::optional<std::string> header, footer;
    CGFloat headerHeight = 0, footerHeight = 0;
    CGFloat top = 0;                 // y of the header
    std::vector<CGFloat> rowTops;    // y of each row
    std::vector<CGFloat> rowHeights;
  };

  std::shared_ptr<UITableView> selfTable();
  void computeLayout();
  void queryRows(NSInteger section, Section& info);
  void place();
  void recycle(const Key& key);
  void enqueue(const std::shared_ptr<UITableViewCell>& cell);
  std::shared_ptr<UITableViewCell> obtainCell(const Key& key);
  std::optional<Key> keyOf(const UITableViewCell* cell) const;
  bool validKey(const Key& key) const;

  NSInteger style_ = UITableViewStylePlain;
  weak_id dataSource_;
  weak_id delegate_;
  CGFloat rowHeight_ = 44;
  bool allowsSelection_ = true;
  bool loaded_ = false;
  std::map<std::string, Class> registered_;
  std::map<std::string, std::vector<std::shared_ptr<UITableViewCell>>> reusable_;
  std::vector<Section> sections_;
  std::map<Key, std::shared_ptr<UITableViewCell>> visible_;
  std::optional<Key> selected_;
};
using UITableViewRef = std::shared_ptr<UITableView>;
