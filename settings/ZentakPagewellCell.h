// The promotion row of Pagewell, the maker's notes app, in the twin layout of PromotionCell.
//
// Messages: "initWithSpecifier:", "preferredHeightForWidth:" (180). Main thread only.
#pragma once

#include "PromotionCell.h"

class ZentakPagewellCell : public PromotionCell {
 public:
  explicit ZentakPagewellCell(Class cls);
  static Class staticClass();
};
