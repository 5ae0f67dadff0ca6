/*
 * Models an alert as plain state plus one process-wide list of the alerts on show. Messages
 * registered in staticClass reach the C++ methods, some through small adapters that turn optional
 * strings into NSString or nil. An initialised alert enters the list in show() and leaves it in
 * dismissWithClickedButtonIndex, which then tells the delegate. A tap reports the click first and
 * then sends the dismissal as a message. The list has no lock, so these calls belong on one
 * thread.
 */
#include "uikit/UIAlertView.h"

#include "uikit/ViewDescription.h"

#include <algorithm>

namespace {

// The shown alerts, in show order; the list keeps them, as the platform's alert window does.
// Alerts are main-thread objects.
std::vector<std::shared_ptr<UIAlertView>>& shownAlerts() {
  static std::vector<std::shared_ptr<UIAlertView>> list;
  return list;
}

UIAlertView* alert(Object* self) { return static_cast<UIAlertView*>(self); }
// Tests whether a string is present, not whether it has characters, so an empty title is not
// turned into nil.
id optionalString(const std::optional<std::string>& s) { return s ? id(NSStr(*s)) : id{}; }
id msgTitle(Object* self, SEL) { return optionalString(alert(self)->title()); }
id msgMessage(Object* self, SEL) { return optionalString(alert(self)->message()); }
id msgButtonTitle(Object* self, SEL, NSInteger index) { return optionalString(alert(self)->buttonTitleAtIndex(index)); }

}  // namespace

UIAlertView::UIAlertView(Class cls) : Object(cls) {}

Class UIAlertView::staticClass() {
  static const Class cls =
      ClassBuilder<UIAlertView>("UIAlertView", Object::staticClass())
          .method<&UIAlertView::initWithTitle>("initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles:")
          .imp("title", &msgTitle)
          .imp("message", &msgMessage)
          .method<&UIAlertView::delegate>("delegate")
          .method<&UIAlertView::setDelegate>("setDelegate:")
          .method<&UIAlertView::tag>("tag")
          .method<&UIAlertView::setTag>("setTag:")
          .method<&UIAlertView::numberOfButtons>("numberOfButtons")
          .imp("buttonTitleAtIndex:", &msgButtonTitle)
          .method<&UIAlertView::cancelButtonIndex>("cancelButtonIndex")
          .method<&UIAlertView::isVisible>("isVisible")
          .method<&UIAlertView::show>("show")
          .method<&UIAlertView::dismissWithClickedButtonIndex>("dismissWithClickedButtonIndex:animated:")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(UIAlertView)

std::shared_ptr<UIAlertView> UIAlertView::make(std::optional<std::string> title, std::optional<std::string> message,
                                               const id& delegate, std::optional<std::string> cancelButtonTitle,
                                               const std::vector<std::string>& otherButtonTitles) {
  std::vector<id> others;
  for (const auto& t : otherButtonTitles) others.push_back(NSStr(t));
  // Sending alloc and init as messages lets the runtime choose the implementation. The cast gives
  // null if the initialiser answers nil or an object of another class.
  return std::dynamic_pointer_cast<UIAlertView>(
      send<id>(send<id>(staticClass(), "alloc"_sel), "initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles:"_sel,
               optionalString(title), optionalString(message), delegate, optionalString(cancelButtonTitle),
               id(NSArray::make(std::move(others)))));
}

id UIAlertView::initWithTitle(id title, id message, id delegate, id cancelButtonTitle, id otherButtonTitles) {
  title_ = stringOf(title);
  message_ = stringOf(message);
  delegate_ = delegate;
  // Clearing the buttons and the cancel index keeps a repeated initialisation from adding to the
  // old buttons.
  buttons_.clear();
  cancelIndex_ = -1;
  // The cancel title must go in first to get index 0. With cancel "No" and others "Yes" and
  // "Later" the indexes are 0, 1 and 2; without it "Yes" is 0 and cancelIndex_ stays -1.
  if (auto cancel = stringOf(cancelButtonTitle)) {
    cancelIndex_ = 0;
    buttons_.push_back(*cancel);
  }
  // Nil or an object that is no NSArray adds no buttons. An item that yields no string is skipped
  // and takes no index, so the ones after it move down.
  if (auto* others = dynamic_cast<NSArray*>(otherButtonTitles.get()))
    for (const auto& item : others->items())
      if (auto t = stringOf(item)) buttons_.push_back(*t);
  return shared_from_this();
}

std::optional<std::string> UIAlertView::buttonTitleAtIndex(NSInteger index) const {
  // The range is checked while the index is still signed: -1, as cancelButtonIndex() may answer,
  // would turn into a huge position in the cast below.
  if (index < 0 || index >= numberOfButtons()) return std::nullopt;
  return buttons_[static_cast<std::size_t>(index)];
}

void UIAlertView::show() {
  // Showing twice must not list the alert twice or move it to the top.
  if (visible_) return;
  visible_ = true;
  shownAlerts().push_back(std::static_pointer_cast<UIAlertView>(shared_from_this()));
}

void UIAlertView::dismissWithClickedButtonIndex(NSInteger index, bool) {
  if (!visible_) return;  // an alert goes once
  // The list may hold the last reference, so without this one the erase could destroy the alert
  // before the delegate is read and called.
  auto keep = std::static_pointer_cast<UIAlertView>(shared_from_this());
  // Cleared before the delegate is called, so a dismissal from inside the callback returns early
  // and a new show() is accepted.
  visible_ = false;
  auto& list = shownAlerts();
  list.erase(std::remove(list.begin(), list.end(), keep), list.end());
  id del = delegate();
  if (respondsToSelector(del, "alertView:didDismissWithButtonIndex:"_sel))
    send(del, "alertView:didDismissWithButtonIndex:"_sel, id(keep), index);
}

bool UIAlertView::tapButtonAtIndex(NSInteger index) {
  if (!visible_ || index < 0 || index >= numberOfButtons()) return false;
  // The click handler may dismiss the alert and drop its last owner; this reference keeps it alive
  // for the second message.
  id keep = shared_from_this();
  id del = delegate();
  if (respondsToSelector(del, "alertView:clickedButtonAtIndex:"_sel))
    send(del, "alertView:clickedButtonAtIndex:"_sel, keep, index);
  // If the click handler has already dismissed the alert and not shown it again, this message
  // finds visible_ false and the delegate gets no second didDismiss.
  send(keep, "dismissWithClickedButtonIndex:animated:"_sel, index, true);
  return true;
}

// Returns a copy, so a caller can dismiss alerts while walking through it.
std::vector<std::shared_ptr<UIAlertView>> UIAlertView::visibleAlerts() { return shownAlerts(); }

std::shared_ptr<UIAlertView> UIAlertView::topAlert() {
  const auto& list = shownAlerts();
  return list.empty() ? nullptr : list.back();
}

std::string UIAlertView::summary() const {
  // A missing string prints as a bare nil, which keeps it apart from a quoted title that reads
  // "nil".
  auto quotedOrNil = [](const std::optional<std::string>& s) { return s ? ViewProperties::quoted(*s) : std::string("nil"); };
  std::string s = "alert title=" + quotedOrNil(title_) + " message=" + quotedOrNil(message_) + " buttons=[";
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    if (i) s += ",";
    s += ViewProperties::quoted(buttons_[i]);
  }
  s += "]";
  if (tag_ != 0) s += " tag=" + std::to_string(tag_);
  if (visible_) s += " visible";
  return s;
}
