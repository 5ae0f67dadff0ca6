// A one-line text field: its text, alignment, border, keyboard and return key, a delegate (held
// weakly) and the keyboard.
//
// One field of the process holds the keyboard at a time (UITextField::firstResponder()):
// becomeFirstResponder takes it from the field that has it, which resigns first; resigning ends
// the editing and tells the delegate textFieldDidEndEditing: (void(id field)). The return key asks
// the delegate textFieldShouldReturn: (bool(id field)) and does nothing else; giving up the
// keyboard there is the delegate's business. The message "endEditing:" (bool(bool force)) of every
// view ends the editing of the field inside it that holds the keyboard.
//
// Typing sends editing-changed (UIControlEventEditingChanged) once per change of the text, as the
// platform does; a field sends no value-changed of its own, so a target registered for it hears
// only sendActionsForControlEvents:. Setting the text from code sends nothing.
#pragma once

#include "uikit/UIControl.h"

#include <string>

inline constexpr UIControlEvents UIControlEventEditingChanged = static_cast<UIControlEvents>(1u << 17);

enum UITextBorderStyle : NSInteger {
  UITextBorderStyleNone = 0,
  UITextBorderStyleLine = 1,
  UITextBorderStyleBezel = 2,
  UITextBorderStyleRoundedRect = 3,
};

enum UIKeyboardType : NSInteger {
  UIKeyboardTypeDefault = 0,
  UIKeyboardTypeNumbersAndPunctuation = 2,
};

enum UIReturnKeyType : NSInteger {
  UIReturnKeyDefault = 0,
  UIReturnKeyDone = 9,
};

class UITextField : public UIControl {
 public:
  explicit UITextField(Class cls);
  static Class staticClass();
  static std::shared_ptr<UITextField> make(CGRect frame = CGRectZero);

  // Messages "text" (an NSString, empty when none was set), "setText:" (nil empties it),
  // "textAlignment", "setTextAlignment:", "borderStyle", "setBorderStyle:", "keyboardType",
  // "setKeyboardType:", "returnKeyType", "setReturnKeyType:" (NSInteger), "delegate",
  // "setDelegate:".
  const std::string& text() const { return text_; }
  void setText(std::string text);
  NSInteger textAlignment() const { return alignment_; }
  void setTextAlignment(NSInteger alignment) { alignment_ = alignment; }
  NSInteger borderStyle() const { return borderStyle_; }
  void setBorderStyle(NSInteger style) { borderStyle_ = style; }
  NSInteger keyboardType() const { return keyboardType_; }
  void setKeyboardType(NSInteger type) { keyboardType_ = type; }
  NSInteger returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(NSInteger type) { returnKeyType_ = type; }
  id delegate() const { return delegate_.lock(); }
  void setDelegate(const id& delegate) { delegate_ = delegate; }

  // Messages "becomeFirstResponder" (false when the field is disabled or the field holding the
  // keyboard refuses to give it up), "resignFirstResponder" (true; when the field held the
  // keyboard, its delegate gets textFieldDidEndEditing:), "isFirstResponder".
  bool becomeFirstResponder();
  bool resignFirstResponder();
  bool isFirstResponder() const;
  // The field holding the keyboard in this process, or null.
  static std::shared_ptr<UITextField> firstResponder();

  // A user's typing: the field takes the keyboard (a tap on it, so it must take touches), its
  // text becomes `text` and, when that changed it, editing-changed is sent. False when the field
  // could not take the keyboard.
  bool userType(const std::string& text);
  // A user's press of the return key: false unless the field holds the keyboard; otherwise the
  // delegate's answer to textFieldShouldReturn: (true without one).
  bool userPressReturn();

  void describeProperties(ViewProperties& out) const override;

 private:
  std::string text_;
  NSInteger alignment_ = NSTextAlignmentLeft;
  NSInteger borderStyle_ = UITextBorderStyleNone;
  NSInteger keyboardType_ = UIKeyboardTypeDefault;
  NSInteger returnKeyType_ = UIReturnKeyDefault;
  weak_id delegate_;
};
using UITextFieldRef = std::shared_ptr<UITextField>;

// What the message "endEditing:" does for `view`: the field holding the keyboard, when it is
// `view` or inside it, is sent resignFirstResponder and its answer returned; true when no field
// inside holds the keyboard.
bool endEditing(UIView& view, bool force);
