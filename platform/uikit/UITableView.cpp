/*
 * Asks a data source for sections and rows, stacks them into one column of y positions, and keeps
 * cells only for the rows that meet the visible bounds. Data flows one way: reloadData or
 * reloadSections fills sections_ through queryRows, computeLayout turns heights into positions,
 * and place reconciles visible_ with the rows now in view. Cells leaving view pass through recycle
 * into a queue per reuse identifier, from which the data source can dequeue them. computeLayout
 * must follow any change of sections_ and come before place, because place reads the positions it
 * wrote. The selection is stored as a section and row pair, apart from the cells, so it survives
 * scrolling.
 */
#include "uikit/UITableView.h"

#include "uikit/UITouch.h"
#include "uikit/ViewDescription.h"

#include <algorithm>

namespace {

// The cast is unchecked: it holds because the functions below are installed as implementations on
// the UITableView class alone, so self is a table or a subclass of it.
UITableView* table(Object* self) { return static_cast<UITableView*>(self); }

void msgRegister(Object* self, SEL, Class cls, id identifier) {
  // An identifier that is not a string makes the registration a no-op.
  if (auto ident = stringOf(identifier)) table(self)->registerClassForCellReuseIdentifier(cls, *ident);
}
id msgDequeue(Object* self, SEL, id identifier) {
  auto ident = stringOf(identifier);
  return ident ? table(self)->dequeueReusableCell(*ident) : nullptr;
}
id msgDequeueForIndexPath(Object* self, SEL, id identifier, id indexPath) {
  auto ident = stringOf(identifier);
  // Stricter than the plain dequeue, which answers nil here: this variant has to hand back a cell,
  // and without an identifier it can neither find nor make one.
  if (!ident) rt_fatal("-[UITableView dequeueReusableCellWithIdentifier:forIndexPath:]: the identifier must be a string");
  return table(self)->dequeueReusableCell(*ident, std::dynamic_pointer_cast<NSIndexPath>(indexPath));
}
void msgReloadRows(Object* self, SEL, id rows, NSInteger animation) {
  std::vector<NSIndexPathRef> list;
  // Anything but an NSArray leaves the list empty, and elements that are not index paths are
  // dropped. The table still runs its placing pass in either case.
  if (auto* array = dynamic_cast<NSArray*>(rows.get()))
    for (const auto& item : array->items())
      if (auto ip = std::dynamic_pointer_cast<NSIndexPath>(item)) list.push_back(ip);
  table(self)->reloadRows(list, animation);
}
id msgVisibleCells(Object* self, SEL) {
  auto cells = table(self)->visibleCells();
  return NSArray::make(std::vector<id>(cells.begin(), cells.end()));
}
id msgVisibleRows(Object* self, SEL) {
  auto rows = table(self)->indexPathsForVisibleRows();
  return NSArray::make(std::vector<id>(rows.begin(), rows.end()));
}

// Writes one entry per section, with a bare nil where there is no title, so an entry's position in
// the list is its section number.
std::string joinTitles(const std::vector<std::optional<std::string>>& titles) {
  std::string out = "[";
  for (std::size_t i = 0; i < titles.size(); ++i) {
    if (i) out += ",";
    out += titles[i] ? ViewProperties::quoted(*titles[i]) : "nil";
  }
  return out + "]";
}

}  // namespace

UITableView::UITableView(Class cls) : UIScrollView(cls) {}

Class UITableView::staticClass() {
  // Built once, on first use, after the superclass's class. Members whose parameters and results
  // suit messages are bound directly; the ones registered with imp go through the functions above,
  // which convert strings, arrays and index paths between ids and C++ types.
  static const Class cls =
      ClassBuilder<UITableView>("UITableView", UIScrollView::staticClass())
          .method<&UITableView::initWithFrameStyle>("initWithFrame:style:")
          .method<&UITableView::initWithFrame>("initWithFrame:")
          .method<&UITableView::style>("style")
          .method<&UITableView::dataSource>("dataSource")
          .method<&UITableView::setDataSource>("setDataSource:")
          .method<&UITableView::delegate>("delegate")
          .method<&UITableView::setDelegate>("setDelegate:")
          .method<&UITableView::rowHeight>("rowHeight")
          .method<&UITableView::setRowHeight>("setRowHeight:")
          .method<&UITableView::allowsSelection>("allowsSelection")
          .method<&UITableView::setAllowsSelection>("setAllowsSelection:")
          .imp("registerClass:forCellReuseIdentifier:", &msgRegister)
          .imp("dequeueReusableCellWithIdentifier:", &msgDequeue)
          .imp("dequeueReusableCellWithIdentifier:forIndexPath:", &msgDequeueForIndexPath)
          .method<&UITableView::reloadData>("reloadData")
          .method<&UITableView::reloadSections>("reloadSections:withRowAnimation:")
          .imp("reloadRowsAtIndexPaths:withRowAnimation:", &msgReloadRows)
          .method<&UITableView::numberOfSections>("numberOfSections")
          .method<&UITableView::numberOfRowsInSection>("numberOfRowsInSection:")
          .method<&UITableView::cellForRowAtIndexPath>("cellForRowAtIndexPath:")
          .imp("visibleCells", &msgVisibleCells)
          .imp("indexPathsForVisibleRows", &msgVisibleRows)
          .method<&UITableView::indexPathForCell>("indexPathForCell:")
          .method<&UITableView::rectForRowAtIndexPath>("rectForRowAtIndexPath:")
          .method<&UITableView::selectRowAtIndexPath>("selectRowAtIndexPath:animated:scrollPosition:")
          .method<&UITableView::deselectRowAtIndexPath>("deselectRowAtIndexPath:animated:")
          .method<&UITableView::indexPathForSelectedRow>("indexPathForSelectedRow")
          .method<&UITableView::layoutSubviews>("layoutSubviews")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(UITableView)

std::shared_ptr<UITableView> UITableView::make(CGRect frame, NSInteger style) {
  return std::dynamic_pointer_cast<UITableView>(
      send<id>(send<id>(staticClass(), "alloc"_sel), "initWithFrame:style:"_sel, frame, style));
}

id UITableView::initWithFrameStyle(CGRect frame, NSInteger style) {
  style_ = style;
  // Called on the base class directly, not as a message. Sending "initWithFrame:" would land in
  // this class's initWithFrame, which sends "initWithFrame:style:" again, and the two would
  // recurse without end.
  UIScrollView::initWithFrame(frame);
  setBackgroundColor(style == UITableViewStyleGrouped ? UIColor::colorWithRed(0.937f, 0.937f, 0.957f, 1)
                                                      : UIColor::whiteColor());
  return shared_from_this();
}

id UITableView::initWithFrame(CGRect frame) {
  // Goes through the runtime so that a subclass overriding "initWithFrame:style:" is also reached
  // from the shorter initializer.
  return send<id>(this, "initWithFrame:style:"_sel, frame, static_cast<NSInteger>(UITableViewStylePlain));
}

std::shared_ptr<UITableView> UITableView::selfTable() { return std::static_pointer_cast<UITableView>(self()); }

void UITableView::setDataSource(const id& source) {
  dataSource_ = source;
  // Nothing is asked of the new source here. Clearing the flag makes the next layoutSubviews do a
  // full reload; until then the old sections and cells stay in place.
  loaded_ = false;
  setNeedsLayout();
}

// ---------------------------------------------------------------------------------------------
// Reuse

void UITableView::registerClassForCellReuseIdentifier(Class cls, const std::string& identifier) {
  // A null class withdraws the registration. Cells already queued under the identifier are
  // untouched and can still be dequeued.
  if (cls == nullptr) registered_.erase(identifier);
  else registered_[identifier] = cls;
}

// Takes the most recently queued cell. When reloadData recycles rows 0, 1 and 2 with one
// identifier, the first dequeue gets the cell that row 2 had. The cell is off the queue before
// prepareForReuse runs, so a dequeue made from inside that message cannot return it a second time.
std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCell(const std::string& identifier) {
  auto it = reusable_.find(identifier);
  if (it == reusable_.end() || it->second.empty()) return nullptr;
  auto cell = it->second.back();
  it->second.pop_back();
  send(cell, "prepareForReuse"_sel);
  return cell;
}

// The index path has no influence on which cell is returned; it only selects this overload. A
// queued cell wins over a new one, and only a queued cell has been sent prepareForReuse.
std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCell(const std::string& identifier,
                                                                  const NSIndexPathRef&) {
  if (auto cell = dequeueReusableCell(identifier)) return cell;
  auto reg = registered_.find(identifier);
  // This must stop the process, since the registration is dereferenced just below.
  if (reg == registered_.end())
    rt_fatal("-[UITableView dequeueReusableCellWithIdentifier:forIndexPath:]: unable to dequeue a cell with identifier " +
             identifier + " - register a class for the identifier first");
  auto cell = UITableViewCell::make(UITableViewCellStyleDefault, identifier, reg->second);
  if (!cell) rt_fatal("-[UITableView dequeueReusableCellWithIdentifier:forIndexPath:]: the class registered for " +
                      identifier + " did not make a UITableViewCell");
  return cell;
}

// The cell leaves the view tree in any case, but only one with a reuse identifier is queued.
// Without an identifier the table lets go of it, and the row gets another cell from the data
// source when it next comes into view.
void UITableView::enqueue(const std::shared_ptr<UITableViewCell>& cell) {
  cell->removeFromSuperview();
  if (const auto& ident = cell->reuseIdentifier()) reusable_[*ident].push_back(cell);
}

// ---------------------------------------------------------------------------------------------
// Loading

void UITableView::queryRows(NSInteger section, Section& info) {
  id me = shared_from_this();
  id source = dataSource();
  id del = delegate();
  // A negative count is treated as no rows, because the count becomes a vector size below.
  info.rows = std::max<NSInteger>(0, send<NSInteger>(source, "tableView:numberOfRowsInSection:"_sel, me, section));
  info.header = respondsToSelector(source, "tableView:titleForHeaderInSection:"_sel)
                    ? stringOf(send<id>(source, "tableView:titleForHeaderInSection:"_sel, me, section))
                    : std::nullopt;
  info.footer = respondsToSelector(source, "tableView:titleForFooterInSection:"_sel)
                    ? stringOf(send<id>(source, "tableView:titleForFooterInSection:"_sel, me, section))
                    : std::nullopt;
  const bool grouped = style_ == UITableViewStyleGrouped;
  // The delegate's height wins, even for a section without a title. Otherwise title and style
  // decide: with a title 38 when grouped and 22 when plain, without one 18 when grouped and 0 when
  // plain. Footers follow the same rule.
  info.headerHeight = respondsToSelector(del, "tableView:heightForHeaderInSection:"_sel)
                          ? send<CGFloat>(del, "tableView:heightForHeaderInSection:"_sel, me, section)
                          : (info.header ? (grouped ? 38.0f : 22.0f) : (grouped ? 18.0f : 0.0f));
  info.footerHeight = respondsToSelector(del, "tableView:heightForFooterInSection:"_sel)
                          ? send<CGFloat>(del, "tableView:heightForFooterInSection:"_sel, me, section)
                          : (info.footer ? (grouped ? 38.0f : 22.0f) : (grouped ? 18.0f : 0.0f));
  const bool askHeight = respondsToSelector(del, "tableView:heightForRowAtIndexPath:"_sel);
  // The row height is copied per row at query time, so a later setRowHeight shows only after the
  // section is queried again. If the delegate answers heights, it is asked for every row of the
  // section, in view or not.
  info.rowHeights.assign(static_cast<std::size_t>(info.rows), rowHeight_);
  if (askHeight)
    for (NSInteger r = 0; r < info.rows; ++r)
      info.rowHeights[static_cast<std::size_t>(r)] =
          send<CGFloat>(del, "tableView:heightForRowAtIndexPath:"_sel, me, id(NSIndexPath::indexPathForRow(r, section)));
}

// Runs one y cursor through all sections: header, rows, footer. A plain section with a 22-high
// header and two rows of 44 gets top 0 and row tops 22 and 66; with no footer the next section
// starts at 110. The final y becomes the content height. It sends no messages to the data source
// or delegate, working only from the stored heights.
void UITableView::computeLayout() {
  CGFloat y = 0;
  for (auto& s : sections_) {
    s.top = y;
    y += s.headerHeight;
    s.rowTops.resize(static_cast<std::size_t>(s.rows));
    for (std::size_t r = 0; r < s.rowTops.size(); ++r) {
      s.rowTops[r] = y;
      y += s.rowHeights[r];
    }
    y += s.footerHeight;
  }
  setContentSize({bounds().size.width, y});
}

void UITableView::reloadData() {
  // Holds a reference to the table for the whole call, since the data source and delegate run
  // arbitrary code that could release the last other one.
  auto keep = selfTable();
  // The cells in view go back to the queue first, so the data source's dequeue reuses them.
  while (!visible_.empty()) recycle(visible_.begin()->first);
  sections_.clear();
  // Set before the data source is messaged, so a layout pass triggered by its answers does not
  // start another reload from layoutSubviews.
  loaded_ = true;
  id source = dataSource();
  if (source) {
    const NSInteger count = respondsToSelector(source, "numberOfSectionsInTableView:"_sel)
                                ? send<NSInteger>(source, "numberOfSectionsInTableView:"_sel, id(keep))
                                : 1;
    // A negative count becomes zero sections. With no data source the list stays empty and the
    // content height becomes 0.
    sections_.resize(static_cast<std::size_t>(std::max<NSInteger>(0, count)));
    for (std::size_t s = 0; s < sections_.size(); ++s) queryRows(static_cast<NSInteger>(s), sections_[s]);
  }
  // The selection follows the position, not the content: with row 4 of section 0 selected, a
  // reload that leaves five rows keeps it, and one that leaves four drops it.
  if (selected_ && !validKey(*selected_)) selected_.reset();
  computeLayout();
  place();
}

void UITableView::reloadSections(const std::shared_ptr<NSIndexSet>& sections, NSInteger) {
  // Before the first load there are no stored sections to update in part, so everything is loaded.
  // The animation argument has no effect.
  if (!sections || !loaded_) return reloadData();
  auto keep = selfTable();
  id source = dataSource();
  const NSInteger count = respondsToSelector(source, "numberOfSectionsInTableView:"_sel)
                              ? send<NSInteger>(source, "numberOfSectionsInTableView:"_sel, id(keep))
                              : (source ? 1 : 0);
  // The platform refuses a change of the section count here; the stand-in reloads everything.
  if (count != numberOfSections()) return reloadData();
  for (NSUInteger s : sections->indexes()) {
    // Indexes past the last section are ignored.
    if (s >= sections_.size()) continue;
    // Keys are gathered first because recycle erases from visible_, which would invalidate the
    // iterator of a loop walking it.
    std::vector<Key> gone;
    for (const auto& [key, cell] : visible_)
      if (key.first == static_cast<NSInteger>(s)) gone.push_back(key);
    for (const auto& key : gone) recycle(key);
    queryRows(static_cast<NSInteger>(s), sections_[s]);
  }
  if (selected_ && !validKey(*selected_)) selected_.reset();
  // The other sections keep their stored counts, titles and heights, but those below a section
  // that changed height move. So all positions are recomputed, and place then reframes the cells
  // that stayed.
  computeLayout();
  place();
}

// Swaps the cells only: each listed row in view loses its cell, and place asks the data source for
// another. Counts, titles and heights remain as last queried. Null entries and rows out of view
// are skipped.
void UITableView::reloadRows(const std::vector<NSIndexPathRef>& rows, NSInteger) {
  for (const auto& ip : rows) {
    if (!ip) continue;
    const Key key{ip->section(), ip->row()};
    if (visible_.count(key)) recycle(key);
  }
  place();
}

// ---------------------------------------------------------------------------------------------
// Placing the visible rows

bool UITableView::validKey(const Key& key) const {
  // The sign tests come before the cast to an unsigned index, where -1 would turn into a huge
  // number. Callers rely on this check before indexing sections_ or rowTops.
  return key.first >= 0 && key.first < numberOfSections() && key.second >= 0 &&
         key.second < sections_[static_cast<std::size_t>(key.first)].rows;
}

void UITableView::recycle(const Key& visibleKey) {
  const Key key = visibleKey;  // the caller's may be the key of the entry erased below
  auto it = visible_.find(key);
  if (it == visible_.end()) return;
  auto cell = it->second;
  // The entry is erased and the cell queued before the delegate hears of it, so during
  // didEndDisplayingCell the table already answers nil for that row's cell. The local reference
  // keeps the cell alive for the message even when it was not queued.
  visible_.erase(it);
  enqueue(cell);
  id del = delegate();
  if (respondsToSelector(del, "tableView:didEndDisplayingCell:forRowAtIndexPath:"_sel))
    send(del, "tableView:didEndDisplayingCell:forRowAtIndexPath:"_sel, shared_from_this(), id(cell),
         id(NSIndexPath::indexPathForRow(key.second, key.first)));
}

// Asks the data source for the cell by message. Nil or an object of another class stops the
// process, so the cells stored in visible_ are never null.
std::shared_ptr<UITableViewCell> UITableView::obtainCell(const Key& key) {
  auto ip = NSIndexPath::indexPathForRow(key.second, key.first);
  id result = send<id>(dataSource(), "tableView:cellForRowAtIndexPath:"_sel, shared_from_this(), id(ip));
  auto cell = std::dynamic_pointer_cast<UITableViewCell>(result);
  if (!cell)
    rt_fatal("-[UITableView tableView:cellForRowAtIndexPath:]: the data source (" +
             std::string(dataSource() ? class_getName(dataSource()->isa()) : "nil") +
             ") did not return a UITableViewCell for index path " + ip->describe());
  return cell;
}

// Brings visible_ in line with the scroll position. With rows of 44 starting at 0, an offset of
// 100 and a height of 88, the view spans 100 to 188 and meets rows 2, 3 and 4 (tops 88, 132 and
// 176). Rows already shown keep their cell and only get a new frame; the data source is asked just
// for rows that have none.
void UITableView::place() {
  auto keep = selfTable();
  const CGFloat width = bounds().size.width;
  const CGRect view{{0, contentOffset().y}, bounds().size};
  std::vector<Key> wanted;
  for (std::size_t s = 0; s < sections_.size(); ++s)
    for (std::size_t r = 0; r < sections_[s].rowTops.size(); ++r) {
      // The width of at least 1 is for the intersection test only; the cell's frame below uses the
      // real width.
      const CGRect row = CGRectMake(0, sections_[s].rowTops[r], std::max(width, 1.0f), sections_[s].rowHeights[r]);
      if (CGRectIntersectsRect(row, view)) wanted.emplace_back(static_cast<NSInteger>(s), static_cast<NSInteger>(r));
    }
  // Rows that left the view are recycled before new cells are requested, so scrolling can reuse
  // those cells at once. The keys are collected first because recycle changes visible_.
  std::vector<Key> gone;
  for (const auto& [key, cell] : visible_)
    if (std::find(wanted.begin(), wanted.end(), key) == wanted.end()) gone.push_back(key);
  for (const auto& key : gone) recycle(key);

  std::vector<std::shared_ptr<UITableViewCell>> fresh;
  for (const auto& key : wanted) {
    const auto& sec = sections_[static_cast<std::size_t>(key.first)];
    const CGRect rowFrame = CGRectMake(0, sec.rowTops[static_cast<std::size_t>(key.second)], width,
                                       sec.rowHeights[static_cast<std::size_t>(key.second)]);
    auto it = visible_.find(key);
    if (it != visible_.end()) {
      it->second->setFrame(rowFrame);
      continue;
    }
    auto cell = obtainCell(key);
    // Recorded before the cell is added and the delegate is told, so indexPathForCell and
    // cellForRowAtIndexPath already find it during willDisplayCell.
    visible_[key] = cell;
    cell->setTableView(keep);
    cell->setFrame(rowFrame);
    addSubview(cell);
    // Sent for unselected rows too, because a reused cell may still carry the selected state of
    // its former row. This is also how a row selected while out of view gets its look once it
    // appears.
    send(cell, "setSelected:animated:"_sel, selected_ && *selected_ == key, false);
    id del = delegate();
    if (respondsToSelector(del, "tableView:willDisplayCell:forRowAtIndexPath:"_sel))
      send(del, "tableView:willDisplayCell:forRowAtIndexPath:"_sel, id(keep), id(cell),
           id(NSIndexPath::indexPathForRow(key.second, key.first)));
    fresh.push_back(cell);
  }
  for (const auto& [key, cell] : visible_) cell->layoutIfNeeded();
}

// The first pass, and the first after a change of data source, loads everything. Later passes
// reuse the stored answers and only recompute positions and visible rows, which picks up a new
// width or content offset.
void UITableView::layoutSubviews() {
  if (!loaded_) {
    reloadData();
    return;
  }
  computeLayout();
  place();
}

// ---------------------------------------------------------------------------------------------
// Questions

NSInteger UITableView::numberOfRowsInSection(NSInteger section) const {
  if (section < 0 || section >= numberOfSections()) return 0;
  return sections_[static_cast<std::size_t>(section)].rows;
}

// Looks only among the cells in view: a valid row that is scrolled out gives nullptr, and the data
// source is not asked.
std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(const NSIndexPathRef& indexPath) const {
  if (!indexPath) return nullptr;
  auto it = visible_.find({indexPath->section(), indexPath->row()});
  return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells() const {
  std::vector<std::shared_ptr<UITableViewCell>> out;
  // The map is ordered by section and then row, so the cells come out from top to bottom without
  // sorting.
  for (const auto& [key, cell] : visible_) out.push_back(cell);
  return out;
}

std::vector<NSIndexPathRef> UITableView::indexPathsForVisibleRows() const {
  std::vector<NSIndexPathRef> out;
  for (const auto& [key, cell] : visible_) out.push_back(NSIndexPath::indexPathForRow(key.second, key.first));
  return out;
}

// Finds the cell by identity, walking the visible cells. A queued cell has no key, even though it
// once showed a row.
std::optional<UITableView::Key> UITableView::keyOf(const UITableViewCell* cell) const {
  for (const auto& [key, c] : visible_)
    if (c.get() == cell) return key;
  return std::nullopt;
}

NSIndexPathRef UITableView::indexPathForCell(const std::shared_ptr<UITableViewCell>& cell) const {
  auto key = keyOf(cell.get());
  return key ? NSIndexPath::indexPathForRow(key->second, key->first) : nullptr;
}

// Answers for rows out of view as well, from the positions of the last computeLayout. A null path
// or a row that does not exist gives CGRectZero.
CGRect UITableView::rectForRowAtIndexPath(const NSIndexPathRef& indexPath) const {
  if (!indexPath || !validKey({indexPath->section(), indexPath->row()})) return CGRectZero;
  const auto& s = sections_[static_cast<std::size_t>(indexPath->section())];
  const auto r = static_cast<std::size_t>(indexPath->row());
  return CGRectMake(0, s.rowTops[r], bounds().size.width, s.rowHeights[r]);
}

std::optional<std::string> UITableView::titleForHeaderInSection(NSInteger section) const {
  if (section < 0 || section >= numberOfSections()) return std::nullopt;
  return sections_[static_cast<std::size_t>(section)].header;
}

std::optional<std::string> UITableView::titleForFooterInSection(NSInteger section) const {
  if (section < 0 || section >= numberOfSections()) return std::nullopt;
  return sections_[static_cast<std::size_t>(section)].footer;
}

bool UITableView::canEditRowAtIndexPath(const NSIndexPathRef& indexPath) {
  id source = dataSource();
  // Asked afresh on each call, with no cached answer.
  if (!respondsToSelector(source, "tableView:canEditRowAtIndexPath:"_sel)) return false;
  return send<bool>(source, "tableView:canEditRowAtIndexPath:"_sel, shared_from_this(), id(indexPath));
}

// ---------------------------------------------------------------------------------------------
// Selection

void UITableView::selectRowAtIndexPath(const NSIndexPathRef& indexPath, bool animated, NSInteger) {
  // The old selection is cleared before the new path is examined, so a null or nonexistent path
  // leaves nothing selected. Only a cell in view is messaged; a selected row out of view is just
  // remembered, and place styles its cell later. The scroll position argument is unused.
  if (selected_) {
    if (auto it = visible_.find(*selected_); it != visible_.end()) send(it->second, "setSelected:animated:"_sel, false, animated);
    selected_.reset();
  }
  if (!indexPath || !validKey({indexPath->section(), indexPath->row()})) return;
  selected_ = Key{indexPath->section(), indexPath->row()};
  if (auto it = visible_.find(*selected_); it != visible_.end()) send(it->second, "setSelected:animated:"_sel, true, animated);
}

void UITableView::deselectRowAtIndexPath(const NSIndexPathRef& indexPath, bool animated) {
  // Does nothing unless the path names the selected row, so deselecting some other row leaves the
  // selection as it is.
  if (!indexPath || !selected_ || *selected_ != Key{indexPath->section(), indexPath->row()}) return;
  if (auto it = visible_.find(*selected_); it != visible_.end()) send(it->second, "setSelected:animated:"_sel, false, animated);
  selected_.reset();
}

NSIndexPathRef UITableView::indexPathForSelectedRow() const {
  return selected_ ? NSIndexPath::indexPathForRow(selected_->second, selected_->first) : nullptr;
}

// True means the touch was delivered, not that the row was selected; the cell or the delegate may
// still decline. The tap lands in the middle of the cell, at (160, 22) for one of 320 by 44.
bool UITableView::tapRowAtIndexPath(const NSIndexPathRef& indexPath) {
  auto cell = cellForRowAtIndexPath(indexPath);
  if (!cell || cell->isEffectivelyHidden() || !cell->isUserInteractionEnabled()) return false;
  simulateTap(cell, 1, {cell->bounds().size.width / 2, cell->bounds().size.height / 2});
  return true;
}

// Order matters to the delegate: it may veto first, then hears of the deselected row, then of the
// selected one. Each notice follows its change, so during didDeselect no row is selected and
// during didSelect the new one is. Tapping the row that is already selected sends didSelect again
// without a didDeselect.
void UITableView::selectRowOfTappedCell(const std::shared_ptr<UITableViewCell>& cell) {
  auto key = keyOf(cell.get());
  if (!key || !allowsSelection_) return;
  auto keep = selfTable();
  auto ip = NSIndexPath::indexPathForRow(key->second, key->first);
  // The delegate is held weakly by the table; this one strong reference keeps it alive through all
  // the messages below.
  id del = delegate();
  if (respondsToSelector(del, "tableView:shouldHighlightRowAtIndexPath:"_sel) &&
      !send<bool>(del, "tableView:shouldHighlightRowAtIndexPath:"_sel, id(keep), id(ip)))
    return;
  if (selected_ && *selected_ != *key) {
    // Taken before deselecting, which clears the selection this path is built from.
    auto previous = indexPathForSelectedRow();
    deselectRowAtIndexPath(previous, false);
    if (respondsToSelector(del, "tableView:didDeselectRowAtIndexPath:"_sel))
      send(del, "tableView:didDeselectRowAtIndexPath:"_sel, id(keep), id(previous));
  }
  selectRowAtIndexPath(ip, false, UITableViewScrollPositionNone);
  if (respondsToSelector(del, "tableView:didSelectRowAtIndexPath:"_sel))
    send(del, "tableView:didSelectRowAtIndexPath:"_sel, id(keep), id(ip));
}

// ---------------------------------------------------------------------------------------------

void UITableView::describeProperties(ViewProperties& out) const {
  UIScrollView::describeProperties(out);
  out.add("style", style_ == UITableViewStyleGrouped ? "grouped" : "plain");
  std::string rows = "[";
  std::vector<std::optional<std::string>> headers;
  bool anyHeader = false;
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    if (s) rows += ",";
    // One count per section: sections of 2, 0 and 5 rows read "[2,0,5]". Before the first load the
    // list is empty.
    rows += std::to_string(sections_[s].rows);
    headers.push_back(sections_[s].header);
    anyHeader = anyHeader || sections_[s].header.has_value();
  }
  out.add("rows", rows + "]");
  // Left out when no section has a title; otherwise it has an entry for each section, in step with
  // the row counts.
  if (anyHeader) out.add("headers", joinTitles(headers));
  if (selected_) out.add("selected", "[" + std::to_string(selected_->first) + "," + std::to_string(selected_->second) + "]");
}
