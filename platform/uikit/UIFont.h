// Fonts as the platform names and sizes them. Nothing is rasterised: a font knows its name, its
// size and its weight, and measures text with fixed per-character advances, so label sizes are
// stable and predictable in tests.
#pragma once

#include "uikit/UIKitDefines.h"
#include "foundation/Values.h"

#include <string>
#include <string_view>

// Text styles of the platform's preferred fonts.
inline const std::string UIFontTextStyleHeadline = "UICTFontTextStyleHeadline";
inline const std::string UIFontTextStyleSubheadline = "UICTFontTextStyleSubhead";
inline const std::string UIFontTextStyleBody = "UICTFontTextStyleBody";
inline const std::string UIFontTextStyleFootnote = "UICTFontTextStyleFootnote";
inline const std::string UIFontTextStyleCaption1 = "UICTFontTextStyleCaption1";
inline const std::string UIFontTextStyleCaption2 = "UICTFontTextStyleCaption2";

class UIFont : public Object {
 public:
  enum class Kind { System, BoldSystem, Named };
  UIFont(Class cls, Kind kind = Kind::System, std::string name = {}, CGFloat size = 17);
  static Class staticClass();

  static std::shared_ptr<UIFont> systemFontOfSize(CGFloat size);
  static std::shared_ptr<UIFont> boldSystemFontOfSize(CGFloat size);
  // Any name is accepted; a name containing "Bold" measures as bold.
  static std::shared_ptr<UIFont> fontWithName(const std::string& name, CGFloat size);
  // Headline 17 bold, subheadline 15, body 17, footnote 13, caption 1 12, caption 2 11, as at the
  // default text size; an unknown style gives the body font.
  static std::shared_ptr<UIFont> preferredFontForTextStyle(const std::string& style);

  std::shared_ptr<UIFont> fontWithSize(CGFloat size) const;
  Kind kind() const { return kind_; }
  const std::string& fontName() const { return name_; }
  CGFloat pointSize() const { return size_; }
  bool isBold() const;
  CGFloat lineHeight() const;  // 1.2 times the size, rounded up to a whole point
  // Advance of one line of text (code points times a fixed fraction of the size).
  CGFloat widthOfText(std::string_view text) const;
  bool isEqual(const UIFont& other) const;
  std::string describe() const;  // "system 17", "bold 17", "Courier 12"

 private:
  Kind kind_;
  std::string name_;
  CGFloat size_;
};
using UIFontRef = std::shared_ptr<UIFont>;
