/*
 * Implements text entry around one process-wide weak reference to the field that holds the
 * keyboard. Taking the keyboard first asks the current holder to resign; resigning clears the
 * reference and then informs the delegate. Simulated typing and the return key go through the same
 * steps, sending messages where a subclass may step in. Code that calls out to delegates or
 * targets first takes a strong reference to the field, since they may release it.
 */
#include "uikit/UITextField.h"

#include "uikit/ViewDescription.h"

namespace {

// The field holding the keyboard. Views belong to the main thread, and so does the keyboard;
// a field that goes away takes the keyboard with it.
std::weak_ptr<UITextField>& keyboardHolder() {
  // Returned by reference so that becoming and resigning can assign and clear the one shared
  // holder.
  static std::weak_ptr<UITextField> holder;
  return holder;
}

UITextField* field(Object* self) { return static_cast<UITextField*>(self); }
id msgText(Object* self, SEL) { return NSStr(field(self)->text()); }
void msgSetText(Object* self, SEL, id text) { field(self)->setText(stringOf(text).value_or("")); }
bool msgEndEditing(Object* self, SEL, bool force) { return endEditing(*static_cast<UIView*>(self), force); }

std::string borderName(NSInteger style) {
  switch (style) {
    case UITextBorderStyleLine: return "line";
    case UITextBorderStyleBezel: return "bezel";
    case UITextBorderStyleRoundedRect: return "roundedRect";
    // A style without a name here is written as its number.
    default: return std::to_string(style);
  }
}

}  // namespace

UITextField::UITextField(Class cls) : UIControl(cls) {}

Class UITextField::staticClass() {
  // The lambda puts both steps, adding the method to UIView and building this class, under the
  // one-time initialization of the static.
  static const Class cls = [] {
    // endEditing: is a message of every view, but only text fields hold the keyboard here, so it
    // is added to UIView with them.
    class_addMethod(UIView::staticClass(), "endEditing:"_sel, &msgEndEditing);
    return ClassBuilder<UITextField>("UITextField", UIControl::staticClass())
        .imp("text", &msgText)
        .imp("setText:", &msgSetText)
        .method<&UITextField::textAlignment>("textAlignment")
        .method<&UITextField::setTextAlignment>("setTextAlignment:")
        .method<&UITextField::borderStyle>("borderStyle")
        .method<&UITextField::setBorderStyle>("setBorderStyle:")
        .method<&UITextField::keyboardType>("keyboardType")
        .method<&UITextField::setKeyboardType>("setKeyboardType:")
        .method<&UITextField::returnKeyType>("returnKeyType")
        .method<&UITextField::setReturnKeyType>("setReturnKeyType:")
        .method<&UITextField::delegate>("delegate")
        .method<&UITextField::setDelegate>("setDelegate:")
        .method<&UITextField::becomeFirstResponder>("becomeFirstResponder")
        .method<&UITextField::resignFirstResponder>("resignFirstResponder")
        .method<&UITextField::isFirstResponder>("isFirstResponder")
        .done();
  }();
  return cls;
}
ZK_REGISTER_CLASS(UITextField)

std::shared_ptr<UITextField> UITextField::make(CGRect frame) { return makeView<UITextField>(staticClass(), frame); }

void UITextField::setText(std::string text) {
  text_ = std::move(text);
  // Noted and redrawn even when the text is the same; userType makes its own comparison before it
  // gets here.
  noteChange("text");
  setNeedsDisplay();
}

// ---------------------------------------------------------------------------------------------
// The keyboard

std::shared_ptr<UITextField> UITextField::firstResponder() { return keyboardHolder().lock(); }

// With no holder, lock() gives null, which cannot equal this, so the answer is false.
bool UITextField::isFirstResponder() const { return keyboardHolder().lock().get() == this; }

bool UITextField::becomeFirstResponder() {
  // Checked before the enabled state, so a field that was disabled while holding the keyboard
  // still answers true.
  if (isFirstResponder()) return true;
  // Must precede the resign request below; otherwise a disabled field would take the keyboard from
  // another and then not use it.
  if (!isEnabled()) return false;
  // Asked by message so that a subclass can refuse. On refusal the holder is left as it was.
  if (auto current = firstResponder(); current && !send<bool>(current, "resignFirstResponder"_sel)) return false;
  keyboardHolder() = std::static_pointer_cast<UITextField>(self());
  return true;
}

bool UITextField::resignFirstResponder() {
  // Resigning without the keyboard succeeds quietly, with no message to the delegate.
  if (!isFirstResponder()) return true;
  // Keeps the field alive while the delegate runs, as the delegate may drop the last other
  // reference to it.
  auto keep = self();
  // The keyboard is gone before the delegate hears of it, so a delegate that resigns the field
  // again (or gives the keyboard to another) does not end this editing twice.
  keyboardHolder().reset();
  id del = delegate();
  if (respondsToSelector(del, "textFieldDidEndEditing:"_sel)) send(del, "textFieldDidEndEditing:"_sel, id(keep));
  return true;
}

bool UITextField::userType(const std::string& text) {
  if (!isFirstResponder()) {
    // Interaction is checked only when the keyboard has yet to be taken; a field that already
    // holds it accepts the typing.
    if (!isUserInteractionEnabled() || !send<bool>(this, "becomeFirstResponder"_sel)) return false;
  }
  // The argument is the whole resulting text, not the keys added. Going from "ab" to "abc" sends
  // one editing-changed; typing "abc" again sends none and still returns true.
  if (text == text_) return true;
  auto keep = self();
  // The text is set before the action goes out, so targets that read the field see the new value.
  // The message lets a subclass's setText: take part.
  send(this, "setText:"_sel, id(NSStr(text)));
  sendActionsForControlEvents(UIControlEventEditingChanged);
  return true;
}

bool UITextField::userPressReturn() {
  if (!isFirstResponder()) return false;
  // The delegate may remove the field while answering, so it is held until the call returns.
  auto keep = self();
  id del = delegate();
  if (!respondsToSelector(del, "textFieldShouldReturn:"_sel)) return true;
  return send<bool>(del, "textFieldShouldReturn:"_sel, id(keep));
}

bool endEditing(UIView& view, bool) {
  auto holder = UITextField::firstResponder();
  // With no holder, or one outside this view, there is nothing to end, and that counts as success.
  if (!holder || !holder->isDescendantOfView(retain<UIView>(&view))) return true;
  return send<bool>(holder, "resignFirstResponder"_sel);
}

// ---------------------------------------------------------------------------------------------

void UITextField::describeProperties(ViewProperties& out) const {
  UIControl::describeProperties(out);
  out.add("text", ViewProperties::quoted(text_));
  if (alignment_ != NSTextAlignmentLeft) out.add("align", std::to_string(alignment_));
  if (borderStyle_ != UITextBorderStyleNone) out.add("border", borderName(borderStyle_));
  if (keyboardType_ != UIKeyboardTypeDefault) out.add("keyboard", std::to_string(keyboardType_));
  if (returnKeyType_ != UIReturnKeyDefault) out.add("returnKey", std::to_string(returnKeyType_));
  if (isFirstResponder()) out.flag("firstResponder");
}
