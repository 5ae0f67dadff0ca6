/*
 * Runs one set of tests over two colour picker screens that differ in preference key,
 * notification, preview view and preview run. A Twin row holds those differences as values and
 * functions, so a test states the shared behaviour once and asks twin() for the rest. open()
 * pushes the screen and keeps it in picker_; the helpers for the table, the preview and its button
 * read that member, so open() has to come first. Effects are read back from the preference file,
 * the preview and the log of posts.
 */
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ColorScreenFixture.h"
#include "PercentOnIconTintSettingsController.h"
#include "ProgressTintSettingsController.h"
#include "common/MoreColors.h"
#include "uikit/CALayer.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationItem.h"
#include "uikit/UIProgressView.h"

namespace {

// What tells the twins apart, as the user sees them.
struct Twin {
  const char* className;
  const char* key;
  const char* notification;
  std::function<std::string(UIView&)> previewColor;
  std::string defaultColor;  // the preview's own look, without a colour of ours
  std::function<std::string(UIView&)> previewState;
  std::string rest;
  std::function<std::string(int)> step;  // after `n` ticks of a run
  bool restsAnimated;                    // the bar glides back; the label just changes
  CGRect frame;
  // The label is built white and turns black once the screen has loaded without a stored colour;
  // the bar has no colour in either state.
  std::string builtColor;  // before the stored colour is read
};

// The test framework finds this overload by the argument's type and prints the class name in
// failure messages instead of the bytes of the struct.
void PrintTo(const Twin& twin, std::ostream* out) { *out << twin.className; }

// Two decimals hide the rounding error of the float steps, so values reached by different sums
// still compare equal as text.
std::string barProgress(float progress) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(progress));
  return text;
}

// After nine ticks the bar reads "0.45" and the label "9%". The colours are described during
// static initialisation, before any fixture is set up, so the colour factories must work that
// early. A preview of the wrong kind makes the reference cast throw, which fails the test.
const Twin kTwins[] = {
    {"ProgressTintSettingsController", "progressTintColor", "didChangeColor",
     [](UIView& v) { return colorOf(dynamic_cast<UIProgressView&>(v).progressTintColor()); }, "none",
     [](UIView& v) { return barProgress(dynamic_cast<UIProgressView&>(v).progress()); }, "0.30",
     [](int n) { return barProgress(0.05f * static_cast<float>(n)); }, true, CGRectMake(20, 22, 280, 20), "none"},
    {"PercentOnIconTintSettingsController", "percentOnIconTintColor", "didChangePercentTintColor",
     [](UIView& v) { return colorOf(dynamic_cast<UILabel&>(v).textColor()); }, colorOf(UIColor::blackColor()),
     [](UIView& v) { return dynamic_cast<UILabel&>(v).textOrEmpty(); }, "0%",
     [](int n) { return std::to_string(n) + "%"; }, false, CGRectMake(3, 0, 60, 60), colorOf(UIColor::whiteColor())},
};

class TintPickerTest : public ColorScreenFixture, public ::testing::WithParamInterface<Twin> {
 public:
  const Twin& twin() const { return GetParam(); }
  // Returned by reference, so that a test can drop the fixture's own hold on the screen with
  // reset().
  std::shared_ptr<TintPickerController>& picker() { return picker_; }
  std::shared_ptr<TintPickerController> open() {
    picker_ = push<TintPickerController>(twin().className);
    return picker_;
  }
  UITableView& table() const { return *std::dynamic_pointer_cast<UITableView>(send<id>(picker_, "tableView"_sel)); }
  UIView& preview() const { return *picker_->preview(); }
  std::string previewColor() const { return twin().previewColor(preview()); }
  UIBarButtonItemRef previewButton() const { return picker_->navigationItem()->rightBarButtonItem(); }
  bool tapColor(NSInteger row) { return tapRow(table(), 0, row); }
  std::string swatchColor(NSInteger row) {
    const UITableViewCellRef cell = rowCell(table(), 0, row);
    // A row out of view or without a swatch gives a text instead of a null access.
    return cell && cell->accessoryView() ? colorOf(cell->accessoryView()->backgroundColor()) : "no cell";
  }
  std::string storedXml(std::int64_t index) { return xmlOf({{twin().key, NSNumber::withInteger(index)}}); }

 private:
  std::shared_ptr<TintPickerController> picker_;
};

TEST_P(TintPickerTest, InitBuildsThePreviewAndItsButton) {
  // The stored index 2 must have no effect yet: creation alone leaves the preview in its built
  // colour, and the view is still not loaded.
  writePrefs({{twin().key, NSNumber::withInteger(2)}}, PlistFormat::XML);
  const auto picker = makeController<TintPickerController>(objc_getClass(twin().className));
  ASSERT_NE(picker, nullptr);
  EXPECT_FALSE(picker->isViewLoaded());
  ASSERT_NE(picker->preview(), nullptr);
  EXPECT_EQ(picker->navigationItem()->titleView(), picker->preview());
  EXPECT_EQ(picker->preview()->frame(), twin().frame);
  EXPECT_EQ(twin().previewColor(*picker->preview()), twin().builtColor);
  EXPECT_EQ(twin().previewState(*picker->preview()), twin().rest);
  // For the bar this cast gives null and the alignment check is skipped.
  if (const auto label = std::dynamic_pointer_cast<UILabel>(picker->preview())) {
    EXPECT_EQ(label->textAlignment(), NSTextAlignmentCenter);
  }
  const UIBarButtonItemRef button = picker->navigationItem()->rightBarButtonItem();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->title(), "Preview");
  EXPECT_EQ(button->style(), UIBarButtonItemStyleBordered);
  EXPECT_EQ(button->target(), picker);
  EXPECT_EQ(sel_getName(button->action()), std::string("animateTapped:"));
}

TEST_P(TintPickerTest, ListsTheColoursWithSwatchesAndNoCheckMark) {
  open();
  EXPECT_EQ(table().style(), UITableViewStyleGrouped);
  ASSERT_EQ(table().numberOfSections(), 1);
  // Indexes 0 to 37 are fixed colours and 38 is Random, which makes 39 rows.
  ASSERT_EQ(table().numberOfRowsInSection(0), 39);
  EXPECT_EQ(table().rectForRowAtIndexPath(NSIndexPath::indexPathForRow(5, 0)).size.height, 44);
  const struct {
    NSInteger row;
    const char* name;
    std::string swatch;
  } rows[] = {
      {0, "Black (Default)", colorOf(UIColor::blackColor())},
      {1, "White", colorOf(UIColor::whiteColor())},
      {16, "Light Blue", colorOf(MoreColors::lightBlueColor())},
      {26, "Charteuse", colorOf(MoreColors::charteuseColor())},
      {37, "Dark Cyan", colorOf(MoreColors::darkCyanColor())},
  };
  for (const auto& want : rows) {
    SCOPED_TRACE(want.name);
    const UITableViewCellRef cell = rowCell(table(), 0, want.row);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->textLabel()->textOrEmpty(), want.name);
    EXPECT_EQ(cell->accessoryType(), UITableViewCellAccessoryNone);
    ASSERT_NE(cell->accessoryView(), nullptr);
    // The origin is copied from the frame itself, so only the size of 20 by 20 is checked. A
    // corner radius of 10, half of that, makes the swatch a circle.
    EXPECT_EQ(cell->accessoryView()->frame(),
              CGRectMake(cell->accessoryView()->frame().origin.x, cell->accessoryView()->frame().origin.y, 20, 20));
    EXPECT_EQ(cell->accessoryView()->layer()->cornerRadius(), 10);
    EXPECT_EQ(colorOf(cell->accessoryView()->backgroundColor()), want.swatch);
  }
  EXPECT_EQ(rowCell(table(), 0, 38)->textLabel()->textOrEmpty(), "Random");
}

TEST_P(TintPickerTest, ThePreviewShowsTheStoredColourOrItsOwnLook) {
  // The last row is 38, so 39 is the first index beyond the colours and must fall back like a
  // missing file. The string "2" must not be converted to index 2, which would show red. The red
  // case is stored in binary, so that both file formats are read.
  const struct {
    const char* name;
    std::function<void(TintPickerTest&)> store;
    std::string color;
  } cases[] = {
      {"no file", [](TintPickerTest& t) { t.removePrefs(); }, twin().defaultColor},
      {"black (default)",
       [](TintPickerTest& t) {
         t.writePrefs({{t.twin().key, NSNumber::withInteger(0)}}, PlistFormat::XML);
       },
       twin().defaultColor},
      {"red",
       [](TintPickerTest& t) {
         t.writePrefs({{t.twin().key, NSNumber::withInteger(2)}}, PlistFormat::Binary);
       },
       colorOf(UIColor::redColor())},
      {"beyond the colours",
       [](TintPickerTest& t) {
         t.writePrefs({{t.twin().key, NSNumber::withInteger(39)}}, PlistFormat::XML);
       },
       twin().defaultColor},
      {"no number",
       [](TintPickerTest& t) {
         t.writePrefs({{t.twin().key, NSStr("2")}}, PlistFormat::XML);
       },
       twin().defaultColor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The file has to be in place before open(), and pop() at the end makes room for a new screen
    // in the next case.
    c.store(*this);
    open();
    EXPECT_EQ(previewColor(), c.color);
    pop();
  }
  EXPECT_TRUE(posts().empty());
}

TEST_P(TintPickerTest, ATapStoresTheIndexThenTellsTheGroupCellsOnce) {
  open();
  ASSERT_TRUE(tapColor(1));
  EXPECT_EQ(fileXml(), storedXml(1));  // the first write makes the file with the one key
  EXPECT_EQ(previewColor(), colorOf(UIColor::whiteColor()));
  // The row is deselected again after the tap.
  EXPECT_EQ(table().indexPathForSelectedRow(), nullptr);
  // The comparison fixes the order too: the general settings post comes before the picker's own.
  // postLog() must hand over just the posts since its last call, since later taps are compared
  // with the same two entries and not with four.
  const std::vector<std::string> onePick = {kSettingsChangedNotification, twin().notification};
  EXPECT_EQ(postLog(), onePick);

  // The same row again is written and told again.
  ASSERT_TRUE(tapColor(1));
  EXPECT_EQ(postLog(), onePick);

  // The default: 0 is stored and the preview takes its own look, though the swatch is black.
  ASSERT_TRUE(tapColor(0));
  EXPECT_EQ(fileXml(), storedXml(0));
  EXPECT_EQ(previewColor(), twin().defaultColor);
  EXPECT_EQ(swatchColor(0), colorOf(UIColor::blackColor()));
  EXPECT_EQ(postLog(), onePick);
}

TEST_P(TintPickerTest, RandomIsStoredAsItsIndexAndDrawnAnewEachTime) {
  open();
  const std::string firstSwatch = swatchColor(38);
  ASSERT_TRUE(tapColor(38));
  EXPECT_EQ(fileXml(), storedXml(38));
  // The colour is kept for the comparison after the reload, because the file holds just the index
  // and cannot tell which colour was drawn.
  const std::string drawn = previewColor();
  EXPECT_NE(drawn, twin().defaultColor);
  table().reloadData();
  EXPECT_NE(swatchColor(38), firstSwatch);
  EXPECT_EQ(previewColor(), drawn);  // a redraw of the rows leaves the preview alone
}

TEST_P(TintPickerTest, PreviewPlaysForOneSecondThenRests) {
  open();
  // The second run must give the same values as the first, which shows that the count of ticks
  // starts again at zero.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first run" : "second run");
    const UIBarButtonItemRef button = previewButton();
    ASSERT_TRUE(button->tap());
    EXPECT_FALSE(button->isEnabled());
    std::vector<std::string> seen, want;
    for (int tick = 1; tick <= 9; ++tick) {
      // The loop variable hides the fixture's method of the same name, so the call has to name the
      // class.
      ColorScreenFixture::run(0.1);
      seen.push_back(twin().previewState(preview()));
      want.push_back(twin().step(tick));
      // The steps are set without animation; only the return to rest may have one.
      EXPECT_FALSE(preview().animationDuration("progress").has_value());
      EXPECT_FALSE(button->isEnabled());
    }
    EXPECT_EQ(seen, want);
    // The tenth step, at 1.0 seconds, is not shown as another value: it ends the run, enables the
    // button and puts the preview back to rest.
    ColorScreenFixture::run(0.1);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(twin().previewState(preview()), twin().rest);
    EXPECT_EQ(preview().animationDuration("progress").has_value(), twin().restsAnimated);
    // The timer has stopped with the run.
    ColorScreenFixture::run(1);
    EXPECT_EQ(twin().previewState(preview()), twin().rest);
  }
  EXPECT_TRUE(postLog().empty());
}

TEST_P(TintPickerTest, ARunLeftHalfwayEndsAtItsMarkAndLetsTheScreenGo) {
  const std::weak_ptr<TintPickerController> weak = open();
  // Holding the button separately lets the test check it after the screen is gone.
  const UIBarButtonItemRef button = previewButton();
  ASSERT_TRUE(button->tap());
  // This stops between the fourth and the fifth tick. The later 0.6 seconds bring the total to
  // 1.05, just past the end of the run.
  run(0.45);
  pop();
  picker().reset();
  EXPECT_FALSE(weak.expired());  // the run holds it to its end
  run(0.6);
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(button->isEnabled());
}

// The class name becomes part of each test's name, so it has to be unique among the twins and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Twins, TintPickerTest, ::testing::ValuesIn(kTwins),
                         [](const ::testing::TestParamInfo<Twin>& info) { return std::string(info.param.className); });

}  // namespace
