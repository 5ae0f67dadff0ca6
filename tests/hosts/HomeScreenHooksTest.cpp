// What a library injected into the home screen sees: the host sends every replaceable message
// through the runtime, and its drawing reads the instance variables a hook may write.
#include "HomeScreenFixture.h"

#include "uikit/NSSet.h"
#include "uikit/UITouch.h"

#include <cstring>

namespace {

// The counter is never set back, so the test compares against a value it read earlier.
int g_pieCalls = 0;
void (*g_previousPie)(Object*, SEL, CGPoint) = nullptr;
// Leaves the saved implementation uncalled, which is why "pie" is missing from the recorded
// drawing while the other steps go on.
void skipPie(Object*, SEL, CGPoint) { ++g_pieCalls; }

TEST_F(HomeScreenTest, DrawPassSendsEachStepThroughTheRuntime) {
  // Hooked before the download starts, since the new progress view draws its first pass during
  // that call.
  MSHookMessageEx(objc_getClass("SBIconProgressView"), "_drawPieWithCenter:"_sel, &skipPie, &g_previousPie);
  ASSERT_NE(g_previousPie, nullptr);
  start("com.example.maps");
  auto progress = model_.progressView("com.example.maps");
  const int before = g_pieCalls;
  EXPECT_GT(before, 0);  // the first pass came with the new view

  ASSERT_TRUE(model_.setDownloadedBytes("com.example.maps", 500));
  EXPECT_EQ(g_pieCalls, before + 1);
  EXPECT_EQ(progress->lastDrawing(), std::vector<std::string>{"incoming"});  // the host's pie was not drawn

  // The saved implementation still draws the host's own pie.
  g_previousPie(progress.get(), "_drawPieWithCenter:"_sel, CGPointMake(30, 30));
  // The direct call adds to the record of the last pass, so "pie" comes after "incoming" here, the
  // reverse of a normal pass.
  EXPECT_EQ(progress->lastDrawing(), (std::vector<std::string>{"incoming", "pie"}));
}

int g_transitions = 0;
void (*g_previousTransition)(Object*, SEL, bool) = nullptr;
// Passes the call on, so the transition still takes place and only the count is added.
void countTransition(Object* self, SEL sel, bool animated) {
  ++g_transitions;
  callSlot(g_previousTransition, self, sel, animated);
}

// Compares growth on both sides: each draw pass after the start must be matched by one transition.
// The two changes need at least two passes, and the test leaves room for more.
TEST_F(HomeScreenTest, EveryChangeOfProgressOrPauseRunsAPass) {
  MSHookMessageEx(objc_getClass("SBIconProgressView"), "_updateFractionTransitionAnimated:"_sel, &countTransition,
                  &g_previousTransition);
  start("com.example.maps");
  auto progress = model_.progressView("com.example.maps");
  const int passes = progress->drawPasses();
  const int transitions = g_transitions;
  ASSERT_TRUE(model_.setDownloadedBytes("com.example.maps", 100));
  ASSERT_TRUE(model_.setDownloadState("com.example.maps", DownloadState::Paused));
  EXPECT_EQ(progress->drawPasses() - passes, g_transitions - transitions);
  EXPECT_GE(progress->drawPasses() - passes, 2);
}

id (*g_previousInit)(Object*, SEL, CGRect) = nullptr;
std::vector<CGRect> g_initFrames;
// Notes the frame before the host's initializer runs and returns that initializer's result, which
// the caller takes as the new view.
id recordInit(Object* self, SEL sel, CGRect frame) {
  g_initFrames.push_back(frame);
  return callSlot(g_previousInit, self, sel, frame);
}

TEST_F(HomeScreenTest, ProgressViewsAreMadeThroughInitWithFrame) {
  MSHookMessageEx(objc_getClass("SBIconProgressView"), "initWithFrame:"_sel, &recordInit, &g_previousInit);
  start("com.example.a", 1000, "Work");
  // One for the app's icon, one for the folder's.
  ASSERT_EQ(g_initFrames.size(), 2u);
  // The view is made with an empty frame, so a hook on the initializer can't learn the final size
  // from its argument. The 60 by 60 frame is set afterwards.
  EXPECT_EQ(g_initFrames[0], CGRectZero);
  ASSERT_NE(model_.progressView("com.example.a"), nullptr);
  EXPECT_EQ(model_.progressView("com.example.a")->frame(), CGRectMake(0, 0, 60, 60));  // then laid over the image
  EXPECT_NE(model_.folderProgressView("Work"), nullptr);
}

id (*g_previousDefaultSize)(Object*, SEL) = nullptr;
int g_defaultSizeCalls = 0;
id countDefaultSize(Object* self, SEL sel) {
  ++g_defaultSizeCalls;
  return callSlot(g_previousDefaultSize, self, sel);
}

void (*g_previousTouches)(Object*, SEL, id, id) = nullptr;
std::vector<NSUInteger> g_tapCounts;
// The host handles the touch first, then the tap count is read from the same set of touches.
void recordTouches(Object* self, SEL sel, id touches, id event) {
  callSlot(g_previousTouches, self, sel, touches, event);
  g_tapCounts.push_back(send<NSUInteger>(send<id>(touches, "anyObject"_sel), "tapCount"_sel));
}

TEST_F(HomeScreenTest, IconViewsAreMadeAndTouchedThroughTheRuntime) {
  Class iconView = objc_getClass("SBIconView");
  MSHookMessageEx(iconView, "initWithDefaultSize"_sel, &countDefaultSize, &g_previousDefaultSize);
  MSHookMessageEx(iconView, "touchesEnded:withEvent:"_sel, &recordTouches, &g_previousTouches);
  ASSERT_TRUE(model_.installApp("com.example.safari", "Safari"));
  start("com.example.a", 1000, "Work");
  // Safari brings one icon view. The download brings two, its own and that of the folder "Work",
  // which doesn't exist until then.
  EXPECT_EQ(g_defaultSizeCalls, 3);  // two apps and a folder
  ASSERT_TRUE(model_.tap("com.example.a", 2));
  // A folder is tapped by its name, an app by its bundle identifier.
  ASSERT_TRUE(model_.tap("Work", 1));
  EXPECT_EQ(g_tapCounts, (std::vector<NSUInteger>{2, 1}));
  EXPECT_EQ(model_.iconView("com.example.a")->handledTaps(), std::vector<NSUInteger>{2});  // the host's own handling ran
}

int g_progressChanges = 0;
void (*g_previousProgressChanged)(Object*, SEL) = nullptr;
// Drops the message, so the placeholder's changes stop here and don't reach the icon.
void swallowProgressChanged(Object*, SEL) { ++g_progressChanges; }

TEST_F(HomeScreenTest, PlaceholderProgressReachesTheIconOnlyThroughProgressChanged) {
  MSHookMessageEx(objc_getClass("SBApplicationPlaceholder"), "_progressChanged"_sel, &swallowProgressChanged,
                  &g_previousProgressChanged);
  start("com.example.maps");
  const int before = g_progressChanges;
  ASSERT_TRUE(model_.setDownloadedBytes("com.example.maps", 500));
  ASSERT_TRUE(model_.setDownloadState("com.example.maps", DownloadState::Paused));
  // One message for the new byte count and one for the pause.
  EXPECT_EQ(g_progressChanges, before + 2);
  // With the host's own handling replaced, the icon has not moved.
  EXPECT_EQ(model_.progressView("com.example.maps")->fraction(), 0.0f);
  EXPECT_FALSE(model_.progressView("com.example.maps")->isPaused());

  // A single call brings over both the 500 of 1000 bytes and the pause, so the handler takes the
  // placeholder's current state and needs no record of the calls it missed.
  g_previousProgressChanged(model_.placeholder("com.example.maps").get(), "_progressChanged"_sel);
  EXPECT_EQ(model_.progressView("com.example.maps")->fraction(), 0.5f);
  EXPECT_TRUE(model_.progressView("com.example.maps")->isPaused());
}

// ---------------------------------------------------------------------------------------------
// Instance variables

TEST_F(HomeScreenTest, ProgressViewIvarsAreDeclaredWithTheirTypes) {
  // Writers go by name and offset and bring their own idea of the type, so both name and encoding
  // are part of what the host promises: "f" is a float and "c" a signed char, the width of the
  // BOOL written below.
  Class cls = objc_getClass("SBIconProgressView");
  const std::pair<const char*, const char*> expected[] = {
      {"_pauseRadiusFraction", "f"}, {"_circleRadiusFraction", "f"}, {"_displayingPaused", "c"}, {"_modelPaused", "c"}};
  for (const auto& [name, type] : expected) {
    Ivar ivar = class_getInstanceVariable(cls, name);
    ASSERT_NE(ivar, nullptr) << name;
    EXPECT_STREQ(ivar_getTypeEncoding(ivar), type) << name;
  }
}

// Writes a variable the way an injected library does: by the offset the runtime gives.
template <class T>
void writeIvar(const id& object, const char* name, T value) {
  // T must be the variable's declared type: the copy writes sizeof value bytes at the offset and
  // nothing checks the width. A failed assertion leaves only this helper, not the calling test.
  Ivar ivar = class_getInstanceVariable(object_getClass(object), name);
  ASSERT_NE(ivar, nullptr);
  std::memcpy(object->ivarStorage() + ivar_getOffset(ivar), &value, sizeof value);
}

// The steps build on each other, as each write stays in the view until the host's transition
// replaces it.
TEST_F(HomeScreenTest, HostDrawingReadsTheIvars) {
  start("com.example.maps");
  ASSERT_TRUE(model_.setDownloadedBytes("com.example.maps", 500));
  auto progress = model_.progressView("com.example.maps");
  // Sends drawRect: directly, with no change of progress or pause, so no transition gets the
  // chance to overwrite what was just written.
  auto draw = [&] {
    send(progress, "drawRect:"_sel, progress->bounds());
    return progress->lastDrawing();
  };
  EXPECT_EQ(draw(), (std::vector<std::string>{"pie", "incoming"}));
  // A circle radius of 0 removes "incoming" from the pass, while the pie doesn't depend on it.
  writeIvar<float>(progress, "_circleRadiusFraction", 0);
  EXPECT_EQ(draw(), std::vector<std::string>{"pie"});
  writeIvar<BOOL>(progress, "_displayingPaused", YES);
  EXPECT_EQ(draw(), std::vector<std::string>{"pie"});  // a pause mark of radius 0 is not drawn
  writeIvar<float>(progress, "_pauseRadiusFraction", 0.5f);
  EXPECT_EQ(draw(), (std::vector<std::string>{"pie", "pause"}));
  // isPaused answers from this variable, whereas the pause mark above was drawn from
  // _displayingPaused while the model still said no.
  writeIvar<BOOL>(progress, "_modelPaused", YES);
  EXPECT_TRUE(progress->isPaused());

  // The host's own transition brings the display back to its model at the next change.
  writeIvar<BOOL>(progress, "_modelPaused", NO);
  // With the model back at not paused, the change to 600 bytes undoes the other writes too: the
  // circle returns to its full radius of 1 and the pause mark goes.
  ASSERT_TRUE(model_.setDownloadedBytes("com.example.maps", 600));
  EXPECT_EQ(progress->lastDrawing(), (std::vector<std::string>{"pie", "incoming"}));
  EXPECT_EQ(progress->circleRadiusFraction(), 1.0f);
  EXPECT_EQ(progress->displayingPaused(), NO);
}

}  // namespace
