/*
 * Turns each change of fraction or pause into a draw pass and records which parts were drawn. The
 * setters store the new value and call runDrawPass, which sends the update message to copy the
 * paused model into the displayed variables and then asks for display. drawRect picks the steps
 * from those variables and fraction_, and sends each as a message. The four instance variables
 * live in the runtime and are reached by name, while fraction_, drawn_ and passes_ are plain
 * members.
 */
#include "springboard/SBIconProgressView.h"

#include "uikit/ViewDescription.h"

#include <algorithm>

Class SBIconProgressView::staticClass() {
  static const Class cls =
      ClassBuilder<SBIconProgressView>("SBIconProgressView", UIView::staticClass())
          .method<&SBIconProgressView::initWithFrame>("initWithFrame:")
          .method<&SBIconProgressView::fraction>("fraction")
          .method<&SBIconProgressView::setFraction>("setFraction:")
          .method<&SBIconProgressView::isPaused>("isPaused")
          .method<&SBIconProgressView::setPaused>("setPaused:")
          .method<&SBIconProgressView::updateFractionTransitionAnimated>("_updateFractionTransitionAnimated:")
          .method<&SBIconProgressView::drawRect>("drawRect:")
          .method<&SBIconProgressView::drawPauseUIWithCenter>("_drawPauseUIWithCenter:")
          .method<&SBIconProgressView::drawIncomingCircleWithCenter>("_drawIncomingCircleWithCenter:")
          .method<&SBIconProgressView::drawOutgoingCircleWithCenter>("_drawOutgoingCircleWithCenter:")
          .method<&SBIconProgressView::drawPieWithCenter>("_drawPieWithCenter:")
          .ivar<float>("_pauseRadiusFraction")
          .ivar<float>("_circleRadiusFraction")
          .ivar<BOOL>("_displayingPaused")
          .ivar<BOOL>("_modelPaused")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(SBIconProgressView)

// The variables are looked up on the object's class, as anything reaching them by name does; a
// class without one reads as zero and ignores writes.
float SBIconProgressView::floatIvar(const char* name) const {
  // The constness is cast away only to suit the accessor; the value is read and the object isn't
  // changed.
  return object_getIvarValue<float>(const_cast<SBIconProgressView*>(this), class_getInstanceVariable(isa(), name));
}
BOOL SBIconProgressView::boolIvar(const char* name) const {
  return object_getIvarValue<BOOL>(const_cast<SBIconProgressView*>(this), class_getInstanceVariable(isa(), name));
}
void SBIconProgressView::setFloatIvar(const char* name, float value) {
  object_setIvarValue<float>(this, class_getInstanceVariable(isa(), name), value);
}
void SBIconProgressView::setBoolIvar(const char* name, BOOL value) {
  object_setIvarValue<BOOL>(this, class_getInstanceVariable(isa(), name), value);
}

float SBIconProgressView::pauseRadiusFraction() const { return floatIvar("_pauseRadiusFraction"); }
float SBIconProgressView::circleRadiusFraction() const { return floatIvar("_circleRadiusFraction"); }
BOOL SBIconProgressView::displayingPaused() const { return boolIvar("_displayingPaused"); }
BOOL SBIconProgressView::modelPaused() const { return boolIvar("_modelPaused"); }

id SBIconProgressView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  // A new download: the circle is fully in, nothing is paused.
  setFloatIvar("_pauseRadiusFraction", 0);
  // This has to be above zero for a circle to appear, because drawRect sends neither circle step
  // at 0.
  setFloatIvar("_circleRadiusFraction", 1);
  setBoolIvar("_displayingPaused", NO);
  setBoolIvar("_modelPaused", NO);
  return shared_from_this();
}

void SBIconProgressView::setFraction(CGFloat fraction) {
  // Out-of-range values are pulled to the nearest end before they are stored: 1.2 becomes 1 and
  // -0.5 becomes 0. drawRect relies on this when it takes anything below 1 as still running.
  fraction_ = std::clamp(fraction, 0.0f, 1.0f);
  runDrawPass();
}

// Answers from the model, not the displayed state, so the result holds even if a replaced update
// step leaves _displayingPaused as it was.
bool SBIconProgressView::isPaused() const { return modelPaused() != NO; }

void SBIconProgressView::setPaused(bool paused) {
  setBoolIvar("_modelPaused", paused ? YES : NO);
  runDrawPass();
}

void SBIconProgressView::runDrawPass() {
  // The update has to come first, because drawRect reads the variables it writes; in the other
  // order a pass would draw the previous pause state. Likewise setNeedsDisplay must precede
  // displayIfNeeded, which draws only a view marked as needing it.
  send(this, "_updateFractionTransitionAnimated:"_sel, true);
  setNeedsDisplay();
  displayIfNeeded();
}

void SBIconProgressView::updateFractionTransitionAnimated(bool) {
  const bool paused = modelPaused() != NO;
  // The displayed values go to their end state in one step: pausing sets the pause radius to 1 and
  // resuming sets it to 0, with no values between.
  setBoolIvar("_displayingPaused", paused ? YES : NO);
  setFloatIvar("_pauseRadiusFraction", paused ? 1.0f : 0.0f);
  setFloatIvar("_circleRadiusFraction", 1.0f);
}

void SBIconProgressView::drawRect(CGRect) {
  // The steps only append to drawn_, so clearing it here keeps lastDrawing() to a single pass.
  drawn_.clear();
  ++passes_;
  const CGRect b = bounds();
  const CGPoint center{CGRectGetMidX(b), CGRectGetMidY(b)};
  send(this, "_drawPieWithCenter:"_sel, center);
  // With the variables as the update step sets them, a fraction of 0.4 while paused records "pie",
  // "incoming", "pause", and a fraction of 1 while running records "pie", "outgoing". Exactly one
  // circle step is sent per pass, or none when the circle radius is 0.
  if (circleRadiusFraction() > 0) {
    if (fraction_ < 1) send(this, "_drawIncomingCircleWithCenter:"_sel, center);
    else send(this, "_drawOutgoingCircleWithCenter:"_sel, center);
  }
  // Sent last so that the pause mark lies over the pie and the circle. Both variables must allow
  // it, so code that sets either one to zero through the runtime hides the mark.
  if (displayingPaused() != NO && pauseRadiusFraction() > 0) send(this, "_drawPauseUIWithCenter:"_sel, center);
}

void SBIconProgressView::drawPauseUIWithCenter(CGPoint) { drawn_.push_back("pause"); }
void SBIconProgressView::drawIncomingCircleWithCenter(CGPoint) { drawn_.push_back("incoming"); }
void SBIconProgressView::drawOutgoingCircleWithCenter(CGPoint) { drawn_.push_back("outgoing"); }
void SBIconProgressView::drawPieWithCenter(CGPoint) { drawn_.push_back("pie"); }

void SBIconProgressView::describeProperties(ViewProperties& out) const {
  UIView::describeProperties(out);
  out.add("fraction", ViewProperties::number(fraction_));
  // The flag is added only while paused; a running view adds just its fraction to the base
  // properties.
  if (isPaused()) out.flag("paused");
}
