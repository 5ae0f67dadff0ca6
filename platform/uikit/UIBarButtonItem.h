// A bar button: a system item (Done ...), a titled or image button, or a custom view; enabled or
// not; a target held weakly and an action sent with the item as the sender.
#pragma once

#include "uikit/UIImage.h"
#include "uikit/UIView.h"

#include <optional>
#include <string>

class UIBarButtonItem : public Object {
 public:
  explicit UIBarButtonItem(Class cls);
  static Class staticClass();
  // alloc + the matching initialiser through the runtime.
  static std::shared_ptr<UIBarButtonItem> withSystemItem(NSInteger item, const id& target, SEL action);
  static std::shared_ptr<UIBarButtonItem> withTitle(const std::string& title, NSInteger style, const id& target, SEL action);
  static std::shared_ptr<UIBarButtonItem> withImage(const UIImageRef& image, NSInteger style, const id& target, SEL action);
  static std::shared_ptr<UIBarButtonItem> withCustomView(const std::shared_ptr<UIView>& view);

  // Messages "initWithBarButtonSystemItem:target:action:", "initWithTitle:style:target:action:",
  // "initWithImage:style:target:action:", "initWithCustomView:".
  id initWithSystemItem(NSInteger item, id target, SEL action);
  id initWithTitle(id title, NSInteger style, id target, SEL action);
  id initWithImage(const UIImageRef& image, NSInteger style, id target, SEL action);
  id initWithCustomView(const std::shared_ptr<UIView>& view);

  // Messages "title", "setTitle:", "image", "setImage:", "style", "setStyle:", "target",
  // "setTarget:", "action", "setAction:", "isEnabled" (and "enabled"), "setEnabled:",
  // "customView", "setCustomView:", "tintColor", "setTintColor:".
  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
  const UIImageRef& image() const { return image_; }
  void setImage(UIImageRef image) { image_ = std::move(image); }
  NSInteger style() const { return style_; }
  void setStyle(NSInteger style) { style_ = style; }
  id target() const { return target_.lock(); }
  void setTarget(const id& target) { target_ = target; }
  SEL action() const { return action_; }
  void setAction(SEL action) { action_ = action; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  std::shared_ptr<UIView> customView() const { return customView_; }
  void setCustomView(const std::shared_ptr<UIView>& view) { customView_ = view; }
  UIColorRef tintColor() const { return tint_; }
  void setTintColor(UIColorRef color) { tint_ = std::move(color); }
  std::optional<NSInteger> systemItem() const { return systemItem_; }

  // The user's tap: when enabled, sends the action to the target (no argument, or the item as
  // sender, by the selector's colons). Answers whether an action was sent.
  bool tap();
  std::string describe() const;  // "Done", "\"Back\"", "image 22x22@1", "custom UISwitch", plus " disabled"

 private:
  std::optional<std::string> title_;
  UIImageRef image_;
  NSInteger style_ = UIBarButtonItemStylePlain;
  weak_id target_;
  SEL action_ = nullptr;
  bool enabled_ = true;
  std::shared_ptr<UIView> customView_;
  UIColorRef tint_;
  std::optional<NSInteger> systemItem_;
};
using UIBarButtonItemRef = std::shared_ptr<UIBarButtonItem>;
