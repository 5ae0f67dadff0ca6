/*
 * Turns a flat specifier list into the sections and rows of a grouped table, and acts on taps and
 * switch flips. The table's data-source calls reach `sections_`, which rebuildSections fills from
 * the "specifiers" message; cellAt adds each row's cell to it when first needed. Much of the work
 * goes out as messages to the controller itself, so that a subclass's replacement runs. Such a
 * message may reload the rows, so the code copies a specifier out of its row, or looks the row up
 * again, around those calls. Switch values pass between the cells and a domain's preference file
 * without being cached here.
 */
#include "preferences/PSListController.h"

#include "preferences/ObjectIvar.h"
#include "preferences/PSSwitchTableCell.h"
#include "preferences/PSTableCell.h"

#include "foundation/DarwinNotify.h"
#include "foundation/DeviceFiles.h"
#include "foundation/PropertyList.h"
#include "uikit/UIScreen.h"

#include <map>
#include <utility>

namespace {

PSListController* list(Object* self) { return static_cast<PSListController*>(self); }

id msgBundle(Object* self, SEL) { return list(self)->bundle(); }

// A cell made by class name: through initWithSpecifier: when the class answers it, else with the
// table cell's own initialiser and the row's label.
UITableViewCellRef createCell(Class cls, const PSSpecifierRef& specifier) {
  // Asking the class first lets a plain table cell class, one that knows nothing of specifiers,
  // serve as a row's `cellClass`.
  if (class_respondsToSelector(cls, "initWithSpecifier:"_sel)) return PSTableCell::makeWithSpecifier(cls, specifier);
  auto cell = UITableViewCell::make(UITableViewCellStyleDefault, PSTableCell::reuseIdentifierFor(*specifier), cls);
  // A null cell is handed back as it is: makeCell then tries a stock class, or stops the process
  // if this was the stock class.
  if (cell)
    if (auto label = specifier->name()) cell->textLabel()->setText(*label);
  return cell;
}

UISwitchRef switchOf(const UITableViewCellRef& cell) {
  // A custom cell class may stand in for a switch row, so the switch is found by message and by
  // type, not by the cell's class. A `control` of another type counts as no switch.
  if (!respondsToSelector(cell, "control"_sel)) return nullptr;
  return std::dynamic_pointer_cast<UISwitch>(send<id>(cell, "control"_sel));
}

void sendIfAnswered(const id& receiver, SEL sel, const id& argument) {
  if (respondsToSelector(receiver, sel)) send(receiver, sel, argument);
}

// Null covers every way of having no usable value: no key or domain, a domain that names no file,
// a file that gives no dictionary, a missing key, or a value that is not a number. The file is
// read at each call, so a change made by another process is seen.
NSNumberRef storedNumber(const PSSpecifier& specifier) {
  const auto key = specifier.key();
  const auto domain = specifier.defaultsDomain();
  if (!key || !domain) return nullptr;
  const auto path = PSListController::preferenceFileOf(*domain);
  if (!path) return nullptr;
  const auto stored = PlistReadDictionaryFromFile(*path);
  return stored ? stored->objectForKeyAs<NSNumber>(*key) : nullptr;
}

}  // namespace

// The ivar is looked up on this class, not on `cls`, which may be a subclass. Calling
// staticClass() here also makes sure the ivar has been adopted before construct runs, which stops
// the process for an ivar that was not.
PSListController::PSListController(Class cls)
    : PSViewController(cls), specifiersIvar_(class_getInstanceVariable(staticClass(), kSpecifiersIvar)) {
  ObjectIvar::construct(this, specifiersIvar_);
}

// The body runs before the members are destroyed, so the specifier list's reference is given up
// while `table_` and `sections_` still exist.
PSListController::~PSListController() { ObjectIvar::destroy(this, specifiersIvar_); }

Class PSListController::staticClass() {
  static const Class cls = [] {
    Class c =
        ClassBuilder<PSListController>("PSListController", PSViewController::staticClass())
            .ivar<id>(kSpecifiersIvar)
            .method<&PSListController::specifiers>("specifiers")
            .method<&PSListController::setSpecifiers>("setSpecifiers:")
            .method<&PSListController::loadSpecifiersFromPlistName>("loadSpecifiersFromPlistName:target:")
            .method<&PSListController::reloadSpecifiers>("reloadSpecifiers")
            .method<&PSListController::table>("table")
            .method<&PSListController::setReusesCells>("setReusesCells:")
            .method<&PSListController::reusesCells>("reusesCells")
            .imp("bundle", &msgBundle)
            .method<&PSListController::setBundle>("setBundle:")
            .method<&PSListController::loadView>("loadView")
            .method<&PSListController::viewWillAppear>("viewWillAppear:")
            .method<&PSListController::readPreferenceValue>("readPreferenceValue:")
            .method<&PSListController::setPreferenceValue>("setPreferenceValue:specifier:")
            .method<&PSListController::numberOfSectionsInTableView>("numberOfSectionsInTableView:")
            .method<&PSListController::numberOfRowsInSection>("tableView:numberOfRowsInSection:")
            .method<&PSListController::cellForRowAtIndexPath>("tableView:cellForRowAtIndexPath:")
            .method<&PSListController::titleForHeaderInSection>("tableView:titleForHeaderInSection:")
            .method<&PSListController::titleForFooterInSection>("tableView:titleForFooterInSection:")
            .method<&PSListController::titleAlignmentForHeaderInSection>("tableView:titleAlignmentForHeaderInSection:")
            .method<&PSListController::titleAlignmentForFooterInSection>("tableView:titleAlignmentForFooterInSection:")
            .method<&PSListController::heightForRowAtIndexPath>("tableView:heightForRowAtIndexPath:")
            .method<&PSListController::shouldHighlightRowAtIndexPath>("tableView:shouldHighlightRowAtIndexPath:")
            .method<&PSListController::didSelectRowAtIndexPath>("tableView:didSelectRowAtIndexPath:")
            .method<&PSListController::didEndDisplayingCell>("tableView:didEndDisplayingCell:forRowAtIndexPath:")
            .done();
    // Adopting needs the finished class, because it looks the ivar up by name, and it has to come
    // before the first instance is constructed. Inside the static's initialiser it happens once,
    // whichever thread asks first.
    ObjectIvar::adopt(c, kSpecifiersIvar);
    return c;
  }();
  return cls;
}
ZK_REGISTER_CLASS(PSListController)

std::shared_ptr<PSListController> PSListController::selfList() {
  // shared_from_this works only while a shared_ptr owns the controller, so nothing that calls this
  // may run from the constructor or the destructor.
  return std::static_pointer_cast<PSListController>(shared_from_this());
}

// ---------------------------------------------------------------------------------------------
// Specifiers

id PSListController::specifiersIvar() { return object_getIvar(this, specifiersIvar_); }

// Replaces the reference and nothing else: sections already built stay as they are until something
// marks them stale or the table reloads. setSpecifiers is the one that does both.
void PSListController::setSpecifiersIvar(id specifiers) { object_setIvar(this, specifiersIvar_, std::move(specifiers)); }

id PSListController::specifiers() { return specifiersIvar(); }

// The old sections are only marked stale, not cleared, so the next rebuild can carry cells over
// for specifiers that are in both lists. reloadSpecifiers clears them and so gets new cells.
void PSListController::setSpecifiers(id specifiers) {
  setSpecifiersIvar(std::move(specifiers));
  sectionsBuilt_ = false;
  // A table that has not loaded its data yet needs no push: it will ask for the sections itself,
  // and the cleared flag makes any earlier reader rebuild them.
  if (table_ && table_->hasLoadedData()) send(table_, "reloadData"_sel);
}

// Answers an array in every case, empty when the name, the bundle or the file is missing, so a
// caller can store the result without a check. The result is not stored here; that is left to the
// caller.
id PSListController::loadSpecifiersFromPlistName(id name, id target) {
  auto loaded = NSMutableArray::make();
  const auto plist = stringOf(name);
  // The bundle is asked for by message rather than read from `bundle_`, so a subclass that
  // replaces "bundle" decides where the list is loaded from.
  auto bundle = std::dynamic_pointer_cast<NSBundle>(send<id>(this, "bundle"_sel));
  if (!plist || !bundle) return loaded;
  const std::string path = bundle->pathForResource(*plist, "plist");
  const auto contents = path.empty() ? nullptr : PlistReadDictionaryFromFile(path);
  if (!contents) return loaded;
  // Entries that are not dictionaries are skipped, and the others keep their order, which later
  // decides the section each row falls in.
  if (auto items = contents->objectForKeyAs<NSArray>("items"))
    for (const auto& item : items->items())
      if (auto entry = std::dynamic_pointer_cast<NSDictionary>(item))
        loaded->addObject(PSSpecifier::fromDictionary(*entry, target, bundle));
  if (auto title = stringOf(contents->objectForKey("title"))) send(this, "setTitle:"_sel, id(NSStr(*title)));
  return loaded;
}

void PSListController::reloadSpecifiers() {
  // The reload runs subclass code, which may drop the last outside reference to this pane; `keep`
  // holds it until the method returns. Other methods here take the same hold.
  auto keep = selfList();
  // Clearing the sections drops the rows' cells. The rebuild that follows is asked to keep cells
  // but finds none, and that is how every row ends up with a new one.
  sections_.clear();
  sectionsBuilt_ = false;
  if (table_) send(table_, "reloadData"_sel);
}

// The sections of the current "specifiers"; a row keeps its cell while its specifier is the same
// object, unless `keepCells` is false.
void PSListController::rebuildSections(bool keepCells) {
  auto keep = selfList();
  // `made_` holds weak references, so entries of dead cells stay behind until they are swept here;
  // without this the map would grow with each reload.
  std::erase_if(made_, [](const auto& entry) { return entry.second.expired(); });
  std::map<const PSSpecifier*, UITableViewCellRef> previous;
  // emplace keeps the first cell for a specifier. With rows A, B, A that all have cells, the map
  // gets A's first cell and B's; after the rebuild the first A row takes the cell back and the
  // second starts empty, to be filled by cellAt.
  if (keepCells)
    for (auto& s : sections_)
      for (auto& r : s.rows)
        if (r.cell) previous.emplace(r.specifier.get(), r.cell);
  sections_.clear();
  // Set before "specifiers" is sent, since a subclass's answer may itself ask for sections or
  // rows. It then sees an empty list instead of starting another build inside this one.
  sectionsBuilt_ = true;
  // `current` holds the array for the whole loop, even if the ivar is given another list
  // meanwhile. Nil or anything but an array leaves the pane with no sections.
  id current = send<id>(this, "specifiers"_sel);
  const auto* array = dynamic_cast<const NSArray*>(current.get());
  if (array == nullptr) return;
  for (const auto& item : array->items()) {
    auto specifier = std::dynamic_pointer_cast<PSSpecifier>(item);
    if (!specifier) continue;
    // Specifiers made in code may carry no bundle; they get the controller's. One that has its own
    // keeps it.
    if (!specifier->bundle()) specifier->setBundle(bundle_);
    // A group takes all rows up to the next group. The list row, group, row, row gives two
    // sections: one without a group holding 1 row, then the group's holding 2. Two groups in
    // succession leave the first as a section with no rows.
    if (specifier->cellType() == PSGroupCell) {
      sections_.push_back({specifier, {}});
      continue;
    }
    if (sections_.empty()) sections_.push_back({nullptr, {}});
    UITableViewCellRef cell;
    if (auto it = previous.find(specifier.get()); it != previous.end()) {
      cell = std::move(it->second);
      previous.erase(it);  // a specifier listed twice gets a cell for each row
    }
    sections_.back().rows.push_back({specifier, std::move(cell)});
  }
}

void PSListController::ensureSections() {
  // The flag is tested rather than whether `sections_` is empty, so a list that is really empty is
  // not asked for again at every call.
  if (!sectionsBuilt_) rebuildSections(true);
}

// The section as the table has it, built first when needed; null out of range.
PSListController::Section* PSListController::sectionAt(NSInteger section) {
  ensureSections();
  if (section < 0 || static_cast<std::size_t>(section) >= sections_.size()) return nullptr;
  // The pointer leads into `sections_` and is dead after any rebuild. Do not keep it, or one from
  // rowAt, across a message that may run subclass code.
  return &sections_[static_cast<std::size_t>(section)];
}

PSListController::Row* PSListController::rowAt(NSInteger section, NSInteger row) {
  Section* s = sectionAt(section);
  if (s == nullptr) return nullptr;
  auto& rows = s->rows;
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return nullptr;
  return &rows[static_cast<std::size_t>(row)];
}

PSListController::Row* PSListController::rowAt(const id& indexPath) {
  auto ip = std::dynamic_pointer_cast<NSIndexPath>(indexPath);
  return ip ? rowAt(ip->section(), ip->row()) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The view

UITableViewRef PSListController::table() {
  (void)view();
  // `table_` is set only in this class's loadView, so it stays null when a subclass replaces that
  // method without calling it.
  return table_;
}

// Nil or an object that is not an NSBundle clears the bundle. Specifiers that were already given
// the old one keep it.
void PSListController::setBundle(id bundle) { bundle_ = std::dynamic_pointer_cast<NSBundle>(bundle); }

void PSListController::loadView() {
  auto table = UITableView::make(UIScreen::mainScreen()->applicationFrame(), UITableViewStyleGrouped);
  table->setDataSource(shared_from_this());
  table->setDelegate(shared_from_this());
  // Stored before setView, so code that runs while the view is being set already finds the table.
  table_ = table;
  setView(table);
}

void PSListController::viewWillAppear(bool animated) {
  PSViewController::viewWillAppear(animated);
  auto keep = selfList();
  // Another pane may have changed a stored value meanwhile. The rows are copied first: a
  // subclass's readPreferenceValue: may reload them.
  std::vector<Row> rows;
  // The sections are read as they stand, without building them. Before the first load there is
  // nothing to refresh, and a row without a cell is passed over; its value is read when the cell
  // is first shown.
  for (const auto& s : sections_) rows.insert(rows.end(), s.rows.begin(), s.rows.end());
  for (const auto& r : rows) showStoredValue(r);
  if (table_)
    if (auto selected = table_->indexPathForSelectedRow()) table_->deselectRowAtIndexPath(selected, animated);
}

// ---------------------------------------------------------------------------------------------
// Cells

UITableViewCellRef PSListController::makeCell(const PSSpecifierRef& specifier) {
  UITableViewCellRef cell;
  // A name that leads to no table cell class is not an error: the row falls through to the stock
  // class below, as it does when the custom class gives no cell.
  if (auto name = specifier->cellClassName(); name && !name->empty()) {
    Class custom = objc_getClass(*name);
    if (class_isSubclassOf(custom, UITableViewCell::staticClass())) cell = createCell(custom, specifier);
  }
  if (!cell) {
    Class kind = specifier->cellType() == PSSwitchCell ? PSSwitchTableCell::staticClass() : PSTableCell::staticClass();
    cell = createCell(kind, specifier);
  }
  if (!cell) rt_fatal("PSListController: no cell could be made for the row " + specifier->identifier());
  // Plain assignment, not emplace: a new cell may have the address of one that has died, and its
  // entry must replace the old one.
  made_[cell.get()] = cell;
  // The handler is added here, once in a cell's life. Adding it where the value is shown would
  // stack up handlers, and one flip would then be stored several times.
  wireSwitch(cell, specifier);
  return cell;
}

// A user's flip stores the switch's new state; the handler holds neither the controller nor the
// specifier, which own the cell.
void PSListController::wireSwitch(const UITableViewCellRef& cell, const PSSpecifierRef& specifier) {
  if (specifier->cellType() != PSSwitchCell) return;
  auto control = switchOf(cell);
  if (!control) return;
  std::weak_ptr<PSListController> weakSelf = selfList();
  std::weak_ptr<PSSpecifier> weakSpecifier = specifier;
  control->addHandler(UIControlEventValueChanged, [weakSelf, weakSpecifier](UIControl& sender) {
    auto self = weakSelf.lock();
    auto s = weakSpecifier.lock();
    // A cell can outlive its pane or its row's specifier; a flip then has nowhere to go and is
    // dropped.
    if (!self || !s) return;
    const bool on = static_cast<UISwitch&>(sender).isOn();
    // Sent as a message so that a subclass that keeps its values elsewhere receives the flip, just
    // as showStoredValue asks it for the value.
    send(self, "setPreferenceValue:specifier:"_sel, id(NSNumber::withBool(on)), id(s));
  });
}

void PSListController::showStoredValue(const Row& row) {
  if (!row.cell || !row.specifier || row.specifier->cellType() != PSSwitchCell) return;
  auto control = switchOf(row.cell);
  if (!control) return;
  auto value = std::dynamic_pointer_cast<NSNumber>(send<id>(this, "readPreferenceValue:"_sel, id(row.specifier)));
  // Nil, or an answer that is not a number, shows the switch as off.
  control->setOn(value && value->boolValue());
}

// ---------------------------------------------------------------------------------------------
// Stored values

std::optional<std::string> PSListController::preferenceFileOf(const std::string& domain) {
  // A domain is one file name: anything that could reach another directory names no file.
  if (domain.empty() || domain == "." || domain == ".." || domain.find('/') != std::string::npos ||
      domain.find('\0') != std::string::npos)
    return std::nullopt;
  // The domain "com.example.app" gives "/var/mobile/Library/Preferences/com.example.app.plist".
  // Dots inside a name are accepted; only a name that is wholly "." or ".." is refused.
  return std::string(kPreferencesDirectory) + "/" + domain + ".plist";
}

id PSListController::readPreferenceValue(id specifier) {
  auto s = std::dynamic_pointer_cast<PSSpecifier>(specifier);
  if (!s) return nullptr;
  // This tests whether a number is stored, not what it is: a stored false is answered as it is and
  // is not replaced by a default of true.
  if (auto stored = storedNumber(*s)) return stored;
  return s->defaultValue();
}

void PSListController::setPreferenceValue(id value, id specifier) {
  auto s = std::dynamic_pointer_cast<PSSpecifier>(specifier);
  if (!s) return;
  const auto key = s->key();
  const auto domain = s->defaultsDomain();
  if (!key || key->empty() || !domain) return;
  const auto path = preferenceFileOf(*domain);
  if (!path) return;
  // The current file is the starting point, not a copy kept from an earlier read, so keys that
  // others have written since then survive this write.
  auto prefs = NSMutableDictionary::copyOf(PlistReadDictionaryFromFile(*path).get());
  prefs->setObject(std::move(value), *key);
  NSFileManager::defaultManager()->createDirectoryAtPath(kPreferencesDirectory);
  // As the platform does, a failed write is not reported and the change is announced all the same.
  (void)PlistWriteDictionaryAtomically(*prefs, *path);
  // Posted after the write, so an observer that reads the file on being told finds the new value
  // there.
  if (auto name = s->postNotification(); name && !name->empty())
    CFNotificationCenterPostNotification(CFNotificationCenterGetDarwinNotifyCenter(), name->c_str(), nullptr, nullptr,
                                         true);
}

// ---------------------------------------------------------------------------------------------
// Data source and delegate

NSInteger PSListController::numberOfSectionsInTableView(id) {
  // Rebuilds even when the sections are current, because this is where a reload picks up a changed
  // list. The calls that follow only use what was built here, so the counts and rows the table
  // gets agree with each other.
  rebuildSections(true);
  return static_cast<NSInteger>(sections_.size());
}

NSInteger PSListController::numberOfRowsInSection(id, NSInteger section) {
  const Section* s = sectionAt(section);
  return s ? static_cast<NSInteger>(s->rows.size()) : 0;
}

id PSListController::cellForRowAtIndexPath(id, id indexPath) {
  auto ip = std::dynamic_pointer_cast<NSIndexPath>(indexPath);
  auto cell = ip ? cellAt(ip->section(), ip->row()) : nullptr;
  if (!cell) return UITableViewCell::make();  // a row the table should not have asked for
  // The specifier is looked up after cellAt, since making the cell may have reloaded the rows. If
  // the row is gone, the specifier is null and showStoredValue does nothing. A kept cell needs
  // this refresh too, as the stored value may have changed since it was last shown.
  showStoredValue({specifierAt(ip), cell});
  return cell;
}

NSInteger PSListController::askAlignment(SEL sel, const id& table, NSInteger section) {
  return respondsToSelector(this, sel) ? send<NSInteger>(this, sel, table, section) : kTitleAlignmentNatural;
}

namespace {
// Sections can be asked about in any order, so gaps are filled with natural. Recording 1 for
// section 2 in an empty list gives 0, 0, 1.
void record(std::vector<NSInteger>& alignments, NSInteger section, NSInteger value) {
  if (section < 0) return;
  if (alignments.size() <= static_cast<std::size_t>(section))
    alignments.resize(static_cast<std::size_t>(section) + 1, PSListController::kTitleAlignmentNatural);
  alignments[static_cast<std::size_t>(section)] = value;
}
NSInteger recorded(const std::vector<NSInteger>& alignments, NSInteger section) {
  if (section < 0 || static_cast<std::size_t>(section) >= alignments.size()) return PSListController::kTitleAlignmentNatural;
  return alignments[static_cast<std::size_t>(section)];
}
}  // namespace

id PSListController::titleForHeaderInSection(id table, NSInteger section) {
  // Asked even when the section turns out to have no header, so there is an answer on record for
  // each section whose title the table requested. It comes before the group is looked up, because
  // a subclass's method may reload the list.
  record(headerAlignments_, section, askAlignment("tableView:titleAlignmentForHeaderInSection:"_sel, table, section));
  auto group = groupSpecifier(section);
  auto label = group ? group->name() : std::nullopt;
  return label ? id(NSStr(*label)) : id{};
}

id PSListController::titleForFooterInSection(id table, NSInteger section) {
  record(footerAlignments_, section, askAlignment("tableView:titleAlignmentForFooterInSection:"_sel, table, section));
  auto group = groupSpecifier(section);
  auto footer = group ? group->footerText() : std::nullopt;
  return footer ? id(NSStr(*footer)) : id{};
}

float PSListController::heightForRowAtIndexPath(id table, id indexPath) {
  auto ip = std::dynamic_pointer_cast<NSIndexPath>(indexPath);
  auto specifier = specifierAt(ip);
  if (!specifier) return kDefaultRowHeight;
  // Measuring needs the real cell, so asking for a row's height makes its cell even if the row is
  // never shown. The cell is kept for the row and used again for display.
  auto cell = cellAt(ip->section(), ip->row());
  if (respondsToSelector(cell, "preferredHeightForWidth:"_sel)) {
    auto t = std::dynamic_pointer_cast<UITableView>(table);
    const float width = t ? t->bounds().size.width : UIScreen::mainScreen()->bounds().size.width;
    const float preferred = send<float>(cell, "preferredHeightForWidth:"_sel, width);
    // Zero or less means the cell has no preference. A cell that answers 0 in a row with `height`
    // 60 gets 60; with no positive `height` either, the row gets 44.
    if (preferred > 0) return preferred;
  }
  const CGFloat height = specifier->height();
  return height > 0 ? height : kDefaultRowHeight;
}

bool PSListController::shouldHighlightRowAtIndexPath(id, id indexPath) {
  Row* row = rowAt(indexPath);
  if (row == nullptr) return false;
  // The specifier needs no null check: rebuildSections adds a row only for an entry that is a
  // specifier.
  const NSInteger kind = row->specifier->cellType();
  return kind == PSLinkCell || kind == PSButtonCell;
}

void PSListController::didSelectRowAtIndexPath(id table, id indexPath) {
  auto keep = selfList();
  send(table, "deselectRowAtIndexPath:animated:"_sel, indexPath, true);
  // Looked up after the deselection, which is a message to the table and may run other code; a row
  // found before it could be stale by now.
  Row* row = rowAt(indexPath);
  if (row == nullptr) return;
  PSSpecifierRef specifier = row->specifier;  // what the row does may reload the specifiers
  openRow(specifier);
}

void PSListController::openRow(const PSSpecifierRef& specifier) {
  const NSInteger kind = specifier->cellType();
  if (kind == PSLinkCell && specifier->detailClassName()) {
    Class cls = specifier->detailControllerClass();
    // A link row with a `detail` ends here when the class is unknown or is not a view controller;
    // its action is not tried instead.
    if (!class_isSubclassOf(cls, UIViewController::staticClass())) return;
    auto pane = std::dynamic_pointer_cast<UIViewController>(send<id>(send<id>(cls, "alloc"_sel), "init"_sel));
    if (!pane) return;
    auto self = selfList();
    // A pane without a root controller is the root itself and passes itself on, so every pane
    // opened below it is given the same one.
    id root = rootController() ? id(rootController()) : id(self);
    if (bundle_) sendIfAnswered(pane, "setBundle:"_sel, bundle_);
    sendIfAnswered(pane, "setParentController:"_sel, self);
    sendIfAnswered(pane, "setRootController:"_sel, root);
    // All the setters come before the push, so the pane knows its bundle, parent, root and
    // specifier by the time it is asked to load its view.
    sendIfAnswered(pane, "setSpecifier:"_sel, specifier);
    send(this, "pushController:"_sel, id(pane));
    return;
  }
  if (kind != PSLinkCell && kind != PSButtonCell) return;
  SEL action = specifier->action();
  id target = specifier->target();
  if (action != nullptr && respondsToSelector(target, action)) send(target, action, id(specifier));
}

// The table queues a cell that leaves the screen for reuse; the cells made here belong to their
// rows, so each is taken back out of the queue at once (it is the one the table just queued).
void PSListController::didEndDisplayingCell(id table, id cell, id) {
  auto t = std::dynamic_pointer_cast<UITableView>(table);
  auto c = std::dynamic_pointer_cast<UITableViewCell>(cell);
  if (!t || !c || !c->reuseIdentifier()) return;
  auto it = made_.find(c.get());
  // An address alone does not prove that a cell was made here: a subclass's own cell may sit where
  // a dead one was. The old entry then locks to null, differs from `c`, and that cell stays in the
  // queue for the subclass to reuse.
  if (it == made_.end() || it->second.lock() != c) return;
  (void)t->dequeueReusableCell(*c->reuseIdentifier());
}

// ---------------------------------------------------------------------------------------------
// For the host

NSInteger PSListController::sectionCount() {
  ensureSections();
  return static_cast<NSInteger>(sections_.size());
}

// The table argument is ignored by numberOfRowsInSection, so null will do; a section out of range
// counts 0 rows.
NSInteger PSListController::rowCount(NSInteger section) { return numberOfRowsInSection(nullptr, section); }

PSSpecifierRef PSListController::groupSpecifier(NSInteger section) {
  const Section* s = sectionAt(section);
  return s ? s->group : nullptr;
}

PSSpecifierRef PSListController::specifierAt(NSInteger section, NSInteger row) {
  Row* r = rowAt(section, row);
  return r ? r->specifier : nullptr;
}

PSSpecifierRef PSListController::specifierAt(const NSIndexPathRef& indexPath) {
  return indexPath ? specifierAt(indexPath->section(), indexPath->row()) : nullptr;
}

UITableViewCellRef PSListController::cellAt(NSInteger section, NSInteger row) {
  Row* r = rowAt(section, row);
  if (r == nullptr) return nullptr;
  if (r->cell) return r->cell;
  PSSpecifierRef specifier = r->specifier;
  auto cell = makeCell(specifier);
  // A cell's initialiser is the bundle's code and may have reloaded the rows meanwhile.
  r = rowAt(section, row);
  // The cell is stored only if the row still shows the same specifier and a nested call has not
  // already given it one. Otherwise the caller still gets this cell, but the row does not keep it,
  // and the next request goes by the row as it is then.
  if (r != nullptr && r->specifier == specifier && !r->cell) r->cell = cell;
  return cell;
}

UISwitchRef PSListController::switchAt(NSInteger section, NSInteger row) { return switchOf(cellAt(section, row)); }

NSIndexPathRef PSListController::indexPathForIdentifier(const std::string& identifier) {
  // Searches the specifiers alone, so looking for a row makes no cells.
  ensureSections();
  for (std::size_t s = 0; s < sections_.size(); ++s)
    for (std::size_t r = 0; r < sections_[s].rows.size(); ++r)
      if (sections_[s].rows[r].specifier->identifier() == identifier)
        return NSIndexPath::indexPathForRow(static_cast<NSInteger>(r), static_cast<NSInteger>(s));
  return nullptr;
}

// Reads only what was recorded and asks nothing, so calling it neither builds the sections nor
// loads the table.
NSInteger PSListController::headerAlignment(NSInteger section) const { return recorded(headerAlignments_, section); }

NSInteger PSListController::footerAlignment(NSInteger section) const { return recorded(footerAlignments_, section); }
