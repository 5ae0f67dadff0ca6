// The bar of a navigation controller: its items (one per controller on the stack, the top last),
// bar tint and tint. appearance() holds the colours every bar made afterwards starts with, as
// the platform's appearance proxy does for bars that have not set their own.
#pragma once

#include "uikit/UINavigationItem.h"
#include "uikit/UIView.h"

#include <vector>

class UINavigationBar : public UIView {
 public:
  explicit UINavigationBar(Class cls);
  static Class staticClass();
  static std::shared_ptr<UINavigationBar> make(CGRect frame = CGRectZero);
  // Message "appearance" (class): the prototype whose barTintColor, tintColor and
  // titleTextColor new bars copy when set.
  static std::shared_ptr<UINavigationBar> appearance();

  id initWithFrame(CGRect frame);

  // Messages "items" (an NSArray), "topItem", "backItem", "barTintColor", "setBarTintColor:",
  // "barStyle", "setBarStyle:", "isTranslucent" (and "translucent"), "setTranslucent:".
  const std::vector<UINavigationItemRef>& items() const { return items_; }
  void setItems(std::vector<UINavigationItemRef> items) { items_ = std::move(items); }
  UINavigationItemRef topItem() const { return items_.empty() ? nullptr : items_.back(); }
  UINavigationItemRef backItem() const { return items_.size() < 2 ? nullptr : items_[items_.size() - 2]; }
  UIColorRef barTintColor() const { return barTint_; }
  void setBarTintColor(UIColorRef color);
  NSInteger barStyle() const { return barStyle_; }
  void setBarStyle(NSInteger style) { barStyle_ = style; }
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool translucent) { translucent_ = translucent; }
  // The colour of the title text (the platform's title text attributes, foreground colour only).
  UIColorRef titleTextColor() const { return titleColor_; }
  void setTitleTextColor(UIColorRef color) { titleColor_ = std::move(color); }

  void describeProperties(ViewProperties& out) const override;

 private:
  std::vector<UINavigationItemRef> items_;
  UIColorRef barTint_;
  UIColorRef titleColor_;
  NSInteger barStyle_ = 0;
  bool translucent_ = true;
};
using UINavigationBarRef = std::shared_ptr<UINavigationBar>;
