// A themed alert: a title, a message, an optional content view below the message, and buttons
// (the cancel button has index 0 and the others 1, 2 ... in the order given; without a cancel
// button the others start at 0). Two buttons stand side by side, one or three and more fill the
// width one below the other in index order.
//
// Life: built, shown (animated: a 0.3 s pop-in), closing (a button tap or a dismissal with any
// index, -1 included; a 0.25 s fade when animated), closed. The completion given to show runs
// once, on the main queue after the close animation, with the alert and the index. A tap outside
// the alert does nothing. While shown, an alert is in visibleAlerts(), the process's list a host
// or test reads to find it (and press its buttons with tapButtonAtIndex); when a key window
// exists the alert is shown in it, over a dimmed backdrop.
//
// A theme (AlertTheme) sets the colours; applyTheme takes a copy, so later changes to the theme
// object do not reach the alert.
#pragma once

#include "components/AlertBackdropView.h"
#include "components/AlertButton.h"
#include "components/AlertTheme.h"
#include "uikit/UILabel.h"
#include "uikit/UIView.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class ThemedAlertView : public UIView {
 public:
  static constexpr CGFloat kWidth = 270;
  static constexpr NSTimeInterval kShowDuration = 0.3;
  static constexpr NSTimeInterval kCloseDuration = 0.25;
  enum class State { Built, Shown, Closing, Closed };
  // The completion: the alert and the index of the button that closed it (or the dismissal's).
  using Completion = std::function<void(id alert, NSInteger buttonIndex)>;

  explicit ThemedAlertView(Class cls);
  static Class staticClass();
  // alloc + initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles: through the runtime.
  static std::shared_ptr<ThemedAlertView> make(std::optional<std::string> title, std::string message,
                                               std::optional<std::string> cancelButtonTitle,
                                               const std::vector<std::string>& otherButtonTitles = {});

  // Message "initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles:" (NSString or
  // nil, NSString, a delegate or nil, NSString or nil, an NSArray of NSString or nil). A delegate
  // (held weakly) that answers them gets alertView:clickedButtonAtIndex: (id, NSInteger) on a tap
  // and alertView:didDismissWithButtonIndex: (id, NSInteger) once closed.
  id initWithTitle(id title, id message, id delegate, id cancelButtonTitle, id otherButtonTitles);

  // Messages "title", "setTitle:", "message", "setMessage:" (also while shown), "contentView",
  // "setContentView:", "numberOfButtons", "buttonTitleAtIndex:", "cancelButtonIndex",
  // "firstOtherButtonIndex", "addButtonWithTitle:" (answers the new index),
  // "setButtonEnabled:atIndex:", "isButtonEnabledAtIndex:".
  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title);
  const std::string& message() const { return message_; }
  void setMessage(std::string message);
  std::shared_ptr<UIView> contentView() const { return contentView_; }
  void setContentView(const std::shared_ptr<UIView>& view);
  NSInteger numberOfButtons() const { return static_cast<NSInteger>(buttons_.size()); }
  std::optional<std::string> buttonTitleAtIndex(NSInteger index) const;
  NSInteger cancelButtonIndex() const { return cancelIndex_; }
  NSInteger firstOtherButtonIndex() const;
  NSInteger addButtonWithTitle(const std::string& title);
  void setButtonEnabled(bool enabled, NSInteger index);
  bool isButtonEnabled(NSInteger index) const;

  // Messages "theme" (a copy of the applied theme), "applyTheme:", "applyTheme:animated:".
  std::shared_ptr<AlertTheme> theme() const { return theme_->copy(); }
  const AlertTheme& appliedTheme() const { return *theme_; }
  void applyTheme(const std::shared_ptr<AlertTheme>& theme, bool animated = false);

  // Messages "show", "showWithCompletion:" (a Completion), "dismissWithClickedButtonIndex:animated:",
  // "tapButtonAtIndex:" (a user's tap: false when the alert is not shown, the index is out of
  // range or the button is disabled), "isVisible".
  void show();
  void showWithCompletion(Completion completion);
  void dismissWithClickedButtonIndex(NSInteger index, bool animated);
  bool tapButtonAtIndex(NSInteger index);
  bool isVisible() const { return state_ == State::Shown; }
  State state() const { return state_; }
  // The index that closed the alert, once closing began.
  std::optional<NSInteger> closingIndex() const { return closingIndex_; }

  // The alerts shown and not yet closing, in the order they were shown (the last is on top).
  static std::vector<std::shared_ptr<ThemedAlertView>> visibleAlerts();
  static std::shared_ptr<ThemedAlertView> topAlert();

  std::shared_ptr<UILabel> titleLabel() const { return titleLabel_; }
  std::shared_ptr<UILabel> messageLabel() const { return messageLabel_; }
  std::shared_ptr<AlertButton> buttonAtIndex(NSInteger index) const;
  // The separator lines, in the order they are laid out.
  const std::vector<std::shared_ptr<UIView>>& separators() const { return separators_; }
  // The dimmed area the alert is shown on, while it is shown (the window, or the process's list
  // of shown alerts, owns it).
  std::shared_ptr<AlertBackdropView> backdrop() const { return backdrop_.lock(); }

  // Message "layoutSubviews": lays out the panel from the top: title, message, content view,
  // buttons, and sizes it; when shown it is centred in its backdrop.
  void layoutSubviews();
  // A summary for dumps: "alert title=... message=... buttons=[...] state=shown".
  std::string summary() const;
  void describeProperties(ViewProperties& out) const override;

 private:
  void addButton(const std::string& title);
  void rebuildSeparators();
  void applyThemeToViews();
  void finishClosing();
  std::shared_ptr<ThemedAlertView> selfAlert() { return std::static_pointer_cast<ThemedAlertView>(self()); }

  std::optional<std::string> title_;
  std::string message_;
  weak_id delegate_;
  NSInteger cancelIndex_ = -1;
  std::vector<std::shared_ptr<AlertButton>> buttons_;
  std::vector<std::shared_ptr<UIView>> separators_;
  std::shared_ptr<UILabel> titleLabel_;
  std::shared_ptr<UILabel> messageLabel_;
  std::shared_ptr<UIView> contentView_;
  std::weak_ptr<AlertBackdropView> backdrop_;
  std::shared_ptr<AlertTheme> theme_;
  Completion completion_;
  State state_ = State::Built;
  std::optional<NSInteger> closingIndex_;
};
using ThemedAlertViewRef = std::shared_ptr<ThemedAlertView>;
