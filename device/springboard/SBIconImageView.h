// The image part of an icon view; a downloading icon's progress view lies inside it.
#pragma once

#include "uikit/UIView.h"

class SBIconImageView : public UIView {
 public:
  explicit SBIconImageView(Class cls) : UIView(cls) {}
  static Class staticClass();
};
