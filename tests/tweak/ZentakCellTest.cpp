/*
 * Builds a table cell, lays it out and taps it, checking geometry, colours, state and the messages
 * its delegate receives. A tap flips the cell between idle and downloading, and the tint and the
 * delegate message follow in an order that differs between start and stop. A recording delegate
 * captures the cell's state inside each message, because that order cannot be seen once the tap
 * has finished. The last test puts the cell in a table to show that its tap handling takes the
 * place of row selection.
 */
#include "ZentakCell.h"

#include "uikit/UITableView.h"
#include "uikit/UITouch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A cell delegate that notes, with each message, what the cell showed at that moment.
class CellDelegate : public Object {
 public:
  // A snapshot taken during the message. Reading the cell after the tap would show the final state
  // alone and hide whether the tint came before or after.
  struct Call {
    std::string message;
    bool downloading;
    std::string background;
  };
  explicit CellDelegate(Class cls) : Object(cls) {}
  static Class staticClass() {
    // Held in a static so that the class is built and registered once, however many delegates are
    // made.
    static const Class cls = ClassBuilder<CellDelegate>("FakeCellDelegate", Object::staticClass())
                                 .method<&CellDelegate::start>("zentakCellDidTapStart:")
                                 .method<&CellDelegate::stop>("zentakCellDidTapStop:")
                                 .done();
    return cls;
  }
  void start(id cell) { note("start", cell); }
  void stop(id cell) { note("stop", cell); }
  void note(const std::string& message, const id& cellObj) {
    auto cell = std::dynamic_pointer_cast<ZentakCell>(cellObj);
    // Leaves the function before the cell is used if the sender was not a ZentakCell; the call
    // then goes unrecorded.
    ASSERT_NE(cell, nullptr);
    calls.push_back({message, cell->isDownloading(), cell->backgroundColor()->describe()});
  }
  std::vector<Call> calls;
};

// Gives a missing colour a text of its own, so a comparison fails with a readable message and no
// null is dereferenced.
std::string colorOf(const UIColorRef& c) { return c ? c->describe() : "none"; }
const std::string kDarkGray = UIColor::darkGrayColor()->describe();
const std::string kWhite = UIColor::whiteColor()->describe();
const std::string kBlack = UIColor::blackColor()->describe();

// Returns the number of subviews when the child is not among them, a value no real index can have.
std::size_t indexIn(const UIView& parent, const UIViewRef& child) {
  const auto& subs = parent.subviews();
  for (std::size_t i = 0; i < subs.size(); ++i)
    if (subs[i] == child) return i;
  return subs.size();
}

TEST(ZentakCell, BuildsItsViewsTheSameWayWhateverTheStyle) {
  struct Case {
    const char* how;
    ZentakCellRef cell;
    NSInteger style;
  };
  // The two ways a cell comes into being: the class's own factory message, and creation by class
  // as a table does for a registered one. They differ in style, and the checks below must hold for
  // both.
  const Case cases[] = {
      {"cell", send<ZentakCellRef>(ZentakCell::staticClass(), "cell"_sel), UITableViewCellStyleSubtitle},
      {"registration",
       std::dynamic_pointer_cast<ZentakCell>(
           UITableViewCell::make(UITableViewCellStyleDefault, std::string("Cell"), ZentakCell::staticClass())),
       UITableViewCellStyleDefault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_NE(c.cell, nullptr);
    EXPECT_EQ(c.cell->style(), c.style);
    EXPECT_EQ(c.cell->reuseIdentifier(), "Cell");
    EXPECT_FALSE(send<bool>(c.cell, "isDownloading"_sel));

    const auto name = c.cell->nameLabel();
    const auto info = c.cell->infoLabel();
    const auto bar = c.cell->progressView();
    ASSERT_TRUE(name && info && bar);
    // The three views share a column from x 50 to 317. The name covers y 3 to 43, the info line
    // starts right there and ends at 60, and the bar follows at 66.
    EXPECT_EQ(name->frame(), CGRectMake(50, 3, 267, 40));
    EXPECT_EQ(info->frame(), CGRectMake(50, 43, 267, 17));
    EXPECT_EQ(bar->frame(), CGRectMake(50, 66, 267, 2));
    EXPECT_EQ(name->font()->describe(), "system 16");
    EXPECT_EQ(info->font()->describe(), "system 14");
    EXPECT_EQ(name->numberOfLines(), 2);
    // Zero means no limit on the number of lines.
    EXPECT_EQ(info->numberOfLines(), 0);
    EXPECT_EQ(name->textAlignment(), NSTextAlignmentLeft);
    EXPECT_EQ(info->textAlignment(), NSTextAlignmentLeft);
    EXPECT_EQ(colorOf(name->textColor()), kBlack);
    EXPECT_EQ(colorOf(info->textColor()), UIColor::lightGrayColor()->describe());
    EXPECT_EQ(colorOf(name->backgroundColor()), UIColor::clearColor()->describe());
    EXPECT_EQ(colorOf(info->backgroundColor()), UIColor::clearColor()->describe());

    const UIView& content = *c.cell->contentView();
    EXPECT_LT(indexIn(content, name), indexIn(content, info));
    EXPECT_LT(indexIn(content, info), indexIn(content, bar));
    // Closes the chain of comparisons: the bar's index is below the count, so the bar was found,
    // and the smaller indexes before it show that the two labels were found as well.
    EXPECT_LT(indexIn(content, bar), content.subviews().size());

    const auto& layer = c.cell->imageView()->layer();
    EXPECT_EQ(layer->cornerRadius(), 8);
    EXPECT_EQ(layer->borderWidth(), 1);
    EXPECT_EQ(colorOf(layer->borderColor()), kWhite);
  }
}

TEST(ZentakCell, LayoutSetsTheArtworkFrameThenItsScaleAndMovesTheBuiltInLabels) {
  auto cell = ZentakCell::cell();
  cell->setFrame(CGRectMake(0, 0, 320, 75));
  cell->imageView()->layer()->setCornerRadius(0);  // the pass sets the layer again
  cell->layoutIfNeeded();

  const auto artwork = cell->imageView();
  EXPECT_EQ(artwork->transform(), CGAffineTransformMakeScale(0.2f, 0.2f));
  // Scaling works about the centre, which therefore stays put. The unscaled box is (5, 15, 40,
  // 40); at a fifth of its size it reaches 4 points to each side of (25, 35), hence the origin
  // (21, 31).
  EXPECT_EQ(artwork->center(), CGPointMake(25, 35));
  // The scale comes after the frame: the first pass leaves the 40-point box scaled down to 8.
  EXPECT_EQ(artwork->frame(), CGRectMake(21, 31, 8, 8));
  EXPECT_EQ(artwork->layer()->cornerRadius(), 8);

  const CGFloat contentWidth = cell->contentView()->bounds().size.width;
  for (const UILabelRef& label : {cell->textLabel(), cell->detailTextLabel()}) {
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->frame().origin.x, 62);
    // Starting at 62 and being 64 narrower than the content leaves 2 points free on the right. The
    // width is taken from the content view, so the check does not assume that it equals the
    // cell's.
    EXPECT_EQ(label->frame().size.width, contentWidth - 64);
  }

  // Every pass does the same again, the scale still last.
  cell->setNeedsLayout();
  // Without the layout being marked as needed first, this call would have nothing to do and the
  // second pass would go untested.
  cell->layoutIfNeeded();
  EXPECT_EQ(artwork->transform(), CGAffineTransformMakeScale(0.2f, 0.2f));
  EXPECT_EQ(artwork->center(), CGPointMake(25, 35));
}

TEST(ZentakCell, TapsToggleStateAndTintAndTellTheDelegateInOrder) {
  auto cell = ZentakCell::cell();
  auto delegate = std::static_pointer_cast<CellDelegate>(send<id>(CellDelegate::staticClass(), "new"_sel));
  // Sent by selector, so the test also covers the setter's registration with the runtime. The
  // local variable keeps the delegate alive, as the cell does not.
  send(cell, "setDelegate:"_sel, id(delegate));
  // Selected beforehand, so that the check after the tap shows the tap clearing the selection.
  cell->setSelected(true);

  simulateTap(cell);
  EXPECT_FALSE(cell->isSelected());
  EXPECT_TRUE(cell->isDownloading());
  EXPECT_EQ(colorOf(cell->backgroundColor()), kDarkGray);
  EXPECT_EQ(colorOf(cell->nameLabel()->textColor()), kWhite);
  EXPECT_EQ(cell->animationDuration("backgroundColor"), 0.3);
  EXPECT_EQ(cell->nameLabel()->animationDuration("textColor"), 0.3);
  ASSERT_EQ(delegate->calls.size(), 1u);
  // Tinted and running before the start message goes out.
  EXPECT_EQ(delegate->calls[0].message, "start");
  EXPECT_TRUE(delegate->calls[0].downloading);
  // The dark tint is already set inside the message, so a delegate that reads the cell on start
  // sees its running look.
  EXPECT_EQ(delegate->calls[0].background, kDarkGray);

  simulateTap(cell);
  EXPECT_FALSE(cell->isDownloading());
  EXPECT_EQ(colorOf(cell->backgroundColor()), kWhite);
  EXPECT_EQ(colorOf(cell->nameLabel()->textColor()), kBlack);
  EXPECT_EQ(cell->animationDuration("backgroundColor"), 0.3);
  ASSERT_EQ(delegate->calls.size(), 2u);
  // Idle already, still dark: the white tint follows the stop message.
  EXPECT_EQ(delegate->calls[1].message, "stop");
  EXPECT_FALSE(delegate->calls[1].downloading);
  // A delegate that reads the colour on stop still gets the old one; it has to ask isDownloading
  // for the state.
  EXPECT_EQ(delegate->calls[1].background, kDarkGray);
}

TEST(ZentakCell, WithoutDelegateTheStateAndTintStillChange) {
  auto cell = ZentakCell::cell();
  {
    // The inner scope holds the one strong reference. When it closes the delegate is destroyed,
    // and the cell's reference must turn null and not dangle.
    auto delegate = send<id>(CellDelegate::staticClass(), "new"_sel);
    cell->setDelegate(delegate);
  }
  EXPECT_EQ(cell->delegate(), nullptr);  // held without being kept alive
  simulateTap(cell);
  // The toggle does not depend on anyone listening: both directions must work with no delegate.
  EXPECT_TRUE(cell->isDownloading());
  EXPECT_EQ(colorOf(cell->backgroundColor()), kDarkGray);
  simulateTap(cell);
  EXPECT_FALSE(cell->isDownloading());
  EXPECT_EQ(colorOf(cell->backgroundColor()), kWhite);
}

TEST(ZentakCell, ATapInATableSelectsNoRow) {
  auto table = UITableView::make(CGRectMake(0, 0, 320, 300));
  class Source : public Object {
   public:
    explicit Source(Class cls) : Object(cls) {}
    NSInteger rows(id, NSInteger) { return 1; }
    id cellFor(id, id) { return cell; }
    // The source hands out this same cell for its single row, so the test can inspect the very
    // cell that was tapped.
    ZentakCellRef cell = ZentakCell::cell();
  };
  // The source class is declared inside the test and registered once under its own name; the two
  // methods are what the table needs to show a row.
  static const Class sourceClass = ClassBuilder<Source>("OneZentakRow", Object::staticClass())
                                       .method<&Source::rows>("tableView:numberOfRowsInSection:")
                                       .method<&Source::cellFor>("tableView:cellForRowAtIndexPath:")
                                       .done();
  auto source = std::static_pointer_cast<Source>(class_createInstance(sourceClass));
  table->setDataSource(source);
  table->reloadData();
  auto row = NSIndexPath::indexPathForRow(0, 0);
  // The tap has to succeed first, otherwise the missing selection below would prove nothing.
  ASSERT_TRUE(table->tapRowAtIndexPath(row));
  EXPECT_EQ(table->indexPathForSelectedRow(), nullptr);
  // Shows that the tap did reach the cell and was not simply lost, which would also leave no row
  // selected.
  EXPECT_TRUE(source->cell->isDownloading());
}

}  // namespace
