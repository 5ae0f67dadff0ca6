/*
 * Turns a list of preference entries into specifier rows and opens the matching entry when a row
 * is tapped. setEntries() drops the cached rows, specifiers() rebuilds them from entries_, and a
 * tap leads from index path to specifier to entry, by file name, before open() gets the pane and
 * pushes it. A row that matches no entry is left to the base class.
 */
#include "preferences/PrefsListController.h"

#include "foundation/Bundle.h"
#include "preferences/PreferenceBundleLoader.h"

#include <iostream>

namespace {

PSSpecifierRef entrySpecifier(const PreferenceEntry& entry, const id& target) {
  NSDictionary::Storage keys = {{PSKey::cell, NSStr(entry.cell)},
                                {PSKey::label, NSStr(entry.label)},
                                {PSKey::identifier, NSStr(entry.file)},
                                {"bundle", NSStr(entry.bundle)}};
  if (entry.icon) keys[PSKey::icon] = NSStr(*entry.icon);
  // An entry without a pane class name gets no detail key at all, rather than an empty one.
  if (auto pane = zk::device::paneClassName(entry); !pane.empty()) keys[PSKey::detail] = NSStr(pane);
  // The bundle directory only, for the icon: its code is loaded when the row is opened.
  return PSSpecifier::fromDictionary(*NSDictionary::make(std::move(keys)), target,
                                     NSBundle::bundleWithPath(entry.bundlePath()));
}

void sendIfAnswered(const id& receiver, SEL sel, const id& argument) {
  if (respondsToSelector(receiver, sel)) send(receiver, sel, argument);
}

}  // namespace

PrefsListController::PrefsListController(Class cls) : PSListController(cls), errors_(&std::cerr) {}

Class PrefsListController::staticClass() {
  using Self = PrefsListController;
  static const Class cls = ClassBuilder<Self>("PrefsListController", PSListController::staticClass())
                               .method<&Self::init>("init")
                               .method<&Self::specifiers>("specifiers")
                               .method<&Self::didSelectRowAtIndexPath>("tableView:didSelectRowAtIndexPath:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(PrefsListController)

std::shared_ptr<PrefsListController> PrefsListController::make() { return makeController<PrefsListController>(staticClass()); }

id PrefsListController::init() {
  id self = PSListController::init();
  setTitle(std::string(kTitle));
  return self;
}

void PrefsListController::setEntries(std::vector<PreferenceEntry> entries) {
  entries_ = std::move(entries);
  // With the cache cleared, specifiers() has to build rows from the new entries; while the cache
  // holds a non-empty array, that array is returned as it is.
  setSpecifiersIvar(nullptr);
  reloadSpecifiers();
}

id PrefsListController::specifiers() {
  // An empty array does not count as cached, so a list without rows is built afresh on each call.
  if (auto current = std::dynamic_pointer_cast<NSArray>(specifiersIvar()); current && current->count() > 0) return current;
  auto rows = NSMutableArray::make();
  for (const auto& entry : entries_) rows->addObject(entrySpecifier(entry, shared_from_this()));
  setSpecifiersIvar(rows);
  return rows;
}

// The result points into entries_ and is valid only until setEntries() replaces them. Of two
// entries with the same file name the first is found.
const PreferenceEntry* PrefsListController::entryOf(const PSSpecifierRef& specifier) const {
  if (!specifier) return nullptr;
  for (const auto& entry : entries_)
    if (entry.file == specifier->identifier()) return &entry;
  return nullptr;
}

void PrefsListController::didSelectRowAtIndexPath(id table, id indexPath) {
  // Holds the controller through the whole tap, even if code run by the opening drops its other
  // owners.
  auto keep = shared_from_this();
  auto specifier = specifierAt(std::dynamic_pointer_cast<NSIndexPath>(indexPath));
  const PreferenceEntry* entry = entryOf(specifier);
  if (!entry) {
    PSListController::didSelectRowAtIndexPath(table, indexPath);
    return;
  }
  send(table, "deselectRowAtIndexPath:animated:"_sel, indexPath, true);
  const PreferenceEntry opened = *entry;  // opening runs the bundle's code, which may reload the rows
  open(opened, specifier);
}

void PrefsListController::open(const PreferenceEntry& entry, const PSSpecifierRef& specifier) {
  std::string error;
  auto pane = zk::device::openPreferenceEntry(entry, &error);
  if (!pane) {
    *errors_ << kWho << ": cannot open " << entry.label << " (" << entry.file << "): " << error << "\n";
    errors_->flush();
    return;
  }
  // The pane gets its parent, root and specifier before the push, so they are in place when it
  // comes on screen.
  sendIfAnswered(pane, "setParentController:"_sel, shared_from_this());
  sendIfAnswered(pane, "setRootController:"_sel, pane);
  sendIfAnswered(pane, "setSpecifier:"_sel, specifier);
  send(this, "pushController:"_sel, id(pane));
}
