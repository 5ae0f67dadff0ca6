/*
 * Feeds a table of settings to applyAlertTheme and compares what the alert ends up with against
 * expected colours. Each row gets an alert of its own; the test reads back the applied theme field
 * by field, then looks at the panel and the title label to see that the views took the same
 * colours. Expected colours are held as functions and built only when compared. The last test
 * covers what the table cannot show: selection 0 leaves an earlier theme in place.
 */
#include "common/AlertTheme.h"

#include "components/ThemedAlertView.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

using ColorOf = std::function<UIColorRef()>;

UIColorRef white(float w, float a) { return UIColor::colorWithWhite(w, a); }
// As an expected colour this makes expectColor demand a null result rather than compare
// components.
UIColorRef none() { return nullptr; }

// The alert view's own look, field by field.
const ColorOf kOwnBackground = [] { return white(0.9f, 1); };
// White 0 is black, so the separator is black at 15 percent opacity.
const ColorOf kOwnSeparator = [] { return white(0, 0.15f); };
const ColorOf kOwnButton = [] { return UIColor::colorWithHue(0.608f, 0.92f, 0.97f, 1); };
const ColorOf kOwnDisabled = [] { return UIColor::grayColor(); };
const ColorOf kDark = [] { return UIColor::darkTextColor(); };
const ColorOf kLight = [] { return UIColor::lightTextColor(); };
const ColorOf kHalfWhite = [] { return white(1, 0.5f); };
const ColorOf kHalfBlack = [] { return white(0, 0.5f); };

// Filled by position from braces, and all seven members have the same type: a changed order still
// compiles but checks the wrong fields.
struct Expected {
  ColorOf background, separator, title, message, button, disabledButton, textField;
};
// Copies the functions above, so it must stay below them. Objects at namespace scope are
// initialised in order of declaration, and a std::function copied before its own initialisation
// would be empty and throw when called.
const Expected kOwnLook{kOwnBackground, kOwnSeparator, kDark, kDark, kOwnButton, kOwnDisabled, kDark};

struct ThemeCase {
  // Also becomes the end of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  friend void PrintTo(const ThemeCase& c, std::ostream* os) { *os << c.name; }
  std::int32_t selected;
  UIColorRef storedColor;
  float alpha;
  // In the custom rows 0 expects light text and 1 dark text, each with a matching separator; 2
  // keeps the alert's own.
  std::int32_t textColor;
  Expected expected;
};

// A stored colour that carries an opacity of its own, which the custom theme must not use.
UIColorRef stored() { return UIColor::colorWithRed(0.2f, 0.4f, 0.6f, 0.9f); }

std::string text(const UIColorRef& color) { return color ? color->describe() : "none"; }

void expectColor(const char* field, const ColorOf& expected, const UIColorRef& actual) {
  const UIColorRef want = expected();
  if (!want) {
    EXPECT_EQ(actual, nullptr) << field << " is " << text(actual);
    return;
  }
  // A failed ASSERT returns from this helper only, so the test still checks the remaining fields.
  ASSERT_NE(actual, nullptr) << field;
  EXPECT_TRUE(want->isEqual(*actual)) << field << ": want " << text(want) << ", got " << text(actual);
}

class AlertThemeTable : public ::testing::TestWithParam<ThemeCase> {};

TEST_P(AlertThemeTable, SetsEveryFieldOfTheChosenTheme) {
  const ThemeCase& c = GetParam();
  // The rows for 0, 3 and -1 expect the look an alert is made with, so every row needs a new one.
  auto alert = ThemedAlertView::make("Maps Pro", "Loading...", "Dismiss", {"App page", "Cancel"});
  applyAlertTheme(alert, c.selected, c.storedColor, c.alpha, c.textColor);
  const AlertTheme& theme = alert->appliedTheme();
  expectColor("background", c.expected.background, theme.backgroundColor());
  expectColor("separator", c.expected.separator, theme.separatorColor());
  expectColor("title", c.expected.title, theme.titleColor());
  expectColor("message", c.expected.message, theme.messageColor());
  expectColor("button", c.expected.button, theme.buttonTitleColor());
  expectColor("disabled button", c.expected.disabledButton, theme.disabledButtonTitleColor());
  expectColor("text field", c.expected.textField, theme.textFieldTextColor());
  // The views follow the theme at once, without an animation.
  expectColor("panel", c.expected.background, alert->backgroundColor());
  EXPECT_FALSE(alert->animationDuration("backgroundColor").has_value());
  expectColor("title label", c.expected.title, alert->titleLabel()->textColor());
}

const Expected kDarkLook{[] { return white(0, 0.65f); }, kHalfWhite, kLight, kLight, kLight, kHalfWhite, kLight};
// The red, green and blue of stored() with the row's alpha of 0.3 in place of the stored 0.9.
const ColorOf kStoredAt30 = [] { return UIColor::colorWithRed(0.2f, 0.4f, 0.6f, 0.3f); };

INSTANTIATE_TEST_SUITE_P(
    Themes, AlertThemeTable,
    ::testing::Values(
        ThemeCase{"OwnLookFor0", 0, stored(), 0.3f, 1, kOwnLook},
        ThemeCase{"OwnLookFor3", 3, stored(), 0.3f, 0, kOwnLook},
        ThemeCase{"OwnLookForMinus1", -1, nullptr, 0.3f, 1, kOwnLook},
        ThemeCase{"DarkIgnoresTheCustomInputs", 1, stored(), 0.3f, 1, kDarkLook},
        ThemeCase{"DarkWithoutAStoredColour", 1, nullptr, 0, 7, kDarkLook},
        ThemeCase{"CustomLightText", 2, stored(), 0.3f, 0,
                  {kStoredAt30, kHalfWhite, kLight, kLight, kLight, kHalfWhite, kLight}},
        ThemeCase{"CustomDarkText", 2, stored(), 0.3f, 1,
                  {kStoredAt30, kHalfBlack, kDark, kDark, kDark, kHalfWhite, kLight}},
        ThemeCase{"CustomOtherTextKeepsTheOwnTextColours", 2, stored(), 0.3f, 2,
                  {kStoredAt30, kOwnSeparator, kDark, kDark, kOwnButton, kHalfWhite, kLight}},
        ThemeCase{"CustomWithoutAStoredColourHasNoPanel", 2, nullptr, 0.3f, 0,
                  {none, kHalfWhite, kLight, kLight, kLight, kHalfWhite, kLight}},
        ThemeCase{"CustomTransparent", 2, stored(), 0, 1,
                  {[] { return UIColor::colorWithRed(0.2f, 0.4f, 0.6f, 0); }, kHalfBlack, kDark, kDark, kDark,
                   kHalfWhite, kLight}},
        ThemeCase{"CustomOpaqueWhateverTheStoredOpacity", 2, stored(), 1, 0,
                  {[] { return UIColor::colorWithRed(0.2f, 0.4f, 0.6f, 1); }, kHalfWhite, kLight, kLight, kLight,
                   kHalfWhite, kLight}},
        ThemeCase{"CustomGreyKeepsItsWhite", 2, white(0.25f, 1), 0.5f, 0,
                  {[] { return white(0.25f, 0.5f); }, kHalfWhite, kLight, kLight, kLight, kHalfWhite, kLight}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AlertTheme, NoThemeLeavesTheLookTheAlertAlreadyHas) {
  auto alert = ThemedAlertView::make("Maps Pro", "Loading...", "Dismiss", {});
  auto marked = AlertTheme::make();
  // Red is in none of the expected looks above. Had selection 0 put the alert's own look back, the
  // title would be dark and the check below would fail.
  marked->setTitleColor(UIColor::redColor());
  alert->applyTheme(marked);
  applyAlertTheme(alert, 0, stored(), 1, 0);
  EXPECT_TRUE(alert->appliedTheme().titleColor()->isEqual(*UIColor::redColor()));
}

}  // namespace
