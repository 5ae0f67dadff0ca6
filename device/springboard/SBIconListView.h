// A page of icon views laid out in a grid of four columns: the home screen's own, and one inside
// each folder.
#pragma once

#include "uikit/UIView.h"

class SBIconListView : public UIView {
 public:
  explicit SBIconListView(Class cls) : UIView(cls) {}
  static Class staticClass();

  // Puts the icon views at their places in the grid, in the order given.
  void layoutIconViews(const std::vector<std::shared_ptr<UIView>>& views);
};
