/*
 * Places icon views in a grid whose gaps are a quarter of the default icon view size.
 */
#include "springboard/SBIconListView.h"

#include "springboard/SBIconView.h"

Class SBIconListView::staticClass() {
  static const Class cls = ClassBuilder<SBIconListView>("SBIconListView", UIView::staticClass()).done();
  return cls;
}
ZK_REGISTER_CLASS(SBIconListView)

void SBIconListView::layoutIconViews(const std::vector<std::shared_ptr<UIView>>& views) {
  constexpr int kColumns = 4;
  const CGSize size = SBIconView::defaultIconViewSize();
  const CGFloat gapX = size.width / 4, gapY = size.height / 4;
  for (std::size_t i = 0; i < views.size(); ++i) {
    const auto column = static_cast<CGFloat>(i % kColumns);
    const auto row = static_cast<CGFloat>(i / kColumns);
    // On a phone the size is 60 by 74 and the gaps are 15 and 18.5. View 5 falls in column 1, row
    // 1, so its x is 15 + 75 = 90 and its y is 18.5 + 92.5 = 111.
    views[i]->setFrame(CGRectMake(gapX + column * (size.width + gapX), gapY + row * (size.height + gapY), size.width,
                                  size.height));
  }
}
