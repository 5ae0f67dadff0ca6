// "_SBAnimatableCorneredView": a view with animatable rounded corners; the home screen uses one
// as the backdrop of a folder icon's image.
#pragma once

#include "uikit/UIView.h"

class SBAnimatableCorneredView : public UIView {
 public:
  explicit SBAnimatableCorneredView(Class cls) : UIView(cls) {}
  static Class staticClass();
};
