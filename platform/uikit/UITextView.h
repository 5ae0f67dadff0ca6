// A scrolling text view: its text, font and colour, and whether the user may edit or select it.
// A new text view is white, with black text in the system font of 12, editable and selectable.
#pragma once

#include "uikit/UIFont.h"
#include "uikit/UIScrollView.h"

#include <string>

class UITextView : public UIScrollView {
 public:
  static constexpr CGFloat kDefaultFontSize = 12;

  explicit UITextView(Class cls);
  static Class staticClass();
  static std::shared_ptr<UITextView> make(CGRect frame = CGRectZero);

  id initWithFrame(CGRect frame);

  // Messages "text", "setText:" (nil empties it), "font", "setFont:" (nil restores the system
  // font of 12), "textColor", "setTextColor:" (nil restores black), "isEditable" (and "editable"),
  // "setEditable:", "isSelectable" (and "selectable"), "setSelectable:".
  const std::string& text() const { return text_; }
  void setText(std::string text);
  UIFontRef font() const { return font_; }
  void setFont(UIFontRef font);
  UIColorRef textColor() const { return textColor_; }
  void setTextColor(UIColorRef color);
  bool isEditable() const { return editable_; }
  void setEditable(bool editable) { editable_ = editable; }
  bool isSelectable() const { return selectable_; }
  void setSelectable(bool selectable) { selectable_ = selectable; }

  void describeProperties(ViewProperties& out) const override;

 private:
  std::string text_;
  UIFontRef font_;
  UIColorRef textColor_;
  bool editable_ = true;
  bool selectable_ = true;
};
using UITextViewRef = std::shared_ptr<UITextView>;
