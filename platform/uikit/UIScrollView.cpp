/*
 * Scrolls by moving the origin of the view's own bounds, so there is no second offset field to
 * keep in step. Both offset setters run through setContentOffsetAnimated. The content size and the
 * enabled flag are stored without limiting the offset set from code.
 */
#include "uikit/UIScrollView.h"

#include "uikit/ViewDescription.h"

UIScrollView::UIScrollView(Class cls) : UIView(cls) {}

Class UIScrollView::staticClass() {
  static const Class cls = ClassBuilder<UIScrollView>("UIScrollView", UIView::staticClass())
                               .method<&UIScrollView::contentOffset>("contentOffset")
                               .method<&UIScrollView::setContentOffset>("setContentOffset:")
                               .method<&UIScrollView::setContentOffsetAnimated>("setContentOffset:animated:")
                               .method<&UIScrollView::contentSize>("contentSize")
                               .method<&UIScrollView::setContentSize>("setContentSize:")
                               .method<&UIScrollView::isScrollEnabled>("isScrollEnabled")
                               .method<&UIScrollView::isScrollEnabled>("scrollEnabled")
                               .method<&UIScrollView::setScrollEnabled>("setScrollEnabled:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(UIScrollView)

void UIScrollView::setContentOffset(CGPoint offset) { setContentOffsetAnimated(offset, false); }

void UIScrollView::setContentOffsetAnimated(CGPoint offset, bool animated) {
  CGRect b = bounds();
  // Only the origin changes: bounds of 320 x 480 at 0, 0 with offset 0, 100 stay 320 x 480. They
  // are stored before layout is requested, so the layout pass reads the new offset.
  b.origin = offset;
  setBounds(b);
  noteAnimatedChange("contentOffset", animated ? 0.3 : 0);
  setNeedsLayout();
}

void UIScrollView::describeProperties(ViewProperties& out) const {
  UIView::describeProperties(out);
  if (!(contentSize_ == CGSizeZero)) out.add("contentSize", ViewProperties::size(contentSize_));
}
