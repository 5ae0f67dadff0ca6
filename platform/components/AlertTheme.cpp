/*
 * Holds a set of replaceable colours and binds their getters and setters as runtime messages. The
 * constructor fills in the defaults, so a theme is complete before a caller changes anything. make
 * reaches that constructor through alloc and init messages, while copy constructs directly and
 * then overwrites the defaults. The fonts, the pressed colour and the separator thickness are
 * static and belong to no instance.
 */
#include "components/AlertTheme.h"

#include "uikit/UIScreen.h"
#include "uikit/ViewDescription.h"

namespace {
// The cast is unchecked: it relies on the message being registered on AlertTheme, so that the
// receiver is one.
id msgCopy(Object* self, SEL) { return static_cast<AlertTheme*>(self)->copy(); }
}  // namespace

AlertTheme::AlertTheme(Class cls)
    : Object(cls),
      background_(UIColor::colorWithWhite(0.9f, 1)),
      separator_(UIColor::colorWithWhite(0, 0.15f)),
      title_(UIColor::darkTextColor()),
      message_(UIColor::darkTextColor()),
      button_(UIColor::colorWithHue(0.608f, 0.92f, 0.97f, 1)),
      disabledButton_(UIColor::grayColor()),
      textField_(UIColor::darkTextColor()) {}

Class AlertTheme::staticClass() {
  static const Class cls = ClassBuilder<AlertTheme>("AlertTheme", Object::staticClass())
                               .imp("copy", &msgCopy)
                               .method<&AlertTheme::backgroundColor>("backgroundColor")
                               .method<&AlertTheme::setBackgroundColor>("setBackgroundColor:")
                               .method<&AlertTheme::separatorColor>("separatorColor")
                               .method<&AlertTheme::setSeparatorColor>("setSeparatorColor:")
                               .method<&AlertTheme::titleColor>("titleColor")
                               .method<&AlertTheme::setTitleColor>("setTitleColor:")
                               .method<&AlertTheme::messageColor>("messageColor")
                               .method<&AlertTheme::setMessageColor>("setMessageColor:")
                               .method<&AlertTheme::buttonTitleColor>("buttonTitleColor")
                               .method<&AlertTheme::setButtonTitleColor>("setButtonTitleColor:")
                               .method<&AlertTheme::disabledButtonTitleColor>("disabledButtonTitleColor")
                               .method<&AlertTheme::setDisabledButtonTitleColor>("setDisabledButtonTitleColor:")
                               .method<&AlertTheme::textFieldTextColor>("textFieldTextColor")
                               .method<&AlertTheme::setTextFieldTextColor>("setTextFieldTextColor:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(AlertTheme)

std::shared_ptr<AlertTheme> AlertTheme::make() {
  // init answers a plain id, so the cast back is checked: an answer that is not an AlertTheme
  // makes this return null.
  return std::dynamic_pointer_cast<AlertTheme>(send<id>(send<id>(staticClass(), "alloc"_sel), "init"_sel));
}

// Only references are copied: both themes share the colour objects until a setter replaces one
// theme's own reference. A nil background is carried over too. A new colour field must be added
// here as well, or copies would fall back to its default.
std::shared_ptr<AlertTheme> AlertTheme::copy() const {
  auto t = std::make_shared<AlertTheme>(staticClass());
  t->background_ = background_;
  t->separator_ = separator_;
  t->title_ = title_;
  t->message_ = message_;
  t->button_ = button_;
  t->disabledButton_ = disabledButton_;
  t->textField_ = textField_;
  return t;
}

UIFontRef AlertTheme::titleFont() { return UIFont::boldSystemFontOfSize(17); }
UIFontRef AlertTheme::messageFont() { return UIFont::systemFontOfSize(15); }
UIFontRef AlertTheme::buttonFont() { return UIFont::systemFontOfSize(17); }
UIColorRef AlertTheme::pressedButtonColor() { return UIColor::colorWithWhite(0, 0.1f); }
CGFloat AlertTheme::separatorThickness() {
  // The scale is read on each call. At scale 2 the result is 0.5 points; a scale of 0 or less
  // gives 1, which avoids a division by zero or a negative thickness.
  const CGFloat scale = UIScreen::mainScreen()->scale();
  return scale > 0 ? 1 / scale : 1;
}

std::string AlertTheme::describe() const {
  auto c = [](const UIColorRef& color) { return ViewProperties::color(color.get()); };
  return "bg=" + c(background_) + " separator=" + c(separator_) + " title=" + c(title_) + " message=" + c(message_) +
         " button=" + c(button_) + " disabledButton=" + c(disabledButton_) + " textField=" + c(textField_);
}
