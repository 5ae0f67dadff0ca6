// What a navigation bar shows for one controller: a title or a title view, and the bar buttons.
#pragma once

#include "uikit/UIBarButtonItem.h"

#include <optional>
#include <string>

class UINavigationItem : public Object {
 public:
  explicit UINavigationItem(Class cls);
  static Class staticClass();
  static std::shared_ptr<UINavigationItem> make(std::optional<std::string> title = std::nullopt);

  // Messages "initWithTitle:", "title", "setTitle:", "titleView", "setTitleView:",
  // "leftBarButtonItem", "setLeftBarButtonItem:", "setLeftBarButtonItem:animated:",
  // "rightBarButtonItem", "setRightBarButtonItem:", "setRightBarButtonItem:animated:",
  // "backBarButtonItem", "setBackBarButtonItem:", "hidesBackButton", "setHidesBackButton:".
  id initWithTitle(id title);
  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
  std::shared_ptr<UIView> titleView() const { return titleView_; }
  void setTitleView(const std::shared_ptr<UIView>& view) { titleView_ = view; }
  UIBarButtonItemRef leftBarButtonItem() const { return left_; }
  void setLeftBarButtonItem(const UIBarButtonItemRef& item) { left_ = item; }
  void setLeftBarButtonItemAnimated(const UIBarButtonItemRef& item, bool) { left_ = item; }
  UIBarButtonItemRef rightBarButtonItem() const { return right_; }
  void setRightBarButtonItem(const UIBarButtonItemRef& item) { right_ = item; }
  void setRightBarButtonItemAnimated(const UIBarButtonItemRef& item, bool) { right_ = item; }
  UIBarButtonItemRef backBarButtonItem() const { return back_; }
  void setBackBarButtonItem(const UIBarButtonItemRef& item) { back_ = item; }
  bool hidesBackButton() const { return hidesBack_; }
  void setHidesBackButton(bool hides) { hidesBack_ = hides; }

  std::string describe() const;  // title="..." titleView=UILabel left=... right=...

 private:
  std::optional<std::string> title_;
  std::shared_ptr<UIView> titleView_;
  UIBarButtonItemRef left_, right_, back_;
  bool hidesBack_ = false;
};
using UINavigationItemRef = std::shared_ptr<UINavigationItem>;
