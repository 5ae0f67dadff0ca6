#include "ControlsRecorder.h"

#include "uikit/UITextField.h"
#include "uikit/UITextView.h"
#include "uikit/ViewDescription.h"

#include <gtest/gtest.h>

namespace {

// The opacity field of the alert style screen, built as that screen builds it.
struct TextFieldFixture : ::testing::Test {
  void SetUp() override {
    delegate = ControlsRecorder::make();
    field = UITextField::make(CGRectMake(20, 0, 295, 30));
    other = UITextField::make(CGRectMake(20, 40, 295, 30));
    send(field, "setDelegate:"_sel, id(delegate));
    send(other, "setDelegate:"_sel, id(delegate));
    delegate->listenTo(*field);
  }
  std::shared_ptr<ControlsRecorder> delegate;
  std::shared_ptr<UITextField> field, other;
};

TEST_F(TextFieldFixture, PropertiesTravelAsMessages) {
  EXPECT_EQ(stringOf(send<id>(field, "text"_sel)), "");  // a new field's text is empty, not nil
  send(field, "setText:"_sel, id(NSStr("0.65")));
  EXPECT_EQ(stringOf(send<id>(field, "text"_sel)), "0.65");
  send(field, "setText:"_sel, id{});
  EXPECT_EQ(field->text(), "");
  send(field, "setTextAlignment:"_sel, static_cast<NSInteger>(NSTextAlignmentCenter));
  send(field, "setBackgroundColor:"_sel, id(UIColor::clearColor()));
  send(field, "setBorderStyle:"_sel, static_cast<NSInteger>(UITextBorderStyleRoundedRect));
  send(field, "setKeyboardType:"_sel, static_cast<NSInteger>(UIKeyboardTypeNumbersAndPunctuation));
  send(field, "setReturnKeyType:"_sel, static_cast<NSInteger>(UIReturnKeyDone));
  EXPECT_EQ(send<NSInteger>(field, "textAlignment"_sel), 1);
  EXPECT_EQ(send<NSInteger>(field, "borderStyle"_sel), 3);
  EXPECT_EQ(send<NSInteger>(field, "keyboardType"_sel), 2);
  EXPECT_EQ(send<NSInteger>(field, "returnKeyType"_sel), 9);
  EXPECT_EQ(send<id>(field, "delegate"_sel), delegate);
  send(field, "setText:"_sel, id(NSStr("0.65")));
  EXPECT_EQ(describeView(*field),
            "UITextField frame=(20,0,295,30) bg=0.000,0.000,0.000,0.000 text=\"0.65\" align=1 border=roundedRect "
            "keyboard=2 returnKey=9");
  EXPECT_TRUE(delegate->log.empty());  // nothing set from code is sent to targets

  // The delegate is not kept alive by the field.
  std::weak_ptr<ControlsRecorder> weak = delegate;
  delegate.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(send<id>(field, "delegate"_sel), nullptr);
}

TEST_F(TextFieldFixture, TheKeyboardMovesFromFieldToFieldEndingTheEditingOfTheFirst) {
  EXPECT_EQ(UITextField::firstResponder(), nullptr);
  EXPECT_TRUE(send<bool>(field, "becomeFirstResponder"_sel));
  EXPECT_TRUE(send<bool>(field, "isFirstResponder"_sel));
  EXPECT_TRUE(field->becomeFirstResponder());  // again: still it, and no editing ended
  EXPECT_TRUE(delegate->log.empty());

  EXPECT_TRUE(other->becomeFirstResponder());
  EXPECT_EQ(UITextField::firstResponder(), other);
  EXPECT_FALSE(field->isFirstResponder());
  ASSERT_EQ(delegate->log, (std::vector<std::string>{"didEndEditing"}));
  EXPECT_EQ(delegate->senders[0], field);

  EXPECT_TRUE(send<bool>(other, "resignFirstResponder"_sel));
  EXPECT_TRUE(send<bool>(other, "resignFirstResponder"_sel));  // a second resign ends nothing more
  EXPECT_EQ(delegate->log.size(), 2u);
  EXPECT_EQ(delegate->senders[1], other);
  EXPECT_EQ(UITextField::firstResponder(), nullptr);

  // A disabled field does not take the keyboard.
  field->setEnabled(false);
  EXPECT_FALSE(field->becomeFirstResponder());
  EXPECT_EQ(UITextField::firstResponder(), nullptr);
}

bool refuseToResign(Object*, SEL) { return false; }

TEST_F(TextFieldFixture, AFieldThatKeepsTheKeyboardKeepsItFromOthers) {
  static const Class stubborn = ClassBuilder<UITextField>("StubbornTextField", UITextField::staticClass())
                                    .imp("resignFirstResponder", &refuseToResign)
                                    .done();
  auto keeper = makeView<UITextField>(stubborn);
  ASSERT_TRUE(keeper->becomeFirstResponder());
  EXPECT_FALSE(field->becomeFirstResponder());
  EXPECT_EQ(UITextField::firstResponder(), keeper);
}

TEST_F(TextFieldFixture, AFieldThatGoesAwayTakesTheKeyboardWithIt) {
  ASSERT_TRUE(other->becomeFirstResponder());
  other.reset();
  EXPECT_EQ(UITextField::firstResponder(), nullptr);
  EXPECT_TRUE(field->becomeFirstResponder());
}

TEST_F(TextFieldFixture, TypingTakesTheKeyboardAndSendsEditingChangedPerChange) {
  delegate->sample = [](const id& sender) { return stringOf(send<id>(sender, "text"_sel)).value_or("nil"); };
  EXPECT_TRUE(field->userType("0.3"));
  EXPECT_TRUE(field->isFirstResponder());
  EXPECT_TRUE(field->userType("0.3"));  // the same text: no change, no event
  EXPECT_TRUE(field->userType("0.35"));
  // Only editing-changed: a text field sends no value-changed of its own.
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"editingChanged", "editingChanged"}));
  EXPECT_EQ(delegate->samples, (std::vector<std::string>{"0.3", "0.35"}));
  // A target for value-changed hears it when it is sent explicitly.
  send(field, "sendActionsForControlEvents:"_sel, static_cast<NSUInteger>(UIControlEventValueChanged));
  EXPECT_EQ(delegate->log.back(), "valueChanged");

  // A field the user cannot touch cannot be typed into.
  other->setUserInteractionEnabled(false);
  EXPECT_FALSE(other->userType("1"));
  EXPECT_EQ(other->text(), "");
  EXPECT_TRUE(field->isFirstResponder());
}

TEST_F(TextFieldFixture, ReturnAsksTheDelegateWhichMayEndTheEditing) {
  EXPECT_FALSE(field->userPressReturn());  // no keyboard, no return key
  EXPECT_TRUE(delegate->log.empty());

  // The alert style screen's answer: store the value, then give up the keyboard and answer that.
  delegate->onShouldReturn = [](const id& f) { send<bool>(f, "resignFirstResponder"_sel); };
  ASSERT_TRUE(field->userType("0.3"));
  delegate->log.clear();
  EXPECT_TRUE(field->userPressReturn());
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"shouldReturn", "didEndEditing"}));
  EXPECT_EQ(UITextField::firstResponder(), nullptr);

  // A delegate answering no keeps the keyboard where it is.
  delegate->onShouldReturn = nullptr;
  delegate->returnAnswer = false;
  ASSERT_TRUE(field->becomeFirstResponder());
  EXPECT_FALSE(field->userPressReturn());
  EXPECT_TRUE(field->isFirstResponder());

  // Without a delegate method the return key answers yes and changes nothing.
  send(other, "setDelegate:"_sel, send<id>(Object::staticClass(), "new"_sel));
  ASSERT_TRUE(other->becomeFirstResponder());
  EXPECT_TRUE(other->userPressReturn());
  EXPECT_TRUE(other->isFirstResponder());
}

TEST_F(TextFieldFixture, EndEditingOfAViewResignsOnlyAFieldInsideIt) {
  auto cell = UIView::make(CGRectMake(0, 0, 320, 44));
  auto content = UIView::make(CGRectMake(0, 0, 320, 44));
  cell->addSubview(content);
  content->addSubview(field);
  auto elsewhere = UIView::make();
  ASSERT_TRUE(field->becomeFirstResponder());

  EXPECT_TRUE(send<bool>(elsewhere, "endEditing:"_sel, true));
  EXPECT_TRUE(field->isFirstResponder());
  EXPECT_TRUE(send<bool>(cell, "endEditing:"_sel, false));
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"didEndEditing"}));

  // The field itself is inside itself.
  ASSERT_TRUE(field->becomeFirstResponder());
  EXPECT_TRUE(endEditing(*field, true));
  EXPECT_EQ(UITextField::firstResponder(), nullptr);
}

TEST(UITextViewTest, TextFontColourAndWhatTheUserMayDo) {
  auto view = UITextView::make(CGRectMake(0, 0, 280, 120));
  EXPECT_EQ(stringOf(send<id>(view, "text"_sel)), "");
  EXPECT_TRUE(send<bool>(view, "isEditable"_sel));
  EXPECT_TRUE(send<bool>(view, "selectable"_sel));
  EXPECT_EQ(describeView(*view),
            "UITextView frame=(0,0,280,120) bg=1.000,1.000,1.000,1.000 text=\"\" textColor=0.000,0.000,0.000,1.000 font=system 12");

  send(view, "setText:"_sel, id(NSStr("Known issues:\n- none")));
  send(view, "setFont:"_sel, id(UIFont::systemFontOfSize(15)));
  send(view, "setTextColor:"_sel, id(UIColor::darkGrayColor()));
  send(view, "setEditable:"_sel, false);
  send(view, "setSelectable:"_sel, false);
  send(view, "setBackgroundColor:"_sel, id(UIColor::clearColor()));
  EXPECT_EQ(stringOf(send<id>(view, "text"_sel)), "Known issues:\n- none");
  EXPECT_EQ(send<std::shared_ptr<UIFont>>(view, "font"_sel)->pointSize(), 15);
  EXPECT_FALSE(send<bool>(view, "editable"_sel));
  EXPECT_FALSE(send<bool>(view, "isSelectable"_sel));
  EXPECT_EQ(describeView(*view),
            "UITextView frame=(0,0,280,120) bg=0.000,0.000,0.000,0.000 text=\"Known issues:\\n- none\" "
            "textColor=0.333,0.333,0.333,1.000 font=system 15 notEditable notSelectable");

  // Nil restores the defaults rather than leaving the view without font or colour.
  send(view, "setFont:"_sel, id{});
  send(view, "setTextColor:"_sel, id{});
  send(view, "setText:"_sel, id{});
  EXPECT_EQ(view->font()->pointSize(), UITextView::kDefaultFontSize);
  EXPECT_TRUE(view->textColor()->isEqual(*UIColor::blackColor()));
  EXPECT_EQ(view->text(), "");
}

}  // namespace
