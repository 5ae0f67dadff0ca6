/*
 * Implements a scrolling text view that stores its text, font, colour and the editable and
 * selectable flags. Text set by message or from C++ ends in the same setter, which notes the
 * change and asks for a redraw. The font and colour start with defaults and fall back to them when
 * set to null, so the rest of the class can rely on both being present.
 */
#include "uikit/UITextView.h"

#include "uikit/ViewDescription.h"

namespace {
UITextView* textView(Object* self) { return static_cast<UITextView*>(self); }
id msgText(Object* self, SEL) { return NSStr(textView(self)->text()); }
// A nil argument has no string value and so empties the text.
void msgSetText(Object* self, SEL, id text) { textView(self)->setText(stringOf(text).value_or("")); }
}  // namespace

UITextView::UITextView(Class cls)
    : UIScrollView(cls), font_(UIFont::systemFontOfSize(kDefaultFontSize)), textColor_(UIColor::blackColor()) {}

Class UITextView::staticClass() {
  // Both getters for the flags are registered under two names, with and without the "is" prefix.
  static const Class cls = ClassBuilder<UITextView>("UITextView", UIScrollView::staticClass())
                               .method<&UITextView::initWithFrame>("initWithFrame:")
                               .imp("text", &msgText)
                               .imp("setText:", &msgSetText)
                               .method<&UITextView::font>("font")
                               .method<&UITextView::setFont>("setFont:")
                               .method<&UITextView::textColor>("textColor")
                               .method<&UITextView::setTextColor>("setTextColor:")
                               .method<&UITextView::isEditable>("isEditable")
                               .method<&UITextView::isEditable>("editable")
                               .method<&UITextView::setEditable>("setEditable:")
                               .method<&UITextView::isSelectable>("isSelectable")
                               .method<&UITextView::isSelectable>("selectable")
                               .method<&UITextView::setSelectable>("setSelectable:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(UITextView)

std::shared_ptr<UITextView> UITextView::make(CGRect frame) { return makeView<UITextView>(staticClass(), frame); }

id UITextView::initWithFrame(CGRect frame) {
  id self = UIScrollView::initWithFrame(frame);
  // Applied after the base initializer; a caller can still replace the white background later.
  setBackgroundColor(UIColor::whiteColor());
  return self;
}

void UITextView::setText(std::string text) {
  // The parameter is the method's own copy, so it can be moved into the field without copying
  // again.
  text_ = std::move(text);
  noteChange("text");
  setNeedsDisplay();
}

void UITextView::setFont(UIFontRef font) {
  // Null means "back to the default font", the same one the constructor chose, and is not stored.
  font_ = font ? std::move(font) : UIFont::systemFontOfSize(kDefaultFontSize);
  setNeedsDisplay();
}

void UITextView::setTextColor(UIColorRef color) {
  // As with the font, null restores the starting value, here black.
  textColor_ = color ? std::move(color) : UIColor::blackColor();
  noteChange("textColor");
  setNeedsDisplay();
}

void UITextView::describeProperties(ViewProperties& out) const {
  UIScrollView::describeProperties(out);
  out.add("text", ViewProperties::quoted(text_));
  // Text, colour and font are always written, even at their defaults, whereas the two flags appear
  // only when switched off.
  out.add("textColor", ViewProperties::color(textColor_.get()));
  out.add("font", ViewProperties::font(font_.get()));
  if (!editable_) out.flag("notEditable");
  if (!selectable_) out.flag("notSelectable");
}
