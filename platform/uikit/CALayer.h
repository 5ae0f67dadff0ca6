// The part of a view's layer that the system sets: corner rounding, clipping, border and shadow.
// Colours are UIColor objects (there is no separate CGColor here).
#pragma once

#include "uikit/UIColor.h"
#include "uikit/UIKitDefines.h"

class ViewProperties;

class CALayer : public Object {
 public:
  explicit CALayer(Class cls);
  static Class staticClass();
  static std::shared_ptr<CALayer> make();

  CGFloat cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(CGFloat radius) { cornerRadius_ = radius; }
  bool masksToBounds() const { return masksToBounds_; }
  void setMasksToBounds(bool masks) { masksToBounds_ = masks; }
  CGFloat borderWidth() const { return borderWidth_; }
  void setBorderWidth(CGFloat width) { borderWidth_ = width; }
  UIColorRef borderColor() const { return borderColor_; }  // black when never set
  void setBorderColor(UIColorRef color) { borderColor_ = std::move(color); }
  UIColorRef shadowColor() const { return shadowColor_; }  // black when never set
  void setShadowColor(UIColorRef color) { shadowColor_ = std::move(color); }
  float shadowOpacity() const { return shadowOpacity_; }
  void setShadowOpacity(float opacity) { shadowOpacity_ = opacity; }
  CGFloat shadowRadius() const { return shadowRadius_; }
  void setShadowRadius(CGFloat radius) { shadowRadius_ = radius; }
  CGSize shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(CGSize offset) { shadowOffset_ = offset; }

  // "layer.cornerRadius=8 masksToBounds layer.border=1:r,g,b,a ..." for what differs from a new layer.
  void describeProperties(ViewProperties& out) const;

 private:
  CGFloat cornerRadius_ = 0;
  bool masksToBounds_ = false;
  CGFloat borderWidth_ = 0;
  UIColorRef borderColor_;
  UIColorRef shadowColor_;
  float shadowOpacity_ = 0;
  CGFloat shadowRadius_ = 3;
  CGSize shadowOffset_{0, -3};
};
using CALayerRef = std::shared_ptr<CALayer>;
