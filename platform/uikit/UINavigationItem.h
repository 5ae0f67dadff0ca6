// What a navigation bar shows for one controller: a title or a title view, and the bar buttons.
// The right side holds a row of items, the first at the right edge; rightBarButtonItem is that
// first item, and setting it replaces the row with it alone.
#pragma once

#include "uikit/UIBarButtonItem.h"

#include <optional>
#include <string>
#include <vector>

class UINavigationItem : public Object {
 public:
  explicit UINavigationItem(Class cls);
  static Class staticClass();
  static std::shared_ptr<UINavigationItem> make(std::optional<std::string> title = std::nullopt);

  // Messages "initWithTitle:", "title", "setTitle:", "titleView", "setTitleView:",
  // "leftBarButtonItem", "setLeftBarButtonItem:", "setLeftBarButtonItem:animated:",
  // "rightBarButtonItem", "setRightBarButtonItem:", "setRightBarButtonItem:animated:",
  // "rightBarButtonItems" (an NSArray, nil when empty), "setRightBarButtonItems:" (an NSArray of
  // bar button items or nil; anything else in it is left out), "setRightBarButtonItems:animated:",
  // "backBarButtonItem", "setBackBarButtonItem:", "hidesBackButton", "setHidesBackButton:".
  id initWithTitle(id title);
  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
  std::shared_ptr<UIView> titleView() const { return titleView_; }
  void setTitleView(const std::shared_ptr<UIView>& view) { titleView_ = view; }
  UIBarButtonItemRef leftBarButtonItem() const { return left_; }
  void setLeftBarButtonItem(const UIBarButtonItemRef& item) { left_ = item; }
  void setLeftBarButtonItemAnimated(const UIBarButtonItemRef& item, bool) { left_ = item; }
  UIBarButtonItemRef rightBarButtonItem() const { return rights_.empty() ? nullptr : rights_.front(); }
  void setRightBarButtonItem(const UIBarButtonItemRef& item);
  void setRightBarButtonItemAnimated(const UIBarButtonItemRef& item, bool) { setRightBarButtonItem(item); }
  const std::vector<UIBarButtonItemRef>& rightBarButtonItems() const { return rights_; }
  void setRightBarButtonItems(std::vector<UIBarButtonItemRef> items) { rights_ = std::move(items); }
  UIBarButtonItemRef backBarButtonItem() const { return back_; }
  void setBackBarButtonItem(const UIBarButtonItemRef& item) { back_ = item; }
  bool hidesBackButton() const { return hidesBack_; }
  void setHidesBackButton(bool hides) { hidesBack_ = hides; }

  std::string describe() const;  // title="..." titleView=UILabel left=... right=... (right=[...] for several)

 private:
  std::optional<std::string> title_;
  std::shared_ptr<UIView> titleView_;
  UIBarButtonItemRef left_, back_;
  std::vector<UIBarButtonItemRef> rights_;
  bool hidesBack_ = false;
};
using UINavigationItemRef = std::shared_ptr<UINavigationItem>;
