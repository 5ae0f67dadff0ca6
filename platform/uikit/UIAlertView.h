// The platform's own plain alert: a title, a message, a cancel button and further buttons. The
// cancel button has index 0 and the others 1, 2 ... in the order given; without a cancel button
// the others start at 0. Nothing is drawn: a host or test finds the shown alerts with
// visibleAlerts() and presses a button with tapButtonAtIndex, as the user would.
//
// The delegate (held weakly) gets alertView:clickedButtonAtIndex: (void(id, NSInteger)) for a tap
// and then, when the alert has gone, alertView:didDismissWithButtonIndex: (void(id, NSInteger)),
// each when it answers them. A shown alert is kept by the process's list of shown alerts until it
// is dismissed, so whoever showed it need not keep it.
#pragma once

#include "uikit/UIKitDefines.h"
#include "foundation/Values.h"

#include <optional>
#include <string>
#include <vector>

class UIAlertView : public Object {
 public:
  explicit UIAlertView(Class cls);
  static Class staticClass();
  // alloc + initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles: through the runtime.
  static std::shared_ptr<UIAlertView> make(std::optional<std::string> title, std::optional<std::string> message,
                                           const id& delegate, std::optional<std::string> cancelButtonTitle,
                                           const std::vector<std::string>& otherButtonTitles = {});

  // Message "initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles:" (NSString or
  // nil, NSString or nil, a delegate or nil, NSString or nil, an NSArray of NSString or nil).
  id initWithTitle(id title, id message, id delegate, id cancelButtonTitle, id otherButtonTitles);

  // Messages "title", "message" (NSString or nil), "delegate", "setDelegate:", "tag", "setTag:"
  // (NSInteger), "numberOfButtons" (NSInteger), "buttonTitleAtIndex:" (nil out of range),
  // "cancelButtonIndex" (0, or -1 without a cancel button), "isVisible".
  const std::optional<std::string>& title() const { return title_; }
  const std::optional<std::string>& message() const { return message_; }
  id delegate() const { return delegate_.lock(); }
  void setDelegate(const id& delegate) { delegate_ = delegate; }
  NSInteger tag() const { return tag_; }
  void setTag(NSInteger tag) { tag_ = tag; }
  NSInteger numberOfButtons() const { return static_cast<NSInteger>(buttons_.size()); }
  std::optional<std::string> buttonTitleAtIndex(NSInteger index) const;
  NSInteger cancelButtonIndex() const { return cancelIndex_; }
  bool isVisible() const { return visible_; }

  // Messages "show" (a shown alert stays as it is) and "dismissWithClickedButtonIndex:animated:"
  // (any index; the alert leaves the list at once and the delegate hears didDismiss; nothing
  // happens for an alert that is not shown).
  void show();
  void dismissWithClickedButtonIndex(NSInteger index, bool animated);

  // A user's tap on button `index`: the delegate's alertView:clickedButtonAtIndex:, then the
  // dismissal with that index (sent through the runtime). False when the alert is not shown or
  // has no such button.
  bool tapButtonAtIndex(NSInteger index);

  // The alerts shown and not dismissed, in the order they were shown (the last is on top).
  static std::vector<std::shared_ptr<UIAlertView>> visibleAlerts();
  static std::shared_ptr<UIAlertView> topAlert();

  // For dumps: alert title="..." message="..." buttons=["No","Yes"] tag=2000 visible
  std::string summary() const;

 private:
  std::optional<std::string> title_;
  std::optional<std::string> message_;
  weak_id delegate_;
  NSInteger tag_ = 0;
  NSInteger cancelIndex_ = -1;
  std::vector<std::string> buttons_;
  bool visible_ = false;
};
using UIAlertViewRef = std::shared_ptr<UIAlertView>;
