// A view showing an image. initWithImage: sizes the view to the image; setting another image
// later keeps the frame, as on the platform.
#pragma once

#include "uikit/UIImage.h"
#include "uikit/UIView.h"

class UIImageView : public UIView {
 public:
  explicit UIImageView(Class cls);
  static Class staticClass();
  static std::shared_ptr<UIImageView> make(CGRect frame = CGRectZero);
  // alloc + initWithImage: through the runtime.
  static std::shared_ptr<UIImageView> withImage(const UIImageRef& image);

  // Messages "initWithImage:" (frame at the origin with the image's size, zero without one),
  // "image", "setImage:", "highlightedImage", "setHighlightedImage:", "sizeThatFits:" (the
  // image's size).
  id initWithImage(const UIImageRef& image);
  const UIImageRef& image() const { return image_; }
  void setImage(UIImageRef image);
  const UIImageRef& highlightedImage() const { return highlightedImage_; }
  void setHighlightedImage(UIImageRef image) { highlightedImage_ = std::move(image); }
  CGSize sizeThatFits(CGSize size) const;

  void describeProperties(ViewProperties& out) const override;

 private:
  UIImageRef image_;
  UIImageRef highlightedImage_;
};
using UIImageViewRef = std::shared_ptr<UIImageView>;
