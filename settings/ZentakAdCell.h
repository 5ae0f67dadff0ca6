// The promotion row of Lane Rush, the maker's car game, in the twin layout of PromotionCell.
//
// Messages: "initWithSpecifier:", "preferredHeightForWidth:" (180). Main thread only.
#pragma once

#include "PromotionCell.h"

class ZentakAdCell : public PromotionCell {
 public:
  explicit ZentakAdCell(Class cls);
  static Class staticClass();
};
