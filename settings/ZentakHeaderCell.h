// The banner at the top of the settings: the product name and the credit line, white and light
// grey on the accent colour. The title and the credit line are 320 points wide and centred in
// that width on every device; on a tablet the banner starts at half the cell's width plus 10.
//
// The banner takes the cell's frame at creation, which the platform makes lower than the row;
// it is given the row's height when lower, so the accent stands behind both lines of text.
//
// The cell keeps no fields: the banner, its last subview, and the labels belong to the view tree.
//
// Messages: "initWithSpecifier:", "preferredHeightForWidth:" (180). Main thread only.
#pragma once

#include "FixedCell.h"

#include <memory>

class ZentakHeaderCell : public FixedCell {
 public:
  static constexpr CGFloat kHeight = 180;

  explicit ZentakHeaderCell(Class cls);
  static Class staticClass();

 private:
  void buildViews() override;
};
using ZentakHeaderCellRef = std::shared_ptr<ZentakHeaderCell>;
