/*
 * Supplies table plumbing for screens that act as their own data source and delegate. makeOwnTable
 * takes a shared pointer from the controller, so the controller must already be owned by one;
 * ownTable later finds that table again without forcing the view to load.
 */
#include "ColorRows.h"

#include "BundleUI.h"
#include "common/MoreColors.h"
#include "uikit/UIScreen.h"

UITableViewRef makeOwnTable(UIViewController& controller) {
  const UITableViewRef table = UITableView::make(UIScreen::mainScreen()->applicationFrame(), UITableViewStyleGrouped);
  const id self = controller.shared_from_this();
  table->setDataSource(self);
  table->setDelegate(self);
  controller.setView(table);
  return table;
}

UITableViewRef ownTable(const UIViewController& controller) {
  return std::dynamic_pointer_cast<UITableView>(controller.viewIfLoaded());
}

UITableViewCellRef dequeueRow(const id& table, const char* identifier, const id& indexPath) {
  return std::dynamic_pointer_cast<UITableViewCell>(
      send<id>(table, "dequeueReusableCellWithIdentifier:forIndexPath:"_sel, id(NSStr(identifier)), indexPath));
}

void showColorRow(UITableViewCell& cell, const id& names, NSInteger row) {
  // Text and accessory are both set on every call, so a reused cell keeps nothing of its previous
  // row.
  send(cell.textLabel(), "setText:"_sel, nameAt(names, row));
  const UIColorRef color = colorInt(static_cast<std::int32_t>(row), UIColor::blackColor());
  send(&cell, "setAccessoryView:"_sel, makeSwatch(color));
}

id nameAt(const id& names, NSInteger index) {
  const auto* list = dynamic_cast<const NSArray*>(names.get());
  // Negative indices, such as rowOf's -1, stop here: cast to size_t they would become huge
  // positions.
  if (list == nullptr || index < 0) return nullptr;
  return list->objectAtIndex(static_cast<std::size_t>(index));
}

NSInteger rowOf(const id& indexPath) {
  const auto* path = dynamic_cast<const NSIndexPath*>(indexPath.get());
  return path ? path->row() : -1;
}

NSInteger sectionOf(const id& indexPath) {
  const auto* path = dynamic_cast<const NSIndexPath*>(indexPath.get());
  return path ? path->section() : -1;
}
