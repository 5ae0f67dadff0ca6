// The look of a themed alert: the colours a theme may change, starting from the alert view's own
// light look, and the fixed parts of that look that no theme changes.
//
//   field                        own value
//   backgroundColor              white 0.9, alpha 1 (nil: no panel background, transparent)
//   separatorColor               white 0, alpha 0.15
//   titleColor, messageColor     darkTextColor
//   buttonTitleColor             hue 0.608, saturation 0.92, brightness 0.97, alpha 1
//   disabledButtonTitleColor     grayColor
//   textFieldTextColor           darkTextColor
#pragma once

#include "uikit/UIColor.h"
#include "uikit/UIFont.h"
#include "uikit/UIKitDefines.h"

class AlertTheme : public Object {
 public:
  explicit AlertTheme(Class cls);  // the alert view's own values
  static Class staticClass();
  // alloc + init through the runtime: a fresh theme with the alert view's own values.
  static std::shared_ptr<AlertTheme> make();
  std::shared_ptr<AlertTheme> copy() const;  // message "copy"

  // Messages "backgroundColor", "setBackgroundColor:", "separatorColor", "setSeparatorColor:",
  // "titleColor", "setTitleColor:", "messageColor", "setMessageColor:", "buttonTitleColor",
  // "setButtonTitleColor:", "disabledButtonTitleColor", "setDisabledButtonTitleColor:",
  // "textFieldTextColor", "setTextFieldTextColor:".
  UIColorRef backgroundColor() const { return background_; }
  void setBackgroundColor(UIColorRef c) { background_ = std::move(c); }
  UIColorRef separatorColor() const { return separator_; }
  void setSeparatorColor(UIColorRef c) { separator_ = std::move(c); }
  UIColorRef titleColor() const { return title_; }
  void setTitleColor(UIColorRef c) { title_ = std::move(c); }
  UIColorRef messageColor() const { return message_; }
  void setMessageColor(UIColorRef c) { message_ = std::move(c); }
  UIColorRef buttonTitleColor() const { return button_; }
  void setButtonTitleColor(UIColorRef c) { button_ = std::move(c); }
  UIColorRef disabledButtonTitleColor() const { return disabledButton_; }
  void setDisabledButtonTitleColor(UIColorRef c) { disabledButton_ = std::move(c); }
  UIColorRef textFieldTextColor() const { return textField_; }
  void setTextFieldTextColor(UIColorRef c) { textField_ = std::move(c); }

  // The fixed look.
  static constexpr CGFloat kCornerRadius = 8;
  static constexpr CGFloat kButtonHeight = 44;
  static constexpr float kShadowOpacity = 0.5f;
  static constexpr CGFloat kShadowRadius = 20;
  static UIFontRef titleFont();    // bold system 17
  static UIFontRef messageFont();  // system 15
  static UIFontRef buttonFont();   // system 17
  static UIColorRef pressedButtonColor();  // white 0, alpha 0.1
  static CGFloat separatorThickness();     // one pixel: 1 / the main screen's scale

  std::string describe() const;  // every field, "bg=... separator=... title=..."

 private:
  UIColorRef background_, separator_, title_, message_, button_, disabledButton_, textField_;
};
using AlertThemeRef = std::shared_ptr<AlertTheme>;
