// A button: a title, title colours and images per control state, shown by its title label.
// The current title and colour are those of the current state, falling back to the normal
// state's, as on the platform.
#pragma once

#include "uikit/UIControl.h"
#include "uikit/UIImage.h"
#include "uikit/UILabel.h"

#include <map>
#include <optional>
#include <string>

class UIButton : public UIControl {
 public:
  explicit UIButton(Class cls);
  static Class staticClass();
  // Message "buttonWithType:" (class): custom 0 (black title) or system 1 (tinted title).
  static std::shared_ptr<UIButton> buttonWithType(NSInteger type);

  id initWithFrame(CGRect frame);

  // Messages "buttonType", "setTitle:forState:", "titleForState:", "currentTitle",
  // "setTitleColor:forState:", "titleColorForState:", "currentTitleColor", "setImage:forState:",
  // "imageForState:", "currentImage", "titleLabel", "layoutSubviews".
  NSInteger buttonType() const { return type_; }
  void setTitle(std::optional<std::string> title, NSUInteger state);
  std::optional<std::string> titleForState(NSUInteger state) const;
  std::optional<std::string> currentTitle() const { return titleForState(this->state()); }
  void setTitleColor(UIColorRef color, NSUInteger state);
  UIColorRef titleColorForState(NSUInteger state) const;
  UIColorRef currentTitleColor() const { return titleColorForState(this->state()); }
  void setImage(UIImageRef image, NSUInteger state);
  UIImageRef imageForState(NSUInteger state) const;
  UIImageRef currentImage() const { return imageForState(this->state()); }
  std::shared_ptr<UILabel> titleLabel() const { return titleLabel_; }
  void layoutSubviews();

  void describeProperties(ViewProperties& out) const override;

 protected:
  void stateDidChange() override;

 private:
  template <class V>
  static V lookup(const std::map<NSUInteger, V>& m, NSUInteger state);
  void refresh();

  NSInteger type_ = UIButtonTypeCustom;
  std::map<NSUInteger, std::optional<std::string>> titles_;
  std::map<NSUInteger, UIColorRef> titleColors_;
  std::map<NSUInteger, UIImageRef> images_;
  std::shared_ptr<UILabel> titleLabel_;
};
using UIButtonRef = std::shared_ptr<UIButton>;
