// The check mark a completed ring shows: a stroke of one colour.
#pragma once

#include "uikit/UIView.h"

class ProgressCheckmarkView : public UIView {
 public:
  explicit ProgressCheckmarkView(Class cls);
  static Class staticClass();
  static std::shared_ptr<ProgressCheckmarkView> make(CGRect frame = CGRectZero);

  // Messages "strokeColor", "setStrokeColor:".
  UIColorRef strokeColor() const { return stroke_; }
  void setStrokeColor(UIColorRef color) { stroke_ = std::move(color); }

  void describeProperties(ViewProperties& out) const override;

 private:
  UIColorRef stroke_;
};
