/*
 * Builds an alert panel from labels, buttons, separators and an optional content view, stacks them
 * top to bottom, and runs it through the states Built, Shown, Closing and Closed. Showing puts the
 * alert on a backdrop and into a process-wide list that keeps both alive. A button tap tells the
 * delegate and then dismisses; finishClosing() later removes the views, takes the alert off the
 * list and reports the index. Taps, dismissals and the final step check the state first, so
 * repeating one does nothing. A closed alert can be shown again.
 */
#include "components/ThemedAlertView.h"

#include "uikit/UIApplication.h"
#include "uikit/UIScreen.h"
#include "uikit/UITouch.h"
#include "uikit/UIWindow.h"
#include "uikit/ViewDescription.h"

#include <algorithm>

namespace {

constexpr CGFloat kPadding = 16;
constexpr CGFloat kTop = 20;
constexpr CGFloat kTitleGap = 4;
constexpr CGFloat kContentGap = 12;
constexpr CGFloat kButtonsGap = 20;

// Alerts from show until the end of their close, in the order shown, each with the backdrop it
// is shown on (which owns it as a subview). Main thread only, as views are.
struct ShownAlert {
  std::shared_ptr<ThemedAlertView> alert;
  std::shared_ptr<AlertBackdropView> backdrop;
};
std::vector<ShownAlert>& shownAlerts() {
  static std::vector<ShownAlert> list;
  return list;
}

ThemedAlertView* alert(Object* self) { return static_cast<ThemedAlertView*>(self); }
// A missing title comes back as nil, while an empty title comes back as an empty string.
id msgTitle(Object* self, SEL) {
  const auto& t = alert(self)->title();
  return t ? NSStr(*t) : nullptr;
}
void msgSetTitle(Object* self, SEL, id title) { alert(self)->setTitle(stringOf(title)); }
id msgMessage(Object* self, SEL) { return NSStr(alert(self)->message()); }
// The message has no nil state: when stringOf() yields nothing, it becomes an empty string.
void msgSetMessage(Object* self, SEL, id message) { alert(self)->setMessage(stringOf(message).value_or("")); }
id msgButtonTitle(Object* self, SEL, NSInteger index) {
  auto t = alert(self)->buttonTitleAtIndex(index);
  return t ? NSStr(*t) : nullptr;
}
NSInteger msgAddButton(Object* self, SEL, id title) { return alert(self)->addButtonWithTitle(stringOf(title).value_or("")); }
// An object that is not an AlertTheme casts to null, which applyTheme() turns into the default
// theme.
void msgApplyTheme(Object* self, SEL, id theme) { alert(self)->applyTheme(std::dynamic_pointer_cast<AlertTheme>(theme), false); }
void msgApplyThemeAnimated(Object* self, SEL, id theme, bool animated) {
  alert(self)->applyTheme(std::dynamic_pointer_cast<AlertTheme>(theme), animated);
}
id msgTheme(Object* self, SEL) { return alert(self)->theme(); }

std::string stateName(ThemedAlertView::State s) {
  switch (s) {
    case ThemedAlertView::State::Built: return "built";
    case ThemedAlertView::State::Shown: return "shown";
    case ThemedAlertView::State::Closing: return "closing";
    case ThemedAlertView::State::Closed: return "closed";
  }
  return "?";
}

}  // namespace

// Starting with a default theme keeps theme_ non-null, which applyThemeToViews() relies on.
ThemedAlertView::ThemedAlertView(Class cls) : UIView(cls), theme_(std::make_shared<AlertTheme>(AlertTheme::staticClass())) {}

Class ThemedAlertView::staticClass() {
  static const Class cls =
      ClassBuilder<ThemedAlertView>("ThemedAlertView", UIView::staticClass())
          .method<&ThemedAlertView::initWithTitle>("initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles:")
          .imp("title", &msgTitle)
          .imp("setTitle:", &msgSetTitle)
          .imp("message", &msgMessage)
          .imp("setMessage:", &msgSetMessage)
          .method<&ThemedAlertView::contentView>("contentView")
          .method<&ThemedAlertView::setContentView>("setContentView:")
          .method<&ThemedAlertView::numberOfButtons>("numberOfButtons")
          .imp("buttonTitleAtIndex:", &msgButtonTitle)
          .method<&ThemedAlertView::cancelButtonIndex>("cancelButtonIndex")
          .method<&ThemedAlertView::firstOtherButtonIndex>("firstOtherButtonIndex")
          .imp("addButtonWithTitle:", &msgAddButton)
          .method<&ThemedAlertView::setButtonEnabled>("setButtonEnabled:atIndex:")
          .method<&ThemedAlertView::isButtonEnabled>("isButtonEnabledAtIndex:")
          .imp("theme", &msgTheme)
          .imp("applyTheme:", &msgApplyTheme)
          .imp("applyTheme:animated:", &msgApplyThemeAnimated)
          .method<&ThemedAlertView::show>("show")
          .method<&ThemedAlertView::showWithCompletion>("showWithCompletion:")
          .method<&ThemedAlertView::dismissWithClickedButtonIndex>("dismissWithClickedButtonIndex:animated:")
          .method<&ThemedAlertView::tapButtonAtIndex>("tapButtonAtIndex:")
          .method<&ThemedAlertView::isVisible>("isVisible")
          .method<&ThemedAlertView::layoutSubviews>("layoutSubviews")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(ThemedAlertView)

std::shared_ptr<ThemedAlertView> ThemedAlertView::make(std::optional<std::string> title, std::string message,
                                                       std::optional<std::string> cancelButtonTitle,
                                                       const std::vector<std::string>& otherButtonTitles) {
  std::vector<id> others;
  for (const auto& t : otherButtonTitles) others.push_back(NSStr(t));
  id t = title ? id(NSStr(*title)) : id{};
  id c = cancelButtonTitle ? id(NSStr(*cancelButtonTitle)) : id{};
  return std::dynamic_pointer_cast<ThemedAlertView>(
      send<id>(send<id>(staticClass(), "alloc"_sel), "initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles:"_sel,
               t, id(NSStr(std::move(message))), id{}, c, id(NSArray::make(std::move(others)))));
}

id ThemedAlertView::initWithTitle(id title, id message, id delegate, id cancelButtonTitle, id otherButtonTitles) {
  UIView::initWithFrame(CGRectMake(0, 0, kWidth, 0));
  delegate_ = delegate;
  titleLabel_ = UILabel::make();
  titleLabel_->setFont(AlertTheme::titleFont());
  titleLabel_->setTextAlignment(NSTextAlignmentCenter);
  titleLabel_->setNumberOfLines(0);
  addSubview(titleLabel_);
  messageLabel_ = UILabel::make();
  messageLabel_->setFont(AlertTheme::messageFont());
  messageLabel_->setTextAlignment(NSTextAlignmentCenter);
  messageLabel_->setNumberOfLines(0);
  addSubview(messageLabel_);
  // Both labels must exist by now, because setTitle() can lay out and layoutSubviews() uses the
  // message label too.
  setTitle(stringOf(title));
  message_ = stringOf(message).value_or("");
  messageLabel_->setText(message_);
  if (auto cancel = stringOf(cancelButtonTitle)) {
    // The cancel button is added first so that its position matches index 0; without one, the
    // other buttons start at 0.
    cancelIndex_ = 0;
    addButton(*cancel);
  }
  if (auto* others = dynamic_cast<NSArray*>(otherButtonTitles.get()))
    for (const auto& item : others->items())
      if (auto t = stringOf(item)) addButton(*t);
  // Separators are counted from the buttons, and theme colours go onto both, so these steps follow
  // the adding and keep this order.
  rebuildSeparators();
  applyThemeToViews();
  layoutIfNeeded();
  return shared_from_this();
}

// ---------------------------------------------------------------------------------------------
// Content

void ThemedAlertView::setTitle(std::optional<std::string> title) {
  title_ = std::move(title);
  if (titleLabel_) {
    titleLabel_->setText(title_);
    titleLabel_->setHidden(!title_);
  }
  setNeedsLayout();
  layoutIfNeeded();
}

void ThemedAlertView::setMessage(std::string message) {
  message_ = std::move(message);
  messageLabel_->setText(message_);
  setNeedsLayout();
  layoutIfNeeded();
}

void ThemedAlertView::setContentView(const std::shared_ptr<UIView>& view) {
  if (contentView_ == view) return;
  if (contentView_) contentView_->removeFromSuperview();
  contentView_ = view;
  if (view) addSubview(view);
  layoutIfNeeded();
}

std::optional<std::string> ThemedAlertView::buttonTitleAtIndex(NSInteger index) const {
  auto b = buttonAtIndex(index);
  return b ? b->titleForState(UIControlStateNormal) : std::nullopt;
}

NSInteger ThemedAlertView::firstOtherButtonIndex() const {
  const NSInteger first = cancelIndex_ >= 0 ? 1 : 0;
  // Gives -1 when there is no button besides cancel: with cancel at 0 and one button in total, 1 <
  // 1 fails.
  return first < numberOfButtons() ? first : -1;
}

std::shared_ptr<AlertButton> ThemedAlertView::buttonAtIndex(NSInteger index) const {
  if (index < 0 || index >= numberOfButtons()) return nullptr;
  return buttons_[static_cast<std::size_t>(index)];
}

void ThemedAlertView::addButton(const std::string& title) {
  const NSInteger index = numberOfButtons();
  auto button = AlertButton::make(title, index);
  // The handler holds the alert weakly: the alert owns its buttons, and a strong reference inside
  // a button would form a cycle.
  std::weak_ptr<ThemedAlertView> weak = selfAlert();
  button->addHandler(UIControlEventTouchUpInside, [weak, index](UIControl&) {
    auto me = weak.lock();
    if (!me || me->state_ != State::Shown) return;
    id del = me->delegate_.lock();
    if (respondsToSelector(del, "alertView:clickedButtonAtIndex:"_sel))
      send(del, "alertView:clickedButtonAtIndex:"_sel, id(me), index);
    // If the delegate already dismissed the alert in its callback, the state is Closing and this
    // call does nothing, so the delegate's index stands.
    me->dismissWithClickedButtonIndex(index, true);
  });
  buttons_.push_back(button);
  addSubview(button);
}

NSInteger ThemedAlertView::addButtonWithTitle(const std::string& title) {
  addButton(title);
  rebuildSeparators();
  applyThemeToViews();
  setNeedsLayout();
  layoutIfNeeded();
  return numberOfButtons() - 1;
}

void ThemedAlertView::setButtonEnabled(bool enabled, NSInteger index) {
  if (auto b = buttonAtIndex(index)) b->setEnabled(enabled);
}

bool ThemedAlertView::isButtonEnabled(NSInteger index) const {
  auto b = buttonAtIndex(index);
  return b && b->isEnabled();
}

void ThemedAlertView::rebuildSeparators() {
  for (auto& s : separators_) s->removeFromSuperview();
  separators_.clear();
  // One line for each button. With two, layoutSubviews() uses them as a horizontal line above the
  // pair and a vertical one between; otherwise each lies along the top of its button.
  const std::size_t lines = buttons_.size() == 2 ? 2 : buttons_.size();
  for (std::size_t i = 0; i < lines; ++i) {
    auto line = UIView::make();
    line->setUserInteractionEnabled(false);
    separators_.push_back(line);
    addSubview(line);
  }
}

// ---------------------------------------------------------------------------------------------
// Theme

void ThemedAlertView::applyTheme(const std::shared_ptr<AlertTheme>& theme, bool animated) {
  // Keeps the result of copy() and not the caller's object, so later changes to that object do not
  // reach the alert until it is applied again.
  theme_ = theme ? theme->copy() : std::make_shared<AlertTheme>(AlertTheme::staticClass());
  // Fonts and sizes come from AlertTheme's static members, not from the instance, so a new theme
  // needs no layout.
  if (animated) UIView::animateWithDuration(0.3, [this] { applyThemeToViews(); });
  else applyThemeToViews();
}

void ThemedAlertView::applyThemeToViews() {
  setBackgroundColor(theme_->backgroundColor());
  layer()->setCornerRadius(AlertTheme::kCornerRadius);
  layer()->setShadowColor(UIColor::blackColor());
  layer()->setShadowOpacity(AlertTheme::kShadowOpacity);
  layer()->setShadowRadius(AlertTheme::kShadowRadius);
  layer()->setShadowOffset(CGSizeZero);
  titleLabel_->setTextColor(theme_->titleColor());
  messageLabel_->setTextColor(theme_->messageColor());
  for (auto& line : separators_) line->setBackgroundColor(theme_->separatorColor());
  for (auto& b : buttons_) {
    b->setTitleColor(theme_->buttonTitleColor(), UIControlStateNormal);
    b->setTitleColor(theme_->disabledButtonTitleColor(), UIControlStateDisabled);
    b->setPressedColor(AlertTheme::pressedButtonColor());
  }
}

// ---------------------------------------------------------------------------------------------
// Layout

void ThemedAlertView::layoutSubviews() {
  const CGFloat inner = kWidth - 2 * kPadding;
  // y runs down the panel. With a title 20 high, a message 40 high, no content view and two
  // buttons, it goes from 20 to 44 after the title and its gap, 84 after the message, 104 after
  // the gap above the buttons, and ends at 104 plus one button height.
  CGFloat y = kTop;
  if (title_) {
    const CGSize s = titleLabel_->sizeThatFits({inner, 0});
    titleLabel_->setFrame(CGRectMake(kPadding, y, inner, s.height));
    y += s.height + kTitleGap;
  } else {
    titleLabel_->setFrame(CGRectMake(kPadding, y, inner, 0));
  }
  const CGSize m = messageLabel_->sizeThatFits({inner, 0});
  messageLabel_->setFrame(CGRectMake(kPadding, y, inner, m.height));
  y += m.height;
  if (contentView_) {
    y += kContentGap;
    // The content view keeps its own size and is only moved and centred, so the caller has to size
    // it.
    const CGSize c = contentView_->frame().size;
    contentView_->setFrame(CGRectMake((kWidth - c.width) / 2, y, c.width, c.height));
    y += c.height;
  }
  y += kButtonsGap;
  const CGFloat line = AlertTheme::separatorThickness();
  const CGFloat h = AlertTheme::kButtonHeight;
  // Side by side only for exactly two buttons; one, or three and more, are stacked at full width.
  // The separator checks cover a layout that runs while the separators do not match the buttons.
  if (buttons_.size() == 2 && separators_.size() == 2) {
    const CGFloat half = kWidth / 2;
    separators_[0]->setFrame(CGRectMake(0, y, kWidth, line));
    separators_[1]->setFrame(CGRectMake(half, y, line, h));
    buttons_[0]->setFrame(CGRectMake(0, y, half, h));
    buttons_[1]->setFrame(CGRectMake(half, y, half, h));
    y += h;
  } else {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
      if (i < separators_.size()) separators_[i]->setFrame(CGRectMake(0, y, kWidth, line));
      buttons_[i]->setFrame(CGRectMake(0, y, kWidth, h));
      y += h;
    }
  }
  // Writes the bounds only when the size differs, so a layout that finds the right size changes
  // nothing. The bounds are set and not the frame, because the frame is not reliable while the
  // show animation has a transform on the view.
  if (!(bounds().size == CGSizeMake(kWidth, y))) {
    CGRect b = bounds();
    b.size = CGSizeMake(kWidth, y);
    setBounds(b);
  }
  // Centres the panel only while it sits on its own backdrop; placed in another view, it keeps the
  // position it has.
  if (auto parent = superview(); parent && parent == backdrop_.lock()) {
    const CGSize p = parent->bounds().size;
    setCenter({p.width / 2, p.height / 2});
  }
}

// ---------------------------------------------------------------------------------------------
// Showing and closing

void ThemedAlertView::show() { showWithCompletion({}); }

void ThemedAlertView::showWithCompletion(Completion completion) {
  // A closing alert cannot be brought back; finishClosing() has to run before it can be shown
  // again.
  if (state_ == State::Shown || state_ == State::Closing) return;
  auto keep = selfAlert();
  completion_ = std::move(completion);
  state_ = State::Shown;
  closingIndex_.reset();
  auto window = UIApplication::sharedApplication()->keyWindow();
  // With no key window the backdrop takes the screen's bounds and joins no window; the list entry
  // then keeps it alive, since backdrop_ is weak.
  auto backdrop = AlertBackdropView::make(window ? window->bounds() : UIScreen::mainScreen()->bounds());
  backdrop_ = backdrop;
  shownAlerts().push_back({keep, backdrop});
  backdrop->addSubview(keep);
  if (window) window->addSubview(backdrop);
  setAlpha(1);
  // The content may be unchanged, but centring depends on the backdrop, so a layout is requested
  // and run before the transform goes on.
  setNeedsLayout();
  layoutIfNeeded();
  // The pop-in: from a little larger and transparent to the model values.
  setTransform(CGAffineTransformMakeScale(1.2f, 1.2f));
  setAlpha(0);
  backdrop->setAlpha(0);
  UIView::animateWithDuration(kShowDuration, [this, &backdrop] {
    setTransform(CGAffineTransformIdentity);
    setAlpha(1);
    backdrop->setAlpha(1);
  });
}

void ThemedAlertView::dismissWithClickedButtonIndex(NSInteger index, bool animated) {
  if (state_ != State::Shown) return;  // a closing or closed alert closes once
  auto keep = selfAlert();
  state_ = State::Closing;
  closingIndex_ = index;
  if (animated) {
    auto backdrop = backdrop_.lock();
    UIView::animateWithDuration(kCloseDuration, [this, &backdrop] {
      setAlpha(0);
      if (backdrop) backdrop->setAlpha(0);
    });
  }
  // Closing finishes on the main queue even without animation, so the caller gets control back in
  // state Closing and the callbacks come later. The delay is turned into nanoseconds: 0.25 seconds
  // would be 250000000. The block's strong reference keeps the alert alive until then.
  const NSTimeInterval delay = animated ? kCloseDuration : 0;
  dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<std::int64_t>(delay * static_cast<double>(NSEC_PER_SEC))),
                 dispatch_get_main_queue(), [keep] { keep->finishClosing(); });
}

void ThemedAlertView::finishClosing() {
  if (state_ != State::Closing) return;
  // Leaving the backdrop and the list drops owners of this alert, so a local reference holds it
  // until the callbacks are done.
  auto keep = selfAlert();
  if (auto backdrop = backdrop_.lock()) backdrop->removeFromSuperview();
  removeFromSuperview();
  backdrop_.reset();
  state_ = State::Closed;
  auto& list = shownAlerts();
  list.erase(std::remove_if(list.begin(), list.end(), [&](const ShownAlert& s) { return s.alert == keep; }), list.end());
  // The index and the completion go into locals, with the state already Closed, so a callback may
  // show the alert again and install a new completion without disturbing this one.
  const NSInteger index = closingIndex_.value_or(-1);
  auto completion = std::move(completion_);
  completion_ = nullptr;
  if (completion) completion(keep, index);
  id del = delegate_.lock();
  if (respondsToSelector(del, "alertView:didDismissWithButtonIndex:"_sel))
    send(del, "alertView:didDismissWithButtonIndex:"_sel, id(keep), index);
}

bool ThemedAlertView::tapButtonAtIndex(NSInteger index) {
  auto button = buttonAtIndex(index);
  if (state_ != State::Shown || !button || !button->isEnabled()) return false;
  // Taps the button's centre so that the handler from addButton() does the work, delegate call
  // included; success is read from the state it leaves behind.
  simulateTap(button, 1, {button->bounds().size.width / 2, button->bounds().size.height / 2});
  return state_ == State::Closing;
}

// Alerts in Closing are still in the list but are left out here.
std::vector<std::shared_ptr<ThemedAlertView>> ThemedAlertView::visibleAlerts() {
  std::vector<std::shared_ptr<ThemedAlertView>> out;
  for (const auto& s : shownAlerts())
    if (s.alert->state_ == State::Shown) out.push_back(s.alert);
  return out;
}

std::shared_ptr<ThemedAlertView> ThemedAlertView::topAlert() {
  auto list = visibleAlerts();
  return list.empty() ? nullptr : list.back();
}

// ---------------------------------------------------------------------------------------------

std::string ThemedAlertView::summary() const {
  std::string s = "alert title=" + (title_ ? ViewProperties::quoted(*title_) : std::string("nil")) +
                  " message=" + ViewProperties::quoted(message_) + " buttons=[";
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    if (i) s += ",";
    s += ViewProperties::quoted(buttons_[i]->titleForState(UIControlStateNormal).value_or(""));
    if (!buttons_[i]->isEnabled()) s += "(disabled)";
  }
  s += "] state=" + stateName(state_);
  // closingIndex_ is set from the dismissal on, so closedWith appears for a closing alert as well
  // as a closed one.
  if (closingIndex_) s += " closedWith=" + std::to_string(*closingIndex_);
  return s;
}

void ThemedAlertView::describeProperties(ViewProperties& out) const {
  UIView::describeProperties(out);
  out.add("state", stateName(state_));
}
