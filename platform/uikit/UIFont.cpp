/*
 * Describes fonts by kind, name and size, and estimates text dimensions from the size alone,
 * without loading font data. The factories choose the kind, and the constructor supplies a name
 * when none is given. isBold() then feeds the width estimate, so kind and name affect layout as
 * well as display.
 */
#include "uikit/UIFont.h"

#include <cmath>
#include <cstdio>

namespace {

id msgSystem(Class, CGFloat size) { return UIFont::systemFontOfSize(size); }
id msgBold(Class, CGFloat size) { return UIFont::boldSystemFontOfSize(size); }
id msgNamed(Class, id name, CGFloat size) {
  auto text = stringOf(name);
  // A name that yields no text gives nil; otherwise a font is made, whether or not such a typeface
  // exists.
  return text ? UIFont::fontWithName(*text, size) : nullptr;
}
id msgPreferred(Class, id style) { return UIFont::preferredFontForTextStyle(stringOf(style).value_or("")); }
id msgFontName(Object* self, SEL) { return NSStr(static_cast<UIFont*>(self)->fontName()); }
CGFloat msgPointSize(Object* self, SEL) { return static_cast<UIFont*>(self)->pointSize(); }
CGFloat msgLineHeight(Object* self, SEL) { return static_cast<UIFont*>(self)->lineHeight(); }
id msgWithSize(Object* self, SEL, CGFloat size) { return static_cast<UIFont*>(self)->fontWithSize(size); }

// Counts the UTF-8 bytes that are not continuation bytes (those of the form 10xxxxxx). The two
// bytes C3 A9 of "é" count once; a combining mark counts as a character of its own.
std::size_t codePoints(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

UIFont::UIFont(Class cls, Kind kind, std::string name, CGFloat size)
    : Object(cls), kind_(kind), name_(std::move(name)), size_(size) {
  // Tests the member because the parameter has already been moved from.
  if (name_.empty()) name_ = kind_ == Kind::BoldSystem ? ".HelveticaNeueInterface-MediumP4" : ".HelveticaNeueInterface-Regular";
}

Class UIFont::staticClass() {
  static const Class cls = ClassBuilder<UIFont>("UIFont", Object::staticClass())
                               .classMethod<&msgSystem>("systemFontOfSize:")
                               .classMethod<&msgBold>("boldSystemFontOfSize:")
                               .classMethod<&msgNamed>("fontWithName:size:")
                               .classMethod<&msgPreferred>("preferredFontForTextStyle:")
                               .imp("fontName", &msgFontName)
                               .imp("pointSize", &msgPointSize)
                               .imp("lineHeight", &msgLineHeight)
                               .imp("fontWithSize:", &msgWithSize)
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(UIFont)

std::shared_ptr<UIFont> UIFont::systemFontOfSize(CGFloat size) {
  return std::make_shared<UIFont>(staticClass(), Kind::System, std::string{}, size);
}
std::shared_ptr<UIFont> UIFont::boldSystemFontOfSize(CGFloat size) {
  return std::make_shared<UIFont>(staticClass(), Kind::BoldSystem, std::string{}, size);
}
std::shared_ptr<UIFont> UIFont::fontWithName(const std::string& name, CGFloat size) {
  return std::make_shared<UIFont>(staticClass(), Kind::Named, name, size);
}

std::shared_ptr<UIFont> UIFont::preferredFontForTextStyle(const std::string& style) {
  if (style == UIFontTextStyleHeadline) return boldSystemFontOfSize(17);
  if (style == UIFontTextStyleSubheadline) return systemFontOfSize(15);
  if (style == UIFontTextStyleFootnote) return systemFontOfSize(13);
  if (style == UIFontTextStyleCaption1) return systemFontOfSize(12);
  if (style == UIFontTextStyleCaption2) return systemFontOfSize(11);
  // Body has no test of its own and ends here, together with unknown styles.
  return systemFontOfSize(17);
}

std::shared_ptr<UIFont> UIFont::fontWithSize(CGFloat size) const {
  // A system font passes no name, so the constructor picks the one that fits the kind; the kind is
  // carried over, so bold stays bold at the new size.
  return std::make_shared<UIFont>(staticClass(), kind_, kind_ == Kind::Named ? name_ : std::string{}, size);
}

// The kind must be tested as well, because the name given to the bold system font says "Medium"
// and not "Bold". The search is case-sensitive.
bool UIFont::isBold() const {
  return kind_ == Kind::BoldSystem || (kind_ == Kind::Named && name_.find("Bold") != std::string::npos);
}

// Size 17 gives 20.4, rounded up to 21.
CGFloat UIFont::lineHeight() const { return std::ceil(size_ * 1.2f); }

// "Hello" at size 17 measures 5 * 17 * 0.52 = 44.2, or 49.3 in bold. A line break counts like
// another character, so pass one line at a time.
CGFloat UIFont::widthOfText(std::string_view text) const {
  return static_cast<CGFloat>(codePoints(text)) * size_ * (isBold() ? 0.58f : 0.52f);
}

bool UIFont::isEqual(const UIFont& other) const {
  return kind_ == other.kind_ && name_ == other.name_ && size_ == other.size_;
}

std::string UIFont::describe() const {
  char size[32];
  // %g drops trailing zeros, so 17 prints as "17" and 12.5 as "12.5".
  std::snprintf(size, sizeof size, "%g", static_cast<double>(size_));
  switch (kind_) {
    case Kind::System: return std::string("system ") + size;
    case Kind::BoldSystem: return std::string("bold ") + size;
    case Kind::Named: break;
  }
  return name_ + " " + size;
}
