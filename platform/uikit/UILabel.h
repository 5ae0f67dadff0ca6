// A label: text, its colour, font, alignment and line count. Text is measured with the font's
// fixed advances and wrapped at spaces (UIFont.h), so sizes are predictable.
#pragma once

#include "uikit/UIFont.h"
#include "uikit/UIView.h"

#include <optional>
#include <string>

class UILabel : public UIView {
 public:
  explicit UILabel(Class cls);
  static Class staticClass();
  static std::shared_ptr<UILabel> make(CGRect frame = CGRectZero);

  // Messages "text", "setText:" (an NSString; nil clears), "textColor", "setTextColor:" (nil
  // restores black), "font", "setFont:" (nil restores the system font of 17), "textAlignment",
  // "setTextAlignment:", "numberOfLines", "setNumberOfLines:" (0 for no limit), "lineBreakMode",
  // "setLineBreakMode:", "adjustsFontSizeToFitWidth", "setAdjustsFontSizeToFitWidth:",
  // "sizeThatFits:".
  const std::optional<std::string>& text() const { return text_; }
  std::string textOrEmpty() const { return text_.value_or(std::string{}); }
  void setText(std::optional<std::string> text);
  UIColorRef textColor() const { return textColor_; }
  void setTextColor(UIColorRef color);
  UIFontRef font() const { return font_; }
  void setFont(UIFontRef font);
  NSInteger textAlignment() const { return alignment_; }
  void setTextAlignment(NSInteger alignment) { alignment_ = alignment; }
  NSInteger numberOfLines() const { return lines_; }
  void setNumberOfLines(NSInteger lines) { lines_ = lines; }
  NSInteger lineBreakMode() const { return lineBreakMode_; }
  void setLineBreakMode(NSInteger mode) { lineBreakMode_ = mode; }
  bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
  void setAdjustsFontSizeToFitWidth(bool adjusts) { adjustsFontSize_ = adjusts; }

  // The size the text takes when wrapped at `size.width` (no limit for 0 or less), at most
  // numberOfLines lines; zero for no text.
  CGSize sizeThatFits(CGSize size) const;
  // The lines the text breaks into at `width` (no limit for 0 or less).
  std::vector<std::string> wrappedLines(CGFloat width) const;

  void describeProperties(ViewProperties& out) const override;

 private:
  std::optional<std::string> text_;
  UIColorRef textColor_;
  UIFontRef font_;
  NSInteger alignment_ = NSTextAlignmentLeft;
  NSInteger lines_ = 1;
  NSInteger lineBreakMode_ = 4;  // truncating the tail
  bool adjustsFontSize_ = false;
};
using UILabelRef = std::shared_ptr<UILabel>;
