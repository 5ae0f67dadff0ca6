/*
 * Drives the alert style screen and its settings row through taps, drags and typing, and compares
 * what they show with the preference file. A typical test writes the file, opens the screen, acts
 * on it, then reads the file back together with the check marks, swatches and posted
 * notifications. The file is the shared state: the table takes its sections, marks and control
 * values from it, so a change made outside the screen appears after a reload or a fresh open.
 * Reading the posts starts a new count, so successive checks each cover the steps since the last
 * one. The final tests cover the demo alert and the standalone cell, which take their colours from
 * the same file.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "AlertStyleCell.h"
#include "AlertStyleViewController.h"
#include "ColorScreenFixture.h"
#include "common/MoreColors.h"
#include "foundation/KeyedArchive.h"
#include "preferences/PSSpecifier.h"
#include "uikit/CALayer.h"
#include "uikit/UIImageView.h"
#include "uikit/UINavigationItem.h"

namespace {

id integer(std::int64_t v) { return NSNumber::withInteger(v); }
// Colours are kept in the file as keyed archive data; a plain string under the same key is treated
// as no colour, as the cell test shows.
id archived(const UIColorRef& color) { return NSKeyedArchiver::archivedDataWithRootObject(color); }

// The two texts differ in the last part, the opacity: a colour is stored at 0 and drawn in the bar
// at 1.
const std::string kWhite09Clear = "0.900,0.900,0.900,0.000";
const std::string kWhite09 = "0.900,0.900,0.900,1.000";

// The helpers that look at the table or bar work through screen_, so open() has to come before
// them. The static ones read the file anew at each call and need no screen.
class AlertStyleTest : public ColorScreenFixture {
 public:
  // Replaces the held screen with a newly pushed one. Tests call pop() first when they want to see
  // what a fresh screen makes of the file.
  AlertStyleViewControllerRef open() {
    screen_ = push<AlertStyleViewController>("AlertStyleViewController");
    return screen_;
  }
  AlertStyleViewControllerRef& screen() { return screen_; }
  UITableView& table() const { return *std::dynamic_pointer_cast<UITableView>(send<id>(screen_, "tableView"_sel)); }
  UITableViewCellRef cell(NSInteger section, NSInteger row) { return rowCell(table(), section, row); }
  bool tap(NSInteger section, NSInteger row) { return tapRow(table(), section, row); }
  // The rows of a section that carry the check mark.
  std::vector<NSInteger> checked(NSInteger section) {
    // Rows are collected in ascending order, so comparing with {2} proves both that row 2 is
    // marked and that no other row of the section is.
    std::vector<NSInteger> rows;
    for (NSInteger r = 0; r < table().numberOfRowsInSection(section); ++r)
      if (cell(section, r)->accessoryType() == UITableViewCellAccessoryCheckmark) rows.push_back(r);
    return rows;
  }
  std::string rowSwatch(NSInteger row) {
    return colorOf(cell(AlertStyleViewController::kColorSection, row)->accessoryView()->backgroundColor());
  }
  // The swatch beside "Preview"; "missing" when the bar does not hold the two.
  std::string barSwatch() {
    const auto& items = screen_->navigationItem()->rightBarButtonItems();
    // The size is tested before the items are indexed. Order matters too: Preview must be first
    // and the item with the custom view second.
    if (items.size() != 2 || items[0] != screen_->previewItem() || !items[1]->customView()) return "missing";
    return colorOf(items[1]->customView()->backgroundColor());
  }
  static NSDictionaryRef stored() { return PlistReadDictionaryFromFile(kPreferenceFilePath); }
  static std::string storedColor() { return colorOf(objectPref(stored(), "alertColor")); }
  // The fallback of -1 tells an absent key from a stored 0, which is what typing "abc" leaves
  // behind.
  static float storedAlpha() { return floatPref(stored(), "alertAlpha", -1); }
  void writeCustomStyle(NSDictionary::Storage more = {}) {
    // Set after the caller's entries, so 2 wins over an alertSelected passed in. Row 2 is the
    // custom style, without which the table has neither the opacity controls nor the colour rows.
    // This writes the file and nothing else; a screen already open needs reloadData() to notice.
    more["alertSelected"] = integer(2);
    writePrefs(more, PlistFormat::XML);
  }

 private:
  AlertStyleViewControllerRef screen_;
};

TEST_F(AlertStyleTest, TheNavigationBarHoldsTheTitleImagePreviewAndTheStoredColour) {
  const std::string image = std::string(ZK_SETTINGS_RESOURCES) + "/alertStyle.png";
  ASSERT_TRUE(
      NSFileManager::defaultManager()->createDirectoryAtPath("/Library/PreferenceBundles/ZentakSettings.bundle"));
  ASSERT_TRUE(NSFileManager::defaultManager()->writeAtomically(
      "/Library/PreferenceBundles/ZentakSettings.bundle/alertStyle.png", *readHostFile(image)));
  // An opacity of 0.3 makes the later check meaningful: the bar has to show red at 1, not the
  // colour as stored.
  writePrefs({{"alertColor", archived(UIColor::redColor()->colorWithAlphaComponent(0.3f))}}, PlistFormat::XML);
  open();
  EXPECT_EQ(screen()->title(), "Alert Style");
  const auto title = std::dynamic_pointer_cast<UIImageView>(screen()->navigationItem()->titleView());
  ASSERT_NE(title, nullptr);
  ASSERT_NE(title->image(), nullptr);
  EXPECT_EQ(title->image()->renderingMode(), UIImageRenderingModeAlwaysTemplate);
  EXPECT_EQ(screen()->previewItem()->title(), "Preview");
  EXPECT_EQ(screen()->previewItem()->style(), UIBarButtonItemStyleBordered);
  EXPECT_EQ(barSwatch(), colorOf(UIColor::redColor()));  // opaque: the alert's opacity is apart
  const auto swatch = screen()->navigationItem()->rightBarButtonItems()[1]->customView();
  EXPECT_EQ(swatch->frame(), CGRectMake(0, 0, 20, 20));
  // Half of the 20 point side, which turns the square swatch into a circle.
  EXPECT_EQ(swatch->layer()->cornerRadius(), 10);

  // With no stored colour the swatch is still in the bar but has no background, so the answer is
  // "none" and not "missing".
  removePrefs();
  pop();
  open();
  EXPECT_EQ(barSwatch(), "none");
  EXPECT_TRUE(posts().empty());
}

TEST_F(AlertStyleTest, WithoutAFileOnlyTheStylesShowWithTheFirstRowsChecked) {
  open();
  ASSERT_EQ(table().numberOfSections(), 1);
  EXPECT_EQ(table().titleForHeaderInSection(0), "Alert Styles");
  EXPECT_EQ(table().titleForFooterInSection(0), "");
  EXPECT_EQ(cell(0, 2)->textLabel()->textOrEmpty(), "Custom Style");
  // A missing alertSelected counts as 0, so the first style is marked and the custom sections stay
  // away.
  EXPECT_EQ(checked(0), std::vector<NSInteger>{0});

  // The custom style's sections, still from a file that holds nothing else.
  writeCustomStyle();
  // The screen is the one opened before the file existed; the reload alone must take it from one
  // section to four.
  table().reloadData();
  ASSERT_EQ(table().numberOfSections(), 4);
  const char* headers[] = {"Alert Styles", "Text Color", "Alert Opacity", "Alert Colors"};
  // The 39 colours run from row 0, the default, to row 38, the random one tapped in a later test.
  const NSInteger rows[] = {3, 2, 2, 39};
  for (NSInteger s = 0; s < 4; ++s) {
    EXPECT_EQ(table().titleForHeaderInSection(s), headers[s]);
    EXPECT_EQ(table().numberOfRowsInSection(s), rows[s]);
  }
  EXPECT_EQ(table().titleForFooterInSection(2), "Allowed value is from 0 - 1.0, example: 0.65");
  EXPECT_EQ(table().titleForFooterInSection(3), "");
  EXPECT_EQ(checked(0), std::vector<NSInteger>{2});
  EXPECT_EQ(checked(1), std::vector<NSInteger>{0});
  EXPECT_EQ(cell(1, 1)->textLabel()->textOrEmpty(), "Dark");
  // No alertAlpha is stored here, so 0.65 is the fallback. The demo alert test relies on the same
  // value.
  EXPECT_EQ(screen()->alphaSlider()->value(), 0.65f);
  EXPECT_EQ(screen()->alphaTextField()->text(), "0.65");
  EXPECT_EQ(checked(3), std::vector<NSInteger>{0});
  EXPECT_EQ(cell(3, 0)->textLabel()->textOrEmpty(), "Black (Default)");
  EXPECT_EQ(rowSwatch(0), colorOf(UIColor::blackColor()));
  EXPECT_EQ(table().rectForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 3)).size.height, 44);
  EXPECT_TRUE(posts().empty());
}

TEST_F(AlertStyleTest, TheOpacityRowsHoldTheirControlsAndAreNotChosen) {
  // 0.25 has an exact binary form, so it survives the step from double to float unchanged, and it
  // differs from the 0.65 fallback.
  writeCustomStyle({{"alertAlpha", NSNumber::withDouble(0.25)}});
  open();
  const UITableViewCellRef sliderRow = cell(2, 0);
  const UITableViewCellRef fieldRow = cell(2, 1);
  const UISliderRef slider = screen()->alphaSlider();
  const UITextFieldRef field = screen()->alphaTextField();
  EXPECT_EQ(sliderRow->accessoryView(), slider);
  EXPECT_EQ(fieldRow->accessoryView(), field);
  // The controls are sized from their row: one 320 points wide would give them 295.
  EXPECT_EQ(slider->frame().size, CGSizeMake(sliderRow->bounds().size.width - 25, 10));
  EXPECT_EQ(slider->minimumValue(), 0);
  EXPECT_EQ(slider->maximumValue(), 1);
  EXPECT_EQ(slider->value(), 0.25f);
  EXPECT_EQ(field->frame().size, CGSizeMake(fieldRow->bounds().size.width - 25, 30));
  EXPECT_EQ(field->text(), "0.25");
  EXPECT_EQ(field->textAlignment(), NSTextAlignmentCenter);
  EXPECT_EQ(field->borderStyle(), UITextBorderStyleRoundedRect);
  EXPECT_EQ(field->keyboardType(), UIKeyboardTypeNumbersAndPunctuation);
  EXPECT_EQ(field->returnKeyType(), UIReturnKeyDone);
  EXPECT_EQ(field->delegate(), screen());
  // The results of the taps are ignored on purpose; what counts is that afterwards no row is
  // selected and nothing was posted.
  tap(2, 0);
  tap(2, 1);
  EXPECT_EQ(table().indexPathForSelectedRow(), nullptr);
  EXPECT_TRUE(posts().empty());
}

TEST_F(AlertStyleTest, StyleAndTextColourTapsAreStoredAndReshapeTheTable) {
  open();
  ASSERT_TRUE(tap(0, 2));  // "Custom Style"
  // The whole file is compared, so a style tap must write its own key and no defaults for the
  // others.
  EXPECT_EQ(fileXml(), xmlOf({{"alertSelected", integer(2)}}));
  EXPECT_EQ(posts(), onePost());
  EXPECT_EQ(table().numberOfSections(), 4);
  EXPECT_EQ(checked(0), std::vector<NSInteger>{2});

  ASSERT_TRUE(tap(1, 1));  // "Dark"
  // The second tap must merge into the file: the style chosen before is still there beside the new
  // text colour.
  EXPECT_EQ(fileXml(), xmlOf({{"alertSelected", integer(2)}, {"alertTextColor", integer(1)}}));
  EXPECT_EQ(posts(), onePost());
  EXPECT_EQ(checked(1), std::vector<NSInteger>{1});

  // Leaving the custom style takes its three sections away again, so the count falls from 4 to 1
  // in the same tap.
  ASSERT_TRUE(tap(0, 1));  // "Dark Style"
  EXPECT_EQ(posts(), onePost());
  EXPECT_EQ(table().numberOfSections(), 1);
  EXPECT_EQ(checked(0), std::vector<NSInteger>{1});
  EXPECT_EQ(postLog(), std::vector<std::string>{});  // no in-process notification from this screen
}

TEST_F(AlertStyleTest, TheSliderWritesAtEveryMoveAndTheFieldFollows) {
  writeCustomStyle();
  open();
  const UISliderRef slider = screen()->alphaSlider();
  // Three positions give three writes and three posts; the last one, 0.35, is what stays in the
  // file and in the field.
  EXPECT_EQ(slider->userDrag({0.1f, 0.2f, 0.35f}), 3);
  EXPECT_EQ(posts().size(), 3u);
  EXPECT_EQ(storedAlpha(), 0.35f);
  EXPECT_EQ(screen()->alphaTextField()->text(), "0.35");
  // Comparing the objects shows that the table was not rebuilt. A rebuild would replace the
  // slider, as happens after a typed value.
  EXPECT_EQ(screen()->alphaSlider(), slider);  // no reload while the thumb moves
}

TEST_F(AlertStyleTest, ATypedOpacityIsItsLeadingNumberWithoutARangeTest) {
  writeCustomStyle();
  open();
  // The file gets the number as parsed, the slider its clamped form and the field two decimals:
  // "2" is stored as 2, puts the slider at 1 and reads "2.00". Parsing skips leading spaces and
  // stops at the first character that does not fit, so "+7.5e-1x" is 0.75 and "1e" is 1. Text
  // without a number, "nan" and the overflowing "1e99" become 0.
  const struct {
    const char* typed;
    float stored;
    float slider;  // the slider keeps within 0 and 1
    const char* field;
  } cases[] = {
      {"0.3", 0.3f, 0.3f, "0.30"},
      {"0.333", 0.333f, 0.333f, "0.33"},
      {"abc", 0, 0, "0.00"},
      {"2", 2, 1, "2.00"},
      {" .5 apples", 0.5f, 0.5f, "0.50"},
      {"-1", -1, 0, "-1.00"},
      {"+7.5e-1x", 0.75f, 0.75f, "0.75"},
      {"1e", 1, 1, "1.00"},
      {"", 0, 0, "0.00"},
      {"nan", 0, 0, "0.00"},
      {"1e99", 0, 0, "0.00"},
      {".", 0, 0, "0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Fetched again in each round, because ending the previous edit rebuilt the table and put a
    // new field in place of the old one.
    const UITextFieldRef field = screen()->alphaTextField();
    ASSERT_TRUE(field->userType(c.typed));
    EXPECT_TRUE(field->userPressReturn());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(storedAlpha(), c.stored);
    // Stored when Done is pressed and again as the editing ends.
    EXPECT_EQ(posts().size(), 2u);
    EXPECT_NE(screen()->alphaTextField(), field);  // the table was rebuilt from the file
    EXPECT_EQ(screen()->alphaSlider()->value(), c.slider);
    EXPECT_EQ(screen()->alphaTextField()->text(), c.field);
  }
}

TEST_F(AlertStyleTest, PadDoneAlsoMovesTheSliderAndPadCancelEndsTheEditing) {
  writeCustomStyle();
  open();
  const UITextFieldRef field = screen()->alphaTextField();
  const UISliderRef slider = screen()->alphaSlider();
  ASSERT_TRUE(field->userType("0.4"));
  field->sendActionsForControlEvents(UIControlEventValueChanged);  // its padDone: target
  // This is the slider from before the rebuild, so padDone: must have moved it directly. The check
  // a few lines below asks the screen again and covers its current slider.
  EXPECT_EQ(slider->value(), 0.4f);
  EXPECT_EQ(storedAlpha(), 0.4f);
  EXPECT_EQ(posts(), onePost());
  // Unlike Return, padDone: leaves the keyboard with the field, hence one post here and not two.
  EXPECT_TRUE(field->isFirstResponder());
  EXPECT_EQ(screen()->alphaSlider()->value(), 0.4f);

  // The rebuilt field takes the keyboard from the one typed into before, whose editing ends
  // (and is stored) as it gives it up; the table is rebuilt again meanwhile.
  const UITextFieldRef rebuilt = screen()->alphaTextField();
  ASSERT_TRUE(rebuilt->userType("0.8"));
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_EQ(posts(), onePost());
  EXPECT_NE(screen()->alphaTextField(), rebuilt);
  // Cancel ends the editing but does not discard it: the typed 0.8 is stored and posted once as
  // the field gives up the keyboard.
  send(screen(), "padCancel:"_sel, id{});
  EXPECT_EQ(UITextField::firstResponder(), nullptr);
  EXPECT_EQ(storedAlpha(), 0.8f);
  EXPECT_EQ(posts(), onePost());

  // Without a field holding the keyboard there is nothing to end.
  send(screen(), "padCancel:"_sel, id{});
  EXPECT_TRUE(posts().empty());
}

TEST_F(AlertStyleTest, AColourIsArchivedAtOpacityZeroWithItsRow) {
  // The opacity and isEnabled have nothing to do with choosing a colour; they are here to prove
  // that the tap leaves other keys as they were.
  writeCustomStyle({{"alertAlpha", NSNumber::withDouble(0.5)}, {"isEnabled", NSNumber::withBool(false)}});
  open();
  ASSERT_TRUE(tap(3, 2));  // "Red"
  // The colour's own opacity is always stored as 0, since the one the alert uses lives apart under
  // alertAlpha.
  EXPECT_EQ(storedColor(), colorOf(UIColor::redColor()->colorWithAlphaComponent(0)));
  EXPECT_EQ(colorOf(screen()->selectedColor()), storedColor());
  // alertStyle holds the row of the colour, while the row of the style is alertSelected. Both
  // happen to be 2 here; the default row below sets alertStyle to 0.
  EXPECT_EQ(intPref(stored(), "alertStyle", -1), 2);
  EXPECT_EQ(storedAlpha(), 0.5f);
  EXPECT_EQ(boolPref(stored(), "isEnabled", true), false);
  EXPECT_EQ(posts(), onePost());
  EXPECT_EQ(checked(3), std::vector<NSInteger>{2});
  EXPECT_EQ(barSwatch(), colorOf(UIColor::redColor()));

  // The default row stores white 0.9; its own swatch is black, and the bar's has no colour until
  // the screen shows again.
  ASSERT_TRUE(tap(3, 0));
  EXPECT_EQ(storedColor(), kWhite09Clear);
  EXPECT_EQ(intPref(stored(), "alertStyle", -1), 0);
  EXPECT_EQ(rowSwatch(0), colorOf(UIColor::blackColor()));
  EXPECT_EQ(barSwatch(), "none");
  // A fresh screen reads the stored colour back and shows it opaque, so 0.9 white appears where
  // the bar had nothing.
  pop();
  open();
  EXPECT_EQ(barSwatch(), kWhite09);
}

TEST_F(AlertStyleTest, RandomStoresOneColourWhileEachSwatchDrawsAnother) {
  writeCustomStyle();
  open();
  ASSERT_TRUE(tap(3, 38));
  const UIColorRef color = objectPref(stored(), "alertColor");
  ASSERT_NE(color, nullptr);
  EXPECT_EQ(color->alpha(), 0);
  EXPECT_EQ(intPref(stored(), "alertStyle", -1), 38);
  const std::string opaque = colorOf(color->colorWithAlphaComponent(1));
  EXPECT_NE(barSwatch(), opaque);
  // Rules out an empty swatch, which would also differ from the stored colour and let the line
  // above pass for the wrong reason.
  EXPECT_NE(barSwatch(), "none");
  EXPECT_NE(rowSwatch(38), opaque);
}

TEST_F(AlertStyleTest, TheDemoAlertIsThemedFromTheFileAsItIsNow) {
  // Taken from a new theme and not written out as numbers, so the first case follows the alert's
  // own default.
  const UIColorRef ownBackground = AlertTheme::make()->backgroundColor();
  // The dark case stores red to show that the colour is ignored outside the custom style. In the
  // custom cases the archived opacity of 0 gives way to alertAlpha, or to 0.65 when that is
  // absent. Text colour 1 gives dark text, and a missing one gives light.
  const struct {
    const char* name;
    NSDictionary::Storage stored;
    std::string background;
    std::string title;
  } cases[] = {
      {"no file: the alert's own look", {}, colorOf(ownBackground), colorOf(UIColor::darkTextColor())},
      {"dark",
       {{"alertSelected", integer(1)}, {"alertColor", archived(UIColor::redColor())}},
       colorOf(UIColor::colorWithWhite(0, 0.65f)),
       colorOf(UIColor::lightTextColor())},
      {"custom with dark text and no opacity",
       {{"alertSelected", integer(2)},
        {"alertTextColor", integer(1)},
        {"alertColor", archived(UIColor::redColor()->colorWithAlphaComponent(0))}},
       colorOf(UIColor::redColor()->colorWithAlphaComponent(0.65f)),
       colorOf(UIColor::darkTextColor())},
      {"custom with light text at opacity 1",
       {{"alertSelected", integer(2)},
        {"alertAlpha", NSNumber::withDouble(1)},
        {"alertColor", archived(MoreColors::navyColor()->colorWithAlphaComponent(0))}},
       colorOf(MoreColors::navyColor()),
       colorOf(UIColor::lightTextColor())},
  };
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Written after the screen opened: the demo reads the file when it is asked for.
    if (c.stored.empty())
      removePrefs();
    else
      writePrefs(c.stored, PlistFormat::XML);
    ASSERT_TRUE(screen()->previewItem()->tap());
    const auto alert = ThemedAlertView::topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Demo Alert!");
    EXPECT_EQ(alert->message(),
              "Downloading Info will be here, this is just a preview of an alert so that you can easily check how will "
              "it look like.");
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "Dismiss");
    EXPECT_EQ(colorOf(alert->appliedTheme().backgroundColor()), c.background);
    EXPECT_EQ(colorOf(alert->appliedTheme().titleColor()), c.title);
    // This compares pointers, not text. It works because c refers to the array element itself, so
    // it holds for the first case alone, where the buttons keep the theme's own colour.
    EXPECT_EQ(colorOf(alert->appliedTheme().buttonTitleColor()),
              c.name == cases[0].name ? colorOf(AlertTheme::make()->buttonTitleColor()) : c.title);
    // The alert has to be gone before the next round, or topAlert() could answer with the old one.
    EXPECT_TRUE(alert->tapButtonAtIndex(0));
    run(1);
    EXPECT_EQ(ThemedAlertView::topAlert(), nullptr);
  }
  EXPECT_TRUE(posts().empty());
}

class AlertStyleCellTest : public ColorScreenFixture {
 public:
  // Builds the cell from a dictionary shaped like a row of a settings list, with the class looked
  // up by name, so no screen is needed.
  static UITableViewCellRef makeCell() {
    const auto specifier = PSSpecifier::fromDictionary(*NSDictionary::make(
        {{"cell", NSStr("PSLinkCell")}, {"label", NSStr("Alert Style")}, {"cellClass", NSStr("AlertStyleCell")}}));
    return PSTableCell::makeWithSpecifier(objc_getClass("AlertStyleCell"), specifier);
  }
};

TEST_F(AlertStyleCellTest, ShowsTheStoredColourOpaqueOrNone) {
  const struct {
    const char* name;
    NSDictionary::Storage stored;
    std::string color;
  } cases[] = {
      {"before any colour is chosen", {}, "none"},
      {"a colour of the wrong kind", {{"alertColor", NSStr("red")}}, "none"},
      {"a stored colour",
       {{"alertColor", archived(UIColor::redColor()->colorWithAlphaComponent(0))}},
       colorOf(UIColor::redColor())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Written before the cell is made, and a new cell is made for each case, so no colour carries
    // over. The first case leaves a file with no keys, not a missing file.
    writePrefs(c.stored, PlistFormat::XML);
    const UITableViewCellRef cell = makeCell();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), "Cell");
    EXPECT_EQ(cell->textLabel()->textOrEmpty(), "Alert Style");
    const auto swatch = cell->accessoryView();
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->frame().size, cell->frame().size);
    EXPECT_EQ(swatch->layer()->cornerRadius(), 10);
    // The archived red has opacity 0 and would be invisible if drawn as stored; the cell has to
    // raise it to 1.
    EXPECT_EQ(colorOf(swatch->backgroundColor()), c.color);
    EXPECT_EQ(colorOf(cell->backgroundColor()), colorOf(UIColor::clearColor()));
  }
}

}  // namespace
