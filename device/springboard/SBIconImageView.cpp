/*
 * Registers a UIView subclass that adds no messages of its own.
 */
#include "springboard/SBIconImageView.h"

Class SBIconImageView::staticClass() {
  static const Class cls = ClassBuilder<SBIconImageView>("SBIconImageView", UIView::staticClass()).done();
  return cls;
}
ZK_REGISTER_CLASS(SBIconImageView)
