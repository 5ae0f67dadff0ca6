// The alarm example row: one sample of the wording the Clock app's alarm rows get, in the style
// stored now, filled with the hour and minute of the current time (Gregorian calendar, the
// device's time zone). The text is made once, when the row is created; a missing or unreadable
// style reads as the short wording. The cell keeps no fields: the label, its last subview,
// belongs to the view tree.
//
// Messages: "initWithSpecifier:", "preferredHeightForWidth:" (60). Main thread only.
#pragma once

#include "FixedCell.h"

#include <memory>

class ZentakAlarmGroupCell : public FixedCell {
 public:
  static constexpr CGFloat kHeight = 60;
  static constexpr CGFloat kTabletLabelHeight = 50;

  explicit ZentakAlarmGroupCell(Class cls);
  static Class staticClass();

 private:
  void buildViews() override;
};
using ZentakAlarmGroupCellRef = std::shared_ptr<ZentakAlarmGroupCell>;
