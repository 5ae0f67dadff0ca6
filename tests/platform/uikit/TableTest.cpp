/*
 * Drives a table through its data source and delegate and checks what it asks for, which cells it
 * reuses and what it selects. Source answers from rowCounts, so a test changes the data by editing
 * that vector and then reloading. It also records each request for a cell, each display and each
 * selection as index path text. The registered cell class counts creations and reuses in globals
 * that the fixture resets. The view is kept short so that only part of the rows load, except where
 * a test needs them all.
 */
#include "uikit/UITableView.h"
#include "uikit/UITouch.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A data source and delegate written as a host would: a C++ class of the runtime whose methods
// the table reaches by message.
class Source : public Object {
 public:
  explicit Source(Class cls) : Object(cls) {}
  static Class staticClass() {
    // Built on the first call and shared afterwards, so a hook put on this class affects every
    // Source.
    static const Class cls =
        ClassBuilder<Source>("TableTestSource", Object::staticClass())
            .method<&Source::sections>("numberOfSectionsInTableView:")
            .method<&Source::rows>("tableView:numberOfRowsInSection:")
            .method<&Source::cell>("tableView:cellForRowAtIndexPath:")
            .method<&Source::header>("tableView:titleForHeaderInSection:")
            .method<&Source::willDisplay>("tableView:willDisplayCell:forRowAtIndexPath:")
            .method<&Source::shouldHighlight>("tableView:shouldHighlightRowAtIndexPath:")
            .method<&Source::didSelect>("tableView:didSelectRowAtIndexPath:")
            .done();
    return cls;
  }
  NSInteger sections(id) { return static_cast<NSInteger>(rowCounts.size()); }
  NSInteger rows(id, NSInteger section) { return rowCounts[static_cast<std::size_t>(section)]; }
  id cell(id tableObj, id indexPathObj) {
    auto table = std::static_pointer_cast<UITableView>(tableObj);
    auto ip = std::static_pointer_cast<NSIndexPath>(indexPathObj);
    // The cell is dequeued by message with an index path, the form that creates a cell from the
    // registered class when none is waiting for reuse.
    auto c = send<std::shared_ptr<UITableViewCell>>(table, "dequeueReusableCellWithIdentifier:forIndexPath:"_sel,
                                                    id(NSStr("Cell")), indexPathObj);
    c->textLabel()->setText("row " + ip->describe());
    asked.push_back(ip->describe());
    return c;
  }
  // An empty id means no title, which the table reports as nullopt for section 1.
  id header(id, NSInteger section) { return section == 0 ? id(NSStr("First")) : id{}; }
  void willDisplay(id, id, id ip) { displayed.push_back(std::static_pointer_cast<NSIndexPath>(ip)->describe()); }
  // Refuses row 1 of every section, which gives the tap test a visible row that cannot be
  // selected.
  bool shouldHighlight(id, id ip) { return std::static_pointer_cast<NSIndexPath>(ip)->row() != 1; }
  void didSelect(id, id ip) { selected.push_back(std::static_pointer_cast<NSIndexPath>(ip)->describe()); }

  std::vector<NSInteger> rowCounts{3, 2};
  std::vector<std::string> asked, displayed, selected;
};

// Globals because the replacement methods below are plain functions with no object of their own to
// count in.
int g_cellsMade = 0;
int g_reuses = 0;
// Calls the base implementation as a C++ method. Sending the selector again would arrive back in
// this function, since the object's class maps it here.
id countingInit(Object* self, SEL, NSInteger style, id ident) {
  ++g_cellsMade;
  return static_cast<UITableViewCell*>(self)->initWithStyle(style, ident);
}
void countingReuse(Object* self, SEL) {
  ++g_reuses;
  static_cast<UITableViewCell*>(self)->prepareForReuse();
}
Class countingCellClass() {
  static const Class cls = ClassBuilder<UITableViewCell>("CountingCell", UITableViewCell::staticClass())
                               .imp("initWithStyle:reuseIdentifier:", &countingInit)
                               .imp("prepareForReuse", &countingReuse)
                               .done();
  return cls;
}

struct TableFixture : ::testing::Test {
  void SetUp() override {
    g_cellsMade = 0;
    g_reuses = 0;
    source = std::static_pointer_cast<Source>(send<id>(Source::staticClass(), "new"_sel));
    // Room for three rows of 44 points.
    table = UITableView::make(CGRectMake(0, 0, 320, 132), UITableViewStyleGrouped);
    // Registration has to come before the first reload: dequeuing with an index path stops the
    // process when the identifier is unknown.
    send(table, "registerClass:forCellReuseIdentifier:"_sel, countingCellClass(), id(NSStr("Cell")));
    send(table, "setDataSource:"_sel, id(source));
    send(table, "setDelegate:"_sel, id(source));
    table->setRowHeight(44);
  }
  // Collects addresses to compare identity: equal sets mean the very same cell objects are on
  // screen, whatever rows they show.
  std::set<UITableViewCell*> visibleSet() const {
    std::set<UITableViewCell*> s;
    for (const auto& c : table->visibleCells()) s.insert(c.get());
    return s;
  }
  std::shared_ptr<Source> source;
  std::shared_ptr<UITableView> table;
};

TEST_F(TableFixture, LoadsSectionsAndTheRowsInView) {
  table->reloadData();
  EXPECT_EQ(table->numberOfSections(), 2);
  EXPECT_EQ(table->numberOfRowsInSection(0), 3);
  EXPECT_EQ(table->numberOfRowsInSection(1), 2);
  EXPECT_EQ(table->titleForHeaderInSection(0), "First");
  EXPECT_EQ(table->titleForHeaderInSection(1), std::nullopt);
  // Grouped: a 38-point titled header, so rows 0 and 1 and part of row 2 are in view.
  EXPECT_EQ(source->asked, (std::vector<std::string>{"[0,0]", "[0,1]", "[0,2]"}));
  EXPECT_EQ(source->displayed, source->asked);
  auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->textLabel()->textOrEmpty(), "row [0,1]");
  // The 38-point header plus one row of 44 puts row 1 at 82. Row 2 starts at 126, so its top 6
  // points fall inside the height of 132 and it loads too.
  EXPECT_EQ(cell->frame(), CGRectMake(0, 82, 320, 44));
  EXPECT_EQ(table->indexPathForCell(cell)->describe(), "[0,1]");
  EXPECT_EQ(cell->reuseIdentifier(), "Cell");
  EXPECT_EQ(cell->style(), UITableViewCellStyleDefault);
  EXPECT_EQ(send<std::shared_ptr<NSArray>>(table, "indexPathsForVisibleRows"_sel)->count(), 3u);
}

TEST_F(TableFixture, ReloadAndScrollingReuseTheCells) {
  table->reloadData();
  const auto first = visibleSet();
  EXPECT_EQ(g_cellsMade, 3);
  table->reloadData();
  EXPECT_EQ(visibleSet(), first);  // the same cells, given back by the dequeue
  EXPECT_EQ(g_cellsMade, 3);
  // One reuse for each of the three cells the second reload took back and handed out again.
  EXPECT_EQ(g_reuses, 3);

  // Scrolling to the second section: the rows of the first leave and their cells serve the new rows.
  table->setContentOffset({0, 200});
  // Runs the layout by hand so that the rows can be read at once. The first section ends at 38 + 3
  // * 44 = 170, above the offset of 200, so none of its rows remain.
  table->layoutIfNeeded();
  std::vector<std::string> rows;
  for (const auto& ip : table->indexPathsForVisibleRows()) rows.push_back(ip->describe());
  EXPECT_EQ(rows, (std::vector<std::string>{"[1,0]", "[1,1]"}));
  EXPECT_EQ(g_cellsMade, 3);
  // Two rows now need cells, and both must come from the three made at the start.
  for (auto* c : visibleSet()) EXPECT_TRUE(first.count(c));
}

TEST_F(TableFixture, TapsSelectThroughTheDelegate) {
  table->reloadData();
  EXPECT_TRUE(table->tapRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
  EXPECT_EQ(source->selected, (std::vector<std::string>{"[0,0]"}));
  EXPECT_EQ(table->indexPathForSelectedRow()->describe(), "[0,0]");
  EXPECT_TRUE(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0))->isSelected());
  // Row 1 does not highlight, so a tap selects nothing.
  table->tapRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
  EXPECT_EQ(source->selected.size(), 1u);
  // Deselecting has to clear both the table's selected index path and the cell's own flag, which
  // are checked separately below.
  send(table, "deselectRowAtIndexPath:animated:"_sel, id(NSIndexPath::indexPathForRow(0, 0)), true);
  EXPECT_EQ(table->indexPathForSelectedRow(), nullptr);
  EXPECT_FALSE(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0))->isSelected());
  // A row out of view cannot be tapped.
  EXPECT_FALSE(table->tapRowAtIndexPath(NSIndexPath::indexPathForRow(1, 1)));
}

// A hook on the delegate's method, installed the way the tweak installs its hooks.
void (*g_previousWillDisplay)(Object*, SEL, id, id, id) = nullptr;
int g_hooked = 0;
// Runs the earlier implementation first, so Source still records the display, then counts and uses
// the cell as a host's hook would.
void willDisplayHook(Object* self, SEL sel, id table, id cell, id ip) {
  callSlot(g_previousWillDisplay, self, sel, table, cell, ip);
  ++g_hooked;
  std::static_pointer_cast<UITableViewCell>(cell)->detailTextLabel();
}

TEST_F(TableFixture, DelegateCallsGoThroughTheRuntimeSoHooksApply) {
  // Installed before the reload so that all three displays pass through it. The hook is placed on
  // the class, not on this one source.
  MSHookMessageEx(Source::staticClass(), "tableView:willDisplayCell:forRowAtIndexPath:"_sel, &willDisplayHook,
                  &g_previousWillDisplay);
  ASSERT_NE(g_previousWillDisplay, nullptr);
  table->reloadData();
  EXPECT_EQ(g_hooked, 3);
  EXPECT_EQ(source->displayed.size(), 3u);  // the previous implementation ran too
}

TEST_F(TableFixture, ReloadingSectionsAsksOnlyForThoseSections) {
  // Both sections must be in view, because rows out of view are not asked for and the counts below
  // would fall short.
  table->setFrame(CGRectMake(0, 0, 320, 1000));
  table->reloadData();
  source->asked.clear();
  source->rowCounts[1] = 1;
  table->reloadSections(NSIndexSet::indexSetWithIndex(1), UITableViewRowAnimationNone);
  EXPECT_EQ(source->asked, (std::vector<std::string>{"[1,0]"}));
  EXPECT_EQ(table->numberOfRowsInSection(1), 1);
  // A changed section count reloads everything.
  source->rowCounts.push_back(2);
  source->asked.clear();
  table->reloadSections(NSIndexSet::indexSetWithIndex(0), UITableViewRowAnimationNone);
  EXPECT_EQ(table->numberOfSections(), 3);
  // All rows of the three sections are asked for again: 3 + 1 + 2 = 6, although only section 0 was
  // named.
  EXPECT_EQ(source->asked.size(), 6u);
}

// The two forms differ on an unknown identifier: without an index path the answer is null, with
// one the process stops. EXPECT_DEATH runs the call in a child process, so the test itself carries
// on.
TEST(TableDeath, DequeueWithoutARegistrationStops) {
  auto table = UITableView::make(CGRectMake(0, 0, 320, 480));
  EXPECT_EQ(table->dequeueReusableCell("Nothing"), nullptr);
  EXPECT_DEATH(table->dequeueReusableCell("Nothing", NSIndexPath::indexPathForRow(0, 0)),
               "unable to dequeue a cell with identifier Nothing");
}

TEST(UITableViewCellTest, StylesAndTheirViews) {
  auto plain = UITableViewCell::make(UITableViewCellStyleDefault, "a");
  EXPECT_EQ(send<id>(plain, "detailTextLabel"_sel), nullptr);
  EXPECT_NE(plain->contentView(), nullptr);
  auto subtitle = UITableViewCell::make(UITableViewCellStyleSubtitle, std::nullopt);
  subtitle->textLabel()->setText(std::string("Title"));
  subtitle->detailTextLabel()->setText(std::string("Detail"));
  subtitle->imageView()->setImage(UIImage::blank(40, 40));
  subtitle->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
  subtitle->layoutIfNeeded();
  EXPECT_EQ(subtitle->contentView()->frame(), CGRectMake(0, 0, 287, 44));
  // Centred in the height of 44: (44 - 40) / 2 = 2. The image ends at 15 + 40 = 55, and a further
  // 15 points bring both labels to x = 70.
  EXPECT_EQ(subtitle->imageView()->frame(), CGRectMake(15, 2, 40, 40));
  const CGRect title = subtitle->textLabel()->frame();
  const CGRect detail = subtitle->detailTextLabel()->frame();
  EXPECT_EQ(title.origin.x, 70);
  EXPECT_EQ(detail.origin.x, 70);
  EXPECT_EQ(detail.origin.y, title.origin.y + title.size.height);
  EXPECT_EQ(send<id>(subtitle, "reuseIdentifier"_sel), nullptr);
}

}  // namespace
