/*
 * Builds the two labels of an alarm row at fixed positions; their text is set from outside through
 * the accessors.
 */
#include "mobiletimer/AlarmView.h"

Class AlarmView::staticClass() {
  static const Class cls = ClassBuilder<AlarmView>("AlarmView", UIView::staticClass())
                               .method<&AlarmView::initWithFrame>("initWithFrame:")
                               .method<&AlarmView::timeLabel>("timeLabel")
                               .method<&AlarmView::detailLabel>("detailLabel")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(AlarmView)

id AlarmView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  // Created once, so repeated initialization does not add a second pair. The detail line starts at
  // 54, just below the clock's lower edge at 6 + 46 = 52.
  if (!timeLabel_) {
    timeLabel_ = makeView<DigitalClockLabel>(DigitalClockLabel::staticClass(), CGRectMake(15, 6, 170, 46));
    detailLabel_ = UILabel::make(CGRectMake(15, 54, 240, 18));
    detailLabel_->setFont(UIFont::systemFontOfSize(14));
    addSubview(timeLabel_);
    addSubview(detailLabel_);
  }
  return shared_from_this();
}
