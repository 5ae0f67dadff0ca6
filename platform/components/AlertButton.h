// A button of a themed alert: its title in the theme's colours, a pressed background while
// highlighted, and its index in the alert.
#pragma once

#include "uikit/UIButton.h"

class AlertButton : public UIButton {
 public:
  explicit AlertButton(Class cls);
  static Class staticClass();
  static std::shared_ptr<AlertButton> make(const std::string& title, NSInteger index);

  NSInteger index() const { return index_; }
  void setPressedColor(UIColorRef color);

  void describeProperties(ViewProperties& out) const override;

 protected:
  void stateDidChange() override;

 private:
  NSInteger index_ = 0;
  UIColorRef pressed_;
};
using AlertButtonRef = std::shared_ptr<AlertButton>;
