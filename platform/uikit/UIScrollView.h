// A scroll view: its content offset is its bounds origin; changing it lays the view out again.
#pragma once

#include "uikit/UIView.h"

class UIScrollView : public UIView {
 public:
  explicit UIScrollView(Class cls);
  static Class staticClass();

  // Messages "contentOffset", "setContentOffset:", "setContentOffset:animated:", "contentSize",
  // "setContentSize:", "isScrollEnabled" (and "scrollEnabled"), "setScrollEnabled:".
  CGPoint contentOffset() const { return bounds().origin; }
  void setContentOffset(CGPoint offset);
  void setContentOffsetAnimated(CGPoint offset, bool animated);
  CGSize contentSize() const { return contentSize_; }
  void setContentSize(CGSize size) { contentSize_ = size; }
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }

  void describeProperties(ViewProperties& out) const override;

 private:
  CGSize contentSize_{};
  bool scrollEnabled_ = true;
};
