// A controller whose view is a table it serves as data source and delegate. The plain data
// source has one section without rows; a subclass registers its own tableView:... methods.
// On its first appearance it loads the table's data; on every appearance it clears the selection.
#pragma once

#include "uikit/UITableView.h"
#include "uikit/UIViewController.h"

class UITableViewController : public UIViewController {
 public:
  explicit UITableViewController(Class cls);
  static Class staticClass();
  // alloc + initWithStyle: through the runtime, for any table controller class.
  static std::shared_ptr<UITableViewController> make(NSInteger style = UITableViewStylePlain, Class cls = nullptr);

  // Messages "initWithStyle:", "init" (plain), "tableView", "setTableView:", "loadView",
  // "viewWillAppear:", "numberOfSectionsInTableView:", "tableView:numberOfRowsInSection:".
  id initWithStyle(NSInteger style);
  id init();
  NSInteger tableStyle() const { return style_; }
  std::shared_ptr<UITableView> tableView();
  void setTableView(const std::shared_ptr<UITableView>& table);
  void loadView();
  void viewWillAppear(bool animated);
  NSInteger numberOfSectionsInTableView(id) { return 1; }
  NSInteger numberOfRowsInSection(id, NSInteger) { return 0; }

 private:
  NSInteger style_ = UITableViewStylePlain;
};
using UITableViewControllerRef = std::shared_ptr<UITableViewController>;
