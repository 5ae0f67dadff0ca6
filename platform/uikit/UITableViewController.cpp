/*
 * Supplies a controller with a table as its view and wires itself in as the table's data source
 * and delegate. The initializers only record the style; loadView uses it later to make the table,
 * and viewWillAppear then loads the rows and clears the selection. The table is not stored
 * separately: tableView() and setTableView() work on the controller's view.
 */
#include "uikit/UITableViewController.h"

#include "uikit/UIScreen.h"

UITableViewController::UITableViewController(Class cls) : UIViewController(cls) {}

Class UITableViewController::staticClass() {
  static const Class cls =
      ClassBuilder<UITableViewController>("UITableViewController", UIViewController::staticClass())
          .method<&UITableViewController::initWithStyle>("initWithStyle:")
          .method<&UITableViewController::init>("init")
          .method<&UITableViewController::tableView>("tableView")
          .method<&UITableViewController::setTableView>("setTableView:")
          .method<&UITableViewController::loadView>("loadView")
          .method<&UITableViewController::viewWillAppear>("viewWillAppear:")
          .method<&UITableViewController::numberOfSectionsInTableView>("numberOfSectionsInTableView:")
          .method<&UITableViewController::numberOfRowsInSection>("tableView:numberOfRowsInSection:")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(UITableViewController)

std::shared_ptr<UITableViewController> UITableViewController::make(NSInteger style, Class cls) {
  return std::dynamic_pointer_cast<UITableViewController>(
      send<id>(send<id>(cls ? cls : staticClass(), "alloc"_sel), "initWithStyle:"_sel, style));
}

id UITableViewController::initWithStyle(NSInteger style) {
  // Stored for loadView, which passes it to the table it makes.
  style_ = style;
  // Calls the base directly. Sending "init" here would reach the init below, which sends
  // initWithStyle: again, without end.
  return UIViewController::init();
}

id UITableViewController::init() {
  // Goes through the runtime so that a subclass replacing initWithStyle: is also used for a plain
  // init.
  return send<id>(this, "initWithStyle:"_sel, static_cast<NSInteger>(UITableViewStylePlain));
}

std::shared_ptr<UITableView> UITableViewController::tableView() {
  // Null when the view is something other than a table, so callers must check.
  return std::dynamic_pointer_cast<UITableView>(view());
}

// Replaces the view only; unlike loadView it does not set the data source or delegate of the table
// given.
void UITableViewController::setTableView(const std::shared_ptr<UITableView>& table) { setView(table); }

void UITableViewController::loadView() {
  auto table = UITableView::make(UIScreen::mainScreen()->bounds(), style_);
  table->setDataSource(shared_from_this());
  table->setDelegate(shared_from_this());
  setView(table);
}

void UITableViewController::viewWillAppear(bool animated) {
  auto table = tableView();
  if (!table) return;
  // Loads only a table that has no data yet, so returning to the screen does not reload rows. This
  // comes before the selection is looked up.
  if (!table->hasLoadedData()) table->reloadData();
  if (auto selected = table->indexPathForSelectedRow()) table->deselectRowAtIndexPath(selected, animated);
}
