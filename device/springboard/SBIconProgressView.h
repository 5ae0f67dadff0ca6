// The progress view the home screen lays over the image of a downloading icon, and the look it
// draws there: a pie for the fraction done, a circle coming in while the download runs and going
// out when it is complete, and a pause mark while paused.
//
// Messages: "initWithFrame:"; "fraction", "setFraction:" (CGFloat); "isPaused", "setPaused:"
// (bool); "_updateFractionTransitionAnimated:" (bool); "drawRect:"; and the four drawing steps
// "_drawPauseUIWithCenter:", "_drawIncomingCircleWithCenter:", "_drawOutgoingCircleWithCenter:",
// "_drawPieWithCenter:" (CGPoint).
//
// Instance variables, declared in the runtime and read by the drawing through it:
//   _pauseRadiusFraction, _circleRadiusFraction   float ("f")
//   _displayingPaused, _modelPaused               BOOL  ("c", one byte)
//
// Each change of fraction or pause runs a draw pass: "_updateFractionTransitionAnimated:" brings
// the displayed state to the model, then "drawRect:" sends the drawing steps the state calls for.
// Every message of the pass goes through the runtime, so a replaced step takes effect; each
// step's own implementation records its name, so lastDrawing() tells what the home screen's own
// look drew at the last pass. Main thread.
#pragma once

#include "uikit/UIView.h"

#include <string>
#include <vector>

class SBIconProgressView : public UIView {
 public:
  explicit SBIconProgressView(Class cls) : UIView(cls) {}
  static Class staticClass();

  id initWithFrame(CGRect frame);
  CGFloat fraction() const { return fraction_; }
  void setFraction(CGFloat fraction);  // kept within 0 to 1
  bool isPaused() const;
  void setPaused(bool paused);
  void updateFractionTransitionAnimated(bool animated);
  void drawRect(CGRect rect);
  void drawPauseUIWithCenter(CGPoint center);
  void drawIncomingCircleWithCenter(CGPoint center);
  void drawOutgoingCircleWithCenter(CGPoint center);
  void drawPieWithCenter(CGPoint center);

  // What the home screen's own drawing steps drew at the last pass, in order ("pie", "incoming",
  // "outgoing", "pause"); and how many passes have run.
  const std::vector<std::string>& lastDrawing() const { return drawn_; }
  int drawPasses() const { return passes_; }
  // Runs one pass now, as a change of state does.
  void runDrawPass();

  // The instance variables, through the runtime (the drawing reads them the same way).
  float pauseRadiusFraction() const;
  float circleRadiusFraction() const;
  BOOL displayingPaused() const;
  BOOL modelPaused() const;

  void describeProperties(ViewProperties& out) const override;

 private:
  float floatIvar(const char* name) const;
  BOOL boolIvar(const char* name) const;
  void setFloatIvar(const char* name, float value);
  void setBoolIvar(const char* name, BOOL value);

  CGFloat fraction_ = 0;
  std::vector<std::string> drawn_;
  int passes_ = 0;
};
using SBIconProgressViewRef = std::shared_ptr<SBIconProgressView>;
