// The header and the two promotion rows, and the heights of every fixed row of the bundle.
#include "ZentakAdCell.h"
#include "ZentakHeaderCell.h"
#include "ZentakPagewellCell.h"

#include "CellsFixture.h"
#include "uikit/UIApplication.h"
#include "uikit/UIFont.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UITextView.h"
#include "uikit/UITouch.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Colours are compared by their description, so two separate objects of equal colour match and a
// missing one reads "none".
std::string colorOf(const UIColorRef& color) { return color ? color->describe() : "none"; }

// Reads the cells' views by their position, since the views a cell adds are not reached by name
// here.
class FixedContentCellsTest : public CellsFixture {
 protected:
  // The views a cell adds after the platform's own, in the order it adds them.
  static std::vector<UIViewRef> addedViews(const UITableViewCellRef& cell, std::size_t count) {
    // Takes the last views of the cell, whatever number the platform put before them. With too few
    // views the answer is empty, so callers check the size before they index.
    const auto& all = cell->subviews();
    if (all.size() < count) return {};
    return {all.end() - static_cast<std::ptrdiff_t>(count), all.end()};
  }
};

// Asks for the height in two ways: from the cell directly, at several widths, and from the table
// that lays the row out. The second shows that the list really uses the cell's answer.
TEST_F(FixedContentCellsTest, EveryFixedRowHasItsHeightAtAnyWidth) {
  const struct {
    const char* cls;
    float height;
  } rows[] = {
      {"ZentakPreviewCell", 120}, {"ZentakAlarmGroupCell", 60}, {"ZentakHeaderCell", 180},
      {"ZentakPagewellCell", 180}, {"ZentakAdCell", 180},
  };
  std::vector<std::string> classes;
  // The order is kept, so row i on screen belongs to rows[i] in the loop below.
  for (const auto& r : rows) classes.push_back(r.cls);
  showRows(classes);
  for (NSInteger i = 0; i < static_cast<NSInteger>(std::size(rows)); ++i) {
    SCOPED_TRACE(rows[i].cls);
    const auto cell = list_->cellAt(0, i);
    ASSERT_NE(cell, nullptr);
    // The exact class is compared first, because a plain PSTableCell put in its place would still
    // pass the kind check that follows.
    EXPECT_STREQ(class_getName(object_getClass(cell)), rows[i].cls);
    EXPECT_TRUE(isKindOfClass(cell, PSTableCell::staticClass()));
    for (float width : {0.0f, 320.0f, 768.0f})
      EXPECT_EQ(send<float>(cell, "preferredHeightForWidth:"_sel, width), rows[i].height);
    EXPECT_EQ(list_->table()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(i, 0)).size.height, rows[i].height);
    EXPECT_EQ(stringOf(send<id>(cell, "reuseIdentifier"_sel)), "Cell");
  }
}

// The band moves sideways on a tablet but keeps its size, and the two lines inside it are placed
// relative to the band, so their expected frames are the same on both devices.
TEST_F(FixedContentCellsTest, TheHeaderOnPhonesAndTablets) {
  const struct {
    NSInteger idiom;
    CGRect banner;
  } devices[] = {
      // The new cell's frame, as high as the row, so the band stands behind both lines.
      {UIUserInterfaceIdiomPhone, CGRectMake(0, 0, 320, 180)},
      // Half the new cell's 320 points plus 10.
      {UIUserInterfaceIdiomPad, CGRectMake(170, 0, 320, 180)},
  };
  for (const auto& d : devices) {
    SCOPED_TRACE(d.idiom);
    // Must come before showRows, which builds new cells; the rows of the previous device are
    // dropped there.
    setDevice(d.idiom);
    showRows({"ZentakHeaderCell"});
    const auto cell = cellAt<ZentakHeaderCell>(0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(colorOf(cell->backgroundColor()), colorOf(UIColor::clearColor()));
    // The band is the last view the cell adds. The title and the credit are subviews of the band,
    // not of the cell.
    const auto banner = addedViews(cell, 1);
    ASSERT_EQ(banner.size(), 1u);
    // On the tablet 320 / 2 + 10 = 170, so the band runs from 170 to 490 on a screen 768 points
    // wide.
    EXPECT_EQ(banner[0]->frame(), d.banner);
    EXPECT_EQ(colorOf(banner[0]->backgroundColor()), colorOf(accentColor()));

    const auto& lines = banner[0]->subviews();
    ASSERT_EQ(lines.size(), 2u);
    const auto title = std::dynamic_pointer_cast<UILabel>(lines[0]);
    const auto credit = std::dynamic_pointer_cast<UILabel>(lines[1]);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(credit, nullptr);
    // The title ends at 30 + 50 = 80, just where the credit line begins.
    EXPECT_EQ(title->frame(), CGRectMake(0, 30, 320, 50));
    EXPECT_EQ(title->textOrEmpty(), "Zentak");
    EXPECT_EQ(title->font()->fontName(), "HelveticaNeue-Light");
    EXPECT_EQ(title->font()->pointSize(), 46);
    EXPECT_EQ(colorOf(title->textColor()), colorOf(UIColor::whiteColor()));
    EXPECT_EQ(credit->frame(), CGRectMake(0, 80, 320, 45));
    EXPECT_EQ(credit->textOrEmpty(), "Developed by Pellworth");
    // The family is the one the platform prefers for this style, looked up at run time, while the
    // size is fixed at 20 points.
    EXPECT_EQ(credit->font()->fontName(),
              UIFont::preferredFontForTextStyle(UIFontTextStyleSubheadline)->fontName());
    EXPECT_EQ(credit->font()->pointSize(), 20);
    EXPECT_EQ(colorOf(credit->textColor()), colorOf(UIColor::lightGrayColor()));
    for (const auto& line : {title, credit}) {
      EXPECT_EQ(line->textAlignment(), NSTextAlignmentCenter);
      // Keeps both lines inside the band: the title ends at 80 and the credit at 80 + 45 = 125,
      // below the limit of 180.
      EXPECT_LE(line->frame().origin.y + line->frame().size.height, banner[0]->bounds().size.height);
    }
  }
}

// Both rows share one layout and differ in name, picture and text, so one loop checks them with
// the same numbers. Unlike the header, nothing moves on a tablet.
TEST_F(FixedContentCellsTest, TheTwinPromotionsOnPhonesAndTablets) {
  const struct {
    const char* cls;
    const char* name;
    // Counted as full stops in the description, so an abbreviation or a decimal point added to the
    // text would change the number.
    std::size_t sentences;
  } promotions[] = {{"ZentakPagewellCell", "Pagewell", 2}, {"ZentakAdCell", "Lane Rush", 3}};
  for (NSInteger idiom : {UIUserInterfaceIdiomPhone, UIUserInterfaceIdiomPad}) {
    setDevice(idiom);
    showRows({promotions[0].cls, promotions[1].cls});
    for (NSInteger i = 0; i < 2; ++i) {
      const auto& p = promotions[i];
      SCOPED_TRACE(std::string(p.cls) + (idiom == UIUserInterfaceIdiomPad ? " on a tablet" : " on a phone"));
      const auto cell = list_->cellAt(0, i);
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(colorOf(cell->backgroundColor()), colorOf(UIColor::whiteColor()));
      // The order in which the cell adds its views matters here: picture, name, description.
      // Another order makes the casts below give null.
      const auto views = addedViews(cell, 3);
      ASSERT_EQ(views.size(), 3u);
      const auto picture = std::dynamic_pointer_cast<UIImageView>(views[0]);
      const auto name = std::dynamic_pointer_cast<UILabel>(views[1]);
      const auto description = std::dynamic_pointer_cast<UITextView>(views[2]);
      ASSERT_NE(picture, nullptr);
      ASSERT_NE(name, nullptr);
      ASSERT_NE(description, nullptr);

      EXPECT_EQ(picture->frame(), CGRectMake(0, 40, 80, 80));
      ASSERT_NE(picture->image(), nullptr);
      // The image is as large as its view, so it is shown without scaling.
      EXPECT_EQ(picture->image()->size(), CGSizeMake(80, 80));

      // The name starts 6 points right of the picture, which ends at 80, and its bottom edge at 40
      // is the picture's top.
      EXPECT_EQ(name->frame(), CGRectMake(86, 0, 140, 40));
      EXPECT_EQ(name->textOrEmpty(), p.name);
      EXPECT_EQ(colorOf(name->textColor()), colorOf(UIColor::blackColor()));
      EXPECT_EQ(name->font()->fontName(), UIFont::preferredFontForTextStyle(UIFontTextStyleHeadline)->fontName());
      EXPECT_EQ(name->font()->pointSize(), 26);

      // Starts at the picture's right edge and reaches 80 + 240 = 320, the width of a phone.
      EXPECT_EQ(description->frame(), CGRectMake(80, 30, 240, 220));
      EXPECT_EQ(colorOf(description->textColor()), colorOf(UIColor::lightGrayColor()));
      EXPECT_EQ(colorOf(description->backgroundColor()), colorOf(UIColor::clearColor()));
      EXPECT_EQ(description->font()->fontName(),
                UIFont::preferredFontForTextStyle(UIFontTextStyleFootnote)->fontName());
      // Neither editable nor selectable, so a touch on the text brings up no keyboard and no
      // selection.
      EXPECT_FALSE(description->isEditable());
      EXPECT_FALSE(description->isSelectable());
      const std::string text = description->text();
      EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '.')), p.sentences) << text;
      for (const auto& view : views) EXPECT_TRUE(view->isUserInteractionEnabled());
    }
  }
  // The notes app's two sentences stand on two lines.
  const auto pagewell = addedViews(list_->cellAt(0, 0), 1);
  EXPECT_NE(std::dynamic_pointer_cast<UITextView>(pagewell[0])->text().find(".\n"), std::string::npos);
}

// A tap on any part of a promotion, or on the header, opens nothing, pushes nothing and selects
// no row.
TEST_F(FixedContentCellsTest, TapsDoNothingByThemselves) {
  // The application object is shared by the whole process, so requests recorded earlier would
  // spoil the check for an empty list at the end.
  UIApplication::sharedApplication()->clearURLRequests();
  showRows({"ZentakHeaderCell", "ZentakPagewellCell", "ZentakAdCell"});
  const auto nav = std::dynamic_pointer_cast<UINavigationController>(window_->rootViewController());
  ASSERT_NE(nav, nullptr);
  for (NSInteger row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    const auto cell = list_->cellAt(0, row);
    // Taps each direct subview, the platform's own included, before the row itself is tapped
    // through the table.
    for (const auto& view : cell->subviews()) simulateTap(view);
    list_->table()->tapRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
    // Lets work queued by the taps run, so that a delayed push or request would be seen by the
    // checks.
    runUntilIdle();
    EXPECT_EQ(list_->table()->indexPathForSelectedRow(), nullptr);
  }
  // Only the list itself is on the stack, so nothing was pushed.
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  EXPECT_TRUE(UIApplication::sharedApplication()->urlRequests().empty());
}

TEST_F(FixedContentCellsTest, MissingPicturesLeaveThePicturesEmpty) {
  // The pictures are deleted after SetUp has installed them and before the cells are made, so the
  // cells find no files to load.
  removePictures();
  showRows({"ZentakPagewellCell", "ZentakAdCell"});
  for (NSInteger row = 0; row < 2; ++row) {
    const auto views = addedViews(list_->cellAt(0, row), 3);
    // The picture view is still added without its file; leaving it out would shift the positions
    // the other tests read.
    ASSERT_EQ(views.size(), 3u);
    const auto picture = std::dynamic_pointer_cast<UIImageView>(views[0]);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->image(), nullptr);
    EXPECT_EQ(picture->frame(), CGRectMake(0, 40, 80, 80));
    // The text keeps its place beside the empty picture and does not move left to fill the gap.
    EXPECT_EQ(views[2]->frame().origin.x, 80);
  }
}

}  // namespace
