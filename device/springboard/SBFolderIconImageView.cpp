/*
 * Extends the icon image view with a cornered backdrop, added as a subview while the view is being
 * initialised.
 */
#include "springboard/SBFolderIconImageView.h"

#include "springboard/SBAnimatableCorneredView.h"

Class SBFolderIconImageView::staticClass() {
  static const Class cls =
      ClassBuilder<SBFolderIconImageView>("SBFolderIconImageView", SBIconImageView::staticClass())
          .method<&SBFolderIconImageView::initWithFrame>("initWithFrame:")
          .method<&SBFolderIconImageView::folderIcon>("_folderIcon")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(SBFolderIconImageView)

id SBFolderIconImageView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  // A repeated initWithFrame: finds the backdrop already in place and doesn't add a second one
  // over it.
  if (subviews().empty()) {
    auto backdrop = makeView<UIView>(SBAnimatableCorneredView::staticClass(), bounds());
    if (backdrop) addSubview(backdrop);
  }
  return shared_from_this();
}
