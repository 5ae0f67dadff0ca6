// A row of the alarm list: its content view's first (and only) subview is the row's AlarmView.
// Message "alarmView".
#pragma once

#include "mobiletimer/AlarmView.h"
#include "uikit/UITableViewCell.h"

class AlarmTableViewCell : public UITableViewCell {
 public:
  explicit AlarmTableViewCell(Class cls) : UITableViewCell(cls) {}
  static Class staticClass();

  id initWithStyle(NSInteger style, id reuseIdentifier);
  id alarmView() const { return alarmView_; }
  const std::shared_ptr<AlarmView>& view() const { return alarmView_; }
  void layoutSubviews();

 private:
  std::shared_ptr<AlarmView> alarmView_;
};
using AlarmTableViewCellRef = std::shared_ptr<AlarmTableViewCell>;
