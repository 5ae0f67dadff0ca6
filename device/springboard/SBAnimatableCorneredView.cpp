/*
 * Defines the runtime class as a plain UIView subclass that adds no messages.
 */
#include "springboard/SBAnimatableCorneredView.h"

Class SBAnimatableCorneredView::staticClass() {
  static const Class cls =
      ClassBuilder<SBAnimatableCorneredView>("_SBAnimatableCorneredView", UIView::staticClass()).done();
  return cls;
}
ZK_REGISTER_CLASS(SBAnimatableCorneredView)
