/*
 * Builds a table row around a single AlarmView and keeps that view as large as the row's content
 * view.
 */
#include "mobiletimer/AlarmTableViewCell.h"

Class AlarmTableViewCell::staticClass() {
  static const Class cls = ClassBuilder<AlarmTableViewCell>("AlarmTableViewCell", UITableViewCell::staticClass())
                               .method<&AlarmTableViewCell::initWithStyle>("initWithStyle:reuseIdentifier:")
                               .method<&AlarmTableViewCell::alarmView>("alarmView")
                               .method<&AlarmTableViewCell::layoutSubviews>("layoutSubviews")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(AlarmTableViewCell)

id AlarmTableViewCell::initWithStyle(NSInteger style, id reuseIdentifier) {
  UITableViewCell::initWithStyle(style, reuseIdentifier);
  // A second call to the initializer keeps the view it has instead of stacking another on top.
  if (!alarmView_) {
    alarmView_ = makeView<AlarmView>(AlarmView::staticClass(), contentView()->bounds());
    contentView()->addSubview(alarmView_);
  }
  return shared_from_this();
}

void AlarmTableViewCell::layoutSubviews() {
  // The base class lays out first, so that the bounds read below are those it leaves.
  UITableViewCell::layoutSubviews();
  if (alarmView_) alarmView_->setFrame(contentView()->bounds());
}
