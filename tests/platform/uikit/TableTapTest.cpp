/*
 * Checks which taps select a row and how reloading a section changes the answer. The table asks
 * the screen for cells, and each cell's touch flag is fixed when it is built from the master flag
 * of its section. A tap then has two gates: the cell must take touches, and the delegate must
 * agree to highlight, before didSelect is sent. The screen logs these calls in order, and the
 * fixture empties the log after the first load so that a test sees only what it caused.
 */
#include "uikit/UITableView.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A screen with master rows and dependent rows, as the configuration screen builds them: a
// dependent row of a section whose master is off takes no touches, and only "link" rows highlight.
class Screen : public Object {
 public:
  explicit Screen(Class cls) : Object(cls) {}
  static Class staticClass() {
    static const Class cls =
        ClassBuilder<Screen>("TableTapScreen", Object::staticClass())
            .method<&Screen::sections>("numberOfSectionsInTableView:")
            .method<&Screen::rows>("tableView:numberOfRowsInSection:")
            .method<&Screen::cell>("tableView:cellForRowAtIndexPath:")
            .method<&Screen::shouldHighlight>("tableView:shouldHighlightRowAtIndexPath:")
            .method<&Screen::didSelect>("tableView:didSelectRowAtIndexPath:")
            .done();
    return cls;
  }
  NSInteger sections(id) { return 2; }
  NSInteger rows(id, NSInteger) { return 3; }
  id cell(id table, id indexPath) {
    auto ip = std::static_pointer_cast<NSIndexPath>(indexPath);
    auto c = send<std::shared_ptr<UITableViewCell>>(table, "dequeueReusableCellWithIdentifier:forIndexPath:"_sel,
                                                    id(NSStr("Cell")), indexPath);
    // Row 0 is the master and stays live whatever its flag says. With masterOn {true, false}, row
    // [1,0] is live while [1,1] and [1,2] are not.
    const bool live = ip->row() == 0 || masterOn[static_cast<std::size_t>(ip->section())];
    // Touch flag and alpha are written for live and dimmed rows alike, since a dequeued cell may
    // still carry the state of the row it served before.
    c->setUserInteractionEnabled(live);
    c->contentView()->setAlpha(live ? 1.0f : 0.4f);
    log.push_back("cell " + ip->describe());
    return c;
  }
  bool shouldHighlight(id, id indexPath) {
    auto ip = std::static_pointer_cast<NSIndexPath>(indexPath);
    log.push_back("shouldHighlight " + ip->describe());
    return links.count(ip->describe()) != 0;
  }
  void didSelect(id, id indexPath) { log.push_back("didSelect " + std::static_pointer_cast<NSIndexPath>(indexPath)->describe()); }

  bool masterOn[2] = {true, false};
  // Matched against the "[section,row]" text of describe(). Row [1,2] is a link too, so only its
  // touch flag can make its tap fail.
  std::set<std::string> links{"[0,2]", "[1,2]"};
  std::vector<std::string> log;
};

struct TableTapFixture : ::testing::Test {
  void SetUp() override {
    screen = std::static_pointer_cast<Screen>(send<id>(Screen::staticClass(), "new"_sel));
    // Tall enough to show all six rows, so a refused tap cannot be blamed on a row out of view.
    table = UITableView::make(CGRectMake(0, 0, 320, 1000), UITableViewStyleGrouped);
    table->registerClassForCellReuseIdentifier(UITableViewCell::staticClass(), "Cell");
    table->setDataSource(screen);
    table->setDelegate(screen);
    table->reloadData();
    screen->log.clear();
  }
  bool tap(NSInteger section, NSInteger row) { return table->tapRowAtIndexPath(NSIndexPath::indexPathForRow(row, section)); }
  std::string selected() const {
    auto ip = table->indexPathForSelectedRow();
    return ip ? ip->describe() : "none";
  }
  std::shared_ptr<Screen> screen;
  std::shared_ptr<UITableView> table;
};

TEST_F(TableTapFixture, ATapSelectsOnlyARowThatHighlightsAndTakesTouches) {
  struct Case {
    const char* name;
    NSInteger section, row;
    bool taken;
    std::vector<std::string> log;
    std::string selected;
  };
  // The cases share one table and run in order: the selection made by the second is what the last
  // two expect to find untouched. A tap counts as taken even when the delegate refuses the
  // highlight, as the first case shows.
  const Case cases[] = {
      {"a switch row does not highlight", 0, 1, true, {"shouldHighlight [0,1]"}, "none"},
      {"a link row highlights and is selected", 0, 2, true, {"shouldHighlight [0,2]", "didSelect [0,2]"}, "[0,2]"},
      {"a dimmed link row takes no touch at all", 1, 2, false, {}, "[0,2]"},
      {"a dimmed row keeps the selection elsewhere", 1, 1, false, {}, "[0,2]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    screen->log.clear();
    EXPECT_EQ(tap(c.section, c.row), c.taken);
    EXPECT_EQ(screen->log, c.log);
    EXPECT_EQ(selected(), c.selected);
  }
}

TEST_F(TableTapFixture, ReloadingASectionRebuildsItsRowsSoTheyTakeTouchesAgain) {
  ASSERT_FALSE(tap(1, 2));
  auto before = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 1));
  ASSERT_NE(before, nullptr);
  EXPECT_FALSE(before->isUserInteractionEnabled());

  // Changing the flag does not touch a cell already built; the reload is what makes the screen
  // read it again.
  screen->masterOn[1] = true;
  send(table, "reloadSections:withRowAnimation:"_sel, id(NSIndexSet::indexSetWithIndex(1)),
       static_cast<NSInteger>(UITableViewRowAnimationAutomatic));
  // Only the rows of that section are built again.
  EXPECT_EQ(screen->log, (std::vector<std::string>{"cell [1,0]", "cell [1,1]", "cell [1,2]"}));
  // Looked up again after the reload, because the row may now be served by a different cell than
  // the one in before.
  auto after = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 1));
  ASSERT_NE(after, nullptr);
  EXPECT_TRUE(after->isUserInteractionEnabled());
  EXPECT_EQ(after->contentView()->alpha(), 1.0f);

  screen->log.clear();
  EXPECT_TRUE(tap(1, 2));
  EXPECT_EQ(screen->log, (std::vector<std::string>{"shouldHighlight [1,2]", "didSelect [1,2]"}));
  EXPECT_EQ(selected(), "[1,2]");
}

}  // namespace
