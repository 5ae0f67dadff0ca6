#include "common/AlertTheme.h"

#include "components/AlertTheme.h"

namespace {

constexpr std::int32_t kDarkTheme = 1;
constexpr std::int32_t kCustomTheme = 2;
constexpr std::int32_t kLightText = 0;
constexpr std::int32_t kDarkText = 1;

// The text and line colours of the custom theme, by text choice; the dark theme uses the light set.
void setTextColors(AlertTheme& theme, bool light) {
  theme.setSeparatorColor(UIColor::colorWithWhite(light ? 1 : 0, 0.5f));
  const UIColorRef text = light ? UIColor::lightTextColor() : UIColor::darkTextColor();
  theme.setTitleColor(text);
  theme.setMessageColor(text);
  theme.setButtonTitleColor(text);
}

// Whatever the text choice: disabled buttons and text fields stay readable on a themed panel.
void setFixedColors(AlertTheme& theme) {
  theme.setDisabledButtonTitleColor(UIColor::colorWithWhite(1, 0.5f));
  theme.setTextFieldTextColor(UIColor::lightTextColor());
}

}  // namespace

void applyAlertTheme(const id& alert, std::int32_t alertSelected, const UIColorRef& alertColor, float alertAlpha,
                     std::int32_t alertTextColor) {
  if (alertSelected != kDarkTheme && alertSelected != kCustomTheme) return;
  const std::shared_ptr<AlertTheme> theme = AlertTheme::make();
  if (!theme) return;
  if (alertSelected == kDarkTheme) {
    theme->setBackgroundColor(UIColor::colorWithWhite(0, 0.65f));
    setTextColors(*theme, true);
  } else {
    // The stored colour's own opacity never counts: the user sets it apart.
    theme->setBackgroundColor(alertColor ? alertColor->colorWithAlphaComponent(alertAlpha) : nullptr);
    if (alertTextColor == kLightText) setTextColors(*theme, true);
    else if (alertTextColor == kDarkText) setTextColors(*theme, false);
  }
  setFixedColors(*theme);
  send(alert, "applyTheme:animated:"_sel, id(theme), false);
}
