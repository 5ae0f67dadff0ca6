// The overlay on a downloading icon's progress view: what creation builds from the settings of that
// moment, what each tick shows, when the timer stops, and the host's drawing gated by the setting.
#include "HookTable.h"
#include "IconProgressOverlay.h"
#include "Tweak.h"
#include "TweakSettings.h"

#include "FakeHosts.h"
#include "TweakFixture.h"
#include "common/MoreColors.h"
#include "components/ProgressAction.h"
#include "components/RingProgressView.h"
#include "components/StripedProgressBar.h"
#include "uikit/UIDevice.h"
#include "uikit/UIProgressView.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using fakes::FakeProgressView;
using Kind = IconProgressOverlay::IndicatorKind;

// A missing colour becomes the word "none", so a test can expect the absence of a colour with the
// same string comparison it uses for a real one.
std::string colorText(const UIColorRef& color) { return color ? color->describe() : "none"; }

constexpr std::int64_t kMB = 1024 * 1024;

// Tests that need an exact overlay call installLookups() and attach by hand, while those near the
// end run InitializeTweak() and let the host's own messages do the work. The two are not mixed
// within a test. Settings that shape an overlay must be stored before it is attached.
class OverlayTest : public TweakFixture {
 protected:
  void SetUp() override {
    TweakFixture::SetUp();
    fakes::registerHomeScreen();
    // The call log is a global, so entries left by an earlier test would otherwise show up in this
    // one's expectations.
    fakes::g_hostCalls.clear();
  }

  // The lookups alone: the test builds each overlay itself and keeps it.
  void installLookups() {
    std::vector<HookEntry> lookups;
    // Entries that replace a host method are left out. With the initialiser replaced, creating a
    // view would already build an overlay, and the test's own attach() would add a second one to
    // the same view.
    for (const HookEntry& entry : hookTable())
      if (!entry.replaces()) lookups.push_back(entry);
    installHooks(lookups);
  }

  // An overlay on the progress view of a downloading icon of com.example.maps.
  std::shared_ptr<IconProgressOverlay> overlayOnIcon() {
    installLookups();
    // The views go into the fixture before attaching because the overlay does not keep its
    // progress view alive. Held only by a temporary, the view would be gone by the first tick and
    // the timer would stop.
    views_ = fakes::iconWithProgress(fakes::makeIcon("SBDownloadingIcon", "com.example.maps"));
    auto overlay = IconProgressOverlay::attach(views_.progressView);
    runUntilIdle();  // the queued start of the timer
    return overlay;
  }

  // Half of 48 MB done, started so that 100 s have passed at the first tick.
  std::shared_ptr<fakes::FakeDownload> startHalfDone() {
    // The first tick falls at kStart + 1, so a start time of kStart + 1 - 100 makes the elapsed
    // time exactly 100 s there, and one second more at each later tick.
    auto download = fakes::makeDownload("com.example.maps", 0.5, 24 * kMB, 48 * kMB, kStart + 1 - 100);
    fakes::setRunningDownloads({download});
    return download;
  }

  // Owns the icon and its progress view for the length of a test. Assigning an empty value stands
  // for the home screen discarding them.
  fakes::IconWithProgress views_;
};

// On a phone the ring is the 62-point label square inset by 4 on each side, 62 - 8 = 54, and on a
// tablet 78 - 8 = 70. A bar in a 60 by 60 view sits at y = 55 + 60 = 115, and the frame's origin
// of 7, 9 has no effect on it.
TEST_F(OverlayTest, FramesOnPhoneAndTablet) {
  installLookups();
  struct Case {
    NSInteger idiom;
    std::int32_t style;
    CGRect viewFrame;
    CGRect indicator, label;
  };
  const Case cases[] = {
      {UIUserInterfaceIdiomPhone, 0, CGRectZero, CGRectMake(10, 55, 40, 2), CGRectMake(0, 0, 62, 62)},
      {UIUserInterfaceIdiomPad, 0, CGRectZero, CGRectMake(15, 72, 50, 2), CGRectMake(0, 0, 78, 78)},
      {UIUserInterfaceIdiomPhone, 2, CGRectZero, CGRectMake(10, 55, 40, 2), CGRectMake(0, 0, 62, 62)},
      {UIUserInterfaceIdiomPad, 2, CGRectZero, CGRectMake(15, 72, 50, 2), CGRectMake(0, 0, 78, 78)},
      // The bars follow the bounds; the ring and the label do not.
      {UIUserInterfaceIdiomPhone, 0, CGRectMake(7, 9, 60, 60), CGRectMake(10, 115, 40, 2), CGRectMake(0, 0, 62, 62)},
      {UIUserInterfaceIdiomPhone, 1, CGRectMake(7, 9, 60, 60), CGRectMake(4, 4, 54, 54), CGRectMake(0, 0, 62, 62)},
      {UIUserInterfaceIdiomPad, 1, CGRectMake(7, 9, 76, 76), CGRectMake(4, 4, 70, 70), CGRectMake(0, 0, 78, 78)},
      // Any idiom but the tablet's takes the phone's values.
      {UIUserInterfaceIdiomUnspecified, 2, CGRectZero, CGRectMake(10, 55, 40, 2), CGRectMake(0, 0, 62, 62)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("idiom " + std::to_string(c.idiom) + ", style " + std::to_string(c.style));
    // Both the idiom and the style have to be in place before attach(), since the frames compared
    // below are set when the overlay is created.
    UIDevice::currentDevice()->setUserInterfaceIdiom(c.idiom);
    settings().progressBarStyle.store(c.style);
    // The view is a temporary that nothing here keeps, so the indicator and label are reachable
    // afterwards only because the overlay holds them itself.
    auto overlay = IconProgressOverlay::attach(fakes::newProgressView(c.viewFrame));
    ASSERT_NE(overlay->indicatorView(), nullptr);
    EXPECT_EQ(overlay->indicatorView()->frame(), c.indicator);
    EXPECT_EQ(overlay->overlayLabel()->frame(), c.label);
  }
}

// Tint 0 gives light blue, and tint 39 gives no colour at all, yet the bar is still built. Styles
// outside 0 to 2, here 3 and -1, build no indicator and leave only the label.
TEST_F(OverlayTest, EachIndicatorStyleWithItsColours) {
  installLookups();
  struct Case {
    std::int32_t style;
    std::int32_t tint;
    Kind kind;
    // Left empty in the cases without an indicator, where the loop moves on before comparing
    // colours.
    std::string color;  // of every colour the indicator takes
  };
  const std::string lightBlue = MoreColors::lightBlueColor()->describe();
  const std::string fixed = colorInt(3, nullptr)->describe();
  const Case cases[] = {
      {0, 0, Kind::Bar, lightBlue},       {1, 0, Kind::Ring, lightBlue},     {2, 0, Kind::StripedBar, lightBlue},
      {0, 3, Kind::Bar, fixed},           {1, 3, Kind::Ring, fixed},         {2, 3, Kind::StripedBar, fixed},
      {0, 39, Kind::Bar, "none"},         {3, 0, Kind::None, ""},            {-1, 0, Kind::None, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("style " + std::to_string(c.style) + ", tint " + std::to_string(c.tint));
    settings().progressBarStyle.store(c.style);
    settings().progressTintColor.store(c.tint);
    // Kept in a variable, unlike in the frame test, because the subviews are read from the view
    // itself after the overlay is attached.
    auto view = fakes::newProgressView();
    auto overlay = IconProgressOverlay::attach(view);
    EXPECT_EQ(overlay->indicatorKind(), c.kind);
    const auto& indicator = overlay->indicatorView();
    if (c.kind == Kind::None) {
      EXPECT_EQ(indicator, nullptr);
      EXPECT_EQ(view->subviews().size(), 1u);  // the label alone
      continue;
    }
    ASSERT_NE(indicator, nullptr);
    ASSERT_EQ(view->subviews().size(), 2u);
    // The order matters: later subviews are drawn over earlier ones, so the label must come second
    // for its text to lie on top of the indicator.
    EXPECT_EQ(view->subviews()[0], indicator);
    EXPECT_EQ(view->subviews()[1], overlay->overlayLabel());
    EXPECT_FALSE(indicator->isHidden());
    if (auto bar = std::dynamic_pointer_cast<UIProgressView>(indicator)) {
      EXPECT_EQ(bar->progressViewStyle(), UIProgressViewStyleDefault);
      EXPECT_TRUE(bar->clipsToBounds());
      EXPECT_EQ(colorText(bar->progressTintColor()), c.color);
    } else if (auto ring = std::dynamic_pointer_cast<RingProgressView>(indicator)) {
      EXPECT_EQ(colorText(ring->primaryColor()), c.color);
      EXPECT_EQ(colorText(ring->secondaryColor()), c.color);
      EXPECT_FALSE(ring->showsText());
    } else {
      // Whatever is neither a plain bar nor a ring has to be a striped bar, and the assertion
      // below fails for any other class.
      auto striped = std::dynamic_pointer_cast<StripedProgressBar>(indicator);
      ASSERT_NE(striped, nullptr);
      EXPECT_EQ(colorText(striped->primaryColor()), c.color);
      EXPECT_EQ(colorText(striped->secondaryColor()), c.color);
      EXPECT_TRUE(striped->showsStripes());
      EXPECT_TRUE(striped->stripesAnimated());
    }
  }
}

// The ring and the striped bar each take two colours. One lookup shared by both would make the
// pair equal, so differing descriptions show that the primary and the secondary are drawn
// separately.
TEST_F(OverlayTest, TheRandomColourIsLookedUpOncePerColour) {
  installLookups();
  settings().progressTintColor.store(kRandomColorIndex);
  settings().progressBarStyle.store(1);
  // The overlay is a temporary and dies with this statement. The cast result shares ownership of
  // the ring and keeps it alive for the comparison.
  auto ring = std::dynamic_pointer_cast<RingProgressView>(IconProgressOverlay::attach(fakes::newProgressView())->indicatorView());
  settings().progressBarStyle.store(2);
  auto striped =
      std::dynamic_pointer_cast<StripedProgressBar>(IconProgressOverlay::attach(fakes::newProgressView())->indicatorView());
  ASSERT_TRUE(ring && striped);
  EXPECT_NE(ring->primaryColor()->describe(), ring->secondaryColor()->describe());
  EXPECT_NE(striped->primaryColor()->describe(), striped->secondaryColor()->describe());
}

TEST_F(OverlayTest, WithoutTheExtraIndicatorTheLabelAndTimerStillCome) {
  // This switch outranks the style stored next: style 1 would otherwise give a ring. It must be
  // off before the overlay is created.
  settings().isSixStyleProgress.store(false);
  settings().progressBarStyle.store(1);
  startHalfDone();
  auto overlay = overlayOnIcon();
  EXPECT_EQ(overlay->indicatorKind(), Kind::None);
  EXPECT_EQ(views_.progressView->subviews(), std::vector<UIViewRef>{overlay->overlayLabel()});
  runFor(1);
  EXPECT_EQ(overlay->overlayLabel()->text(), "50%");
}

// The text is an optional, so an untouched label reads as nullopt, which differs from an empty
// string.
TEST_F(OverlayTest, TheLabelIsShapedAtCreationAndEmptyUntilTheFirstTick) {
  startHalfDone();
  // Index 0 means white for the label's text, whereas the same index in the progress tint gives
  // the indicator light blue.
  settings().percentOnIconTintColor.store(0);
  auto overlay = overlayOnIcon();
  const auto& label = overlay->overlayLabel();
  EXPECT_EQ(colorText(label->textColor()), UIColor::whiteColor()->describe());
  EXPECT_EQ(label->textAlignment(), NSTextAlignmentCenter);
  EXPECT_EQ(label->font()->describe(), UIFont::systemFontOfSize(11.5f)->describe());
  EXPECT_EQ(label->numberOfLines(), 4);
  EXPECT_FALSE(label->isHidden());
  EXPECT_EQ(label->superview(), views_.progressView);
  ASSERT_NE(overlay->overlayTimer(), nullptr);
  EXPECT_EQ(overlay->overlayTimer()->timeInterval(), 1.0);
  EXPECT_TRUE(overlay->overlayTimer()->repeats());

  // The timer first fires a full interval after it starts. At 0.9 s nothing has been written, and
  // the further 0.1 s completes the 1.0 s and brings the first text.
  runFor(0.9);
  EXPECT_EQ(label->text(), std::nullopt);
  runFor(0.1);
  EXPECT_EQ(label->text(), "50%");

  settings().percentOnIconTintColor.store(5);
  // The new colour needs a new overlay to be seen, because the label takes its colour when it is
  // built.
  auto tinted = IconProgressOverlay::attach(fakes::newProgressView());
  EXPECT_EQ(colorText(tinted->overlayLabel()->textColor()), colorInt(5, nullptr)->describe());
}

TEST_F(OverlayTest, ALabelHiddenAtCreationStaysHiddenAndAShownOneStaysShown) {
  startHalfDone();
  settings().isPercentOnIcon.store(false);
  auto hidden = overlayOnIcon();
  settings().isPercentOnIcon.store(true);
  auto shown = IconProgressOverlay::attach(views_.progressView);  // a second view's worth, on the same icon
  // attach() only queues the start of the timer. overlayOnIcon() drains that queue for the first
  // overlay, but this one was attached directly and needs its own run to tick within the next
  // second.
  runUntilIdle();
  settings().isPercentOnIcon.store(false);
  runFor(1);
  EXPECT_TRUE(hidden->overlayLabel()->isHidden());
  EXPECT_EQ(hidden->overlayLabel()->superview(), nullptr);
  EXPECT_EQ(hidden->overlayLabel()->text(), "50%");  // the text is kept up all the same
  // The setting was already off when the tick came, so a tick that consulted it would have hidden
  // this label.
  EXPECT_FALSE(shown->overlayLabel()->isHidden());
  EXPECT_EQ(shown->overlayLabel()->superview(), views_.progressView);
}

// Style 0 shows the percentage, 1 the bytes done and in total, 2 the time left. Any other value
// leaves the previous text in place, which is why 7 and -1 still show the third tick's time.
TEST_F(OverlayTest, TheLabelTextFollowsTheStyleReadAtEachTick) {
  startHalfDone();
  auto overlay = overlayOnIcon();
  const auto& label = overlay->overlayLabel();
  struct Step {
    std::int32_t style;
    std::optional<std::string> text;
  };
  // One second more has passed at each tick: 100 s for 24 MB, then 101 s, then 102 s.
  const Step steps[] = {{0, "50%"}, {1, "24.00 MB/48.00 MB"}, {2, "00:01:42"}, {7, "00:01:42"}, {-1, "00:01:42"},
                        {2, "00:01:45"}};
  // Each step is one tick, so tick n sees 99 + n seconds elapsed. With half the bytes done, the
  // time left equals the time elapsed: 102 s at the third tick is 00:01:42, and 105 s at the sixth
  // is 00:01:45.
  for (const Step& step : steps) {
    settings().percentOnIconStyle.store(step.style);
    runFor(1);
    EXPECT_EQ(label->text(), step.text) << "style " << step.style;
  }
}

TEST_F(OverlayTest, TheHoursTakeTheDigitsTheyNeed) {
  // 1 KB a second with 360000 KB to go: 100 hours.
  fakes::setRunningDownloads({fakes::makeDownload("com.example.maps", 0.1, 1024 * 1000, 1024 * 361000, kStart + 1 - 1000)});
  settings().percentOnIconStyle.store(2);
  auto overlay = overlayOnIcon();
  runFor(1);
  EXPECT_EQ(overlay->overlayLabel()->text(), "100:00:00");
}

TEST_F(OverlayTest, AnUnknownStyleFromTheStartLeavesTheLabelEmpty) {
  startHalfDone();
  settings().percentOnIconStyle.store(7);
  auto overlay = overlayOnIcon();
  runFor(2);
  EXPECT_EQ(overlay->overlayLabel()->text(), std::nullopt);
  // The unknown style did not stop the timer, so a valid one takes effect at the very next tick.
  settings().percentOnIconStyle.store(0);
  runFor(1);
  EXPECT_EQ(overlay->overlayLabel()->text(), "50%");
}

TEST_F(OverlayTest, WithoutADownloadEverythingReadsZeroUntilOneIsFound) {
  settings().progressBarStyle.store(1);
  auto overlay = overlayOnIcon();
  auto ring = std::static_pointer_cast<RingProgressView>(overlay->indicatorView());
  // A nonzero start makes the later check meaningful: the ring reads 0 only if the tick writes
  // zero into it when no download is found.
  ring->setProgress(0.3f);
  const std::pair<std::int32_t, const char*> styles[] = {{0, "0%"}, {1, "0.00 Bytes/0.00 Bytes"}, {2, "00:00:00"}};
  for (const auto& [style, text] : styles) {
    settings().percentOnIconStyle.store(style);
    runFor(1);
    EXPECT_EQ(overlay->overlayLabel()->text(), text);
    EXPECT_EQ(ring->progress(), 0.0f);
    EXPECT_EQ(ring->currentAction(), ProgressActionNone);
  }
  // The loop left the time style behind, and the percentage is what the next check expects.
  settings().percentOnIconStyle.store(0);
  // The download appears only after several ticks without one. The overlay must therefore repeat
  // its search, as a single lookup at creation would leave the ring at 0.
  startHalfDone();
  runFor(1);
  EXPECT_EQ(overlay->overlayLabel()->text(), "50%");
  EXPECT_EQ(ring->progress(), 0.5f);
}

// For the ring and the striped bar the value is already 0.5 just after the tick, while the
// presented value still lags below it. The plain bar carries no animation on its progress.
TEST_F(OverlayTest, TheBarMovesWithoutAnimationTheOthersWithTheirOwn) {
  auto download = startHalfDone();
  for (std::int32_t style : {0, 1, 2}) {
    settings().progressBarStyle.store(style);
    auto overlay = overlayOnIcon();
    runFor(1);
    const auto& indicator = overlay->indicatorView();
    // The value is read by message because the indicator is held as a plain view, and all three
    // classes answer the same selector.
    EXPECT_EQ(send<float>(indicator, "progress"_sel), 0.5f) << "style " << style;
    if (style == 0) {
      EXPECT_EQ(indicator->animationDuration("progress"), std::nullopt) << "a bar moves at once";
    } else if (style == 1) {
      EXPECT_LT(std::static_pointer_cast<RingProgressView>(indicator)->presentationProgress(), 0.5f);
    } else {
      EXPECT_LT(std::static_pointer_cast<StripedProgressBar>(indicator)->presentationProgress(), 0.5f);
    }
  }
}

// The success action of the ring and the striped bar, counted where the runtime delivers it.
int g_successActions = 0;
// Each slot receives the implementation its hook displaces. The ring and the striped bar have
// separate ones, so they need separate slots and separate replacement functions.
void (*g_previousRingAction)(Object*, SEL, NSInteger, bool) = nullptr;
void (*g_previousStripedAction)(Object*, SEL, NSInteger, bool) = nullptr;
// Only an animated success is counted, but every action is passed on. Without the forwarding the
// ring would never reach the state that the test reads back as its current action.
void countRingAction(Object* self, SEL sel, NSInteger action, bool animated) {
  if (action == ProgressActionSuccess && animated) ++g_successActions;
  callSlot(g_previousRingAction, self, sel, action, animated);
}
void countStripedAction(Object* self, SEL sel, NSInteger action, bool animated) {
  if (action == ProgressActionSuccess && animated) ++g_successActions;
  callSlot(g_previousStripedAction, self, sel, action, animated);
}

// There is no once-only latch: the count is 1 after the first full tick and 3 after two more.
TEST_F(OverlayTest, TheSuccessActionComesAtEveryTickAtOneHundredPercent) {
  MSHookMessageEx(RingProgressView::staticClass(), "performAction:animated:"_sel, &countRingAction, &g_previousRingAction);
  MSHookMessageEx(StripedProgressBar::staticClass(), "performAction:animated:"_sel, &countStripedAction,
                  &g_previousStripedAction);
  // An empty slot would mean that a hook did not take, and the counting functions would then have
  // nothing to forward to.
  ASSERT_TRUE(g_previousRingAction && g_previousStripedAction);
  auto download = fakes::makeDownload("com.example.maps", 0.99, 99, 100, kStart - 10);
  fakes::setRunningDownloads({download});
  for (std::int32_t style : {1, 2}) {
    SCOPED_TRACE("style " + std::to_string(style));
    g_successActions = 0;
    // Both passes share one download, and the first leaves it at full. Without this reset the
    // second pass would count a success at its first tick.
    download->fraction = 0.99;
    settings().progressBarStyle.store(style);
    auto overlay = overlayOnIcon();
    runFor(1);
    EXPECT_EQ(g_successActions, 0);
    download->fraction = 0.99999999;  // reads as 100 percent
    runFor(1);
    EXPECT_EQ(g_successActions, 1);
    EXPECT_EQ(send<NSInteger>(overlay->indicatorView(), "currentAction"_sel), ProgressActionSuccess);
    runFor(2);
    EXPECT_EQ(g_successActions, 3);
    // The view and the overlay are dropped and one more second is run so that the old timer finds
    // its view gone and stops. Left ticking, it would add its own successes to the next pass's
    // count.
    views_ = {};  // the host discards the finished icon's view
    overlay.reset();
    runFor(1);
  }
}

TEST_F(OverlayTest, TheTimerStopsForGoodOnceTheViewIsGone) {
  startHalfDone();
  settings().progressBarStyle.store(1);
  auto overlay = overlayOnIcon();
  runFor(1);
  // Weak references watch these objects without prolonging their lives, which a shared pointer in
  // the test would do.
  std::weak_ptr<UIView> view = views_.progressView;
  std::weak_ptr<UILabel> label = overlay->overlayLabel();
  std::weak_ptr<UIView> indicator = overlay->indicatorView();
  // A strong reference, so that the timer can still be questioned after the overlay is gone.
  BlockTimerRef timer = overlay->overlayTimer();
  ASSERT_NE(timer, nullptr);
  overlay.reset();
  views_ = {};  // the home screen lets go of the icon
  // With the overlay reset and the icon released, nothing else may own the view. If the timer's
  // work held it strongly, the view would never expire and the timer would never stop.
  ASSERT_TRUE(view.expired());
  EXPECT_FALSE(label.expired());  // the timer's work still holds the label and the indicator
  EXPECT_TRUE(timer->isValid());

  runFor(1);  // its next tick finds the view gone
  EXPECT_FALSE(timer->isValid());
  // The test still owns the timer object, so the label can only expire because stopping the timer
  // releases its work, not because the timer itself was destroyed.
  EXPECT_TRUE(label.expired());
  EXPECT_TRUE(indicator.expired());
  // An unchanged count over three further seconds shows that the stopped timer is not started
  // again.
  const unsigned long ticks = timer->fireCount();
  runFor(3);
  EXPECT_EQ(timer->fireCount(), ticks);
}

// Here the view and the overlay are both gone while the start is still queued. The queued work
// keeps the label alive, the timer starts regardless, and its first tick ends it and frees the
// label.
TEST_F(OverlayTest, AViewGoneBeforeTheTimerStartsStopsItAtTheFirstTick) {
  installLookups();
  auto overlay = IconProgressOverlay::attach(fakes::newProgressView());  // nobody keeps the view
  std::weak_ptr<UILabel> label = overlay->overlayLabel();
  overlay.reset();
  runUntilIdle();
  EXPECT_FALSE(label.expired());
  runFor(1);
  EXPECT_TRUE(label.expired());
}

// --- Through the hooks, as the host calls them ---------------------------------------------------

TEST_F(OverlayTest, InitWithFrameBuildsTheOverlayOnTheHostsViewAndClearsItsDrawingState) {
  // Installs the replacements as well as the lookups, so the overlay is built by the initialiser
  // message below and not by a direct attach().
  InitializeTweak();
  id allocated = send<id>(fakes::progressViewClass(), "alloc"_sel);
  id initialised = send<id>(allocated, "initWithFrame:"_sel, CGRectMake(0, 0, 60, 60));
  EXPECT_EQ(initialised, allocated);
  auto view = std::static_pointer_cast<FakeProgressView>(initialised);
  ASSERT_EQ(view->subviews().size(), 2u);  // the defaults: a bar and the label
  EXPECT_NE(std::dynamic_pointer_cast<UIProgressView>(view->subviews()[0]), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<UILabel>(view->subviews()[1]), nullptr);
  EXPECT_EQ(view->ivar<float>("_pauseRadiusFraction"), 0.0f);
  EXPECT_EQ(view->ivar<float>("_circleRadiusFraction"), 0.0f);
  EXPECT_EQ(view->ivar<BOOL>("_displayingPaused"), NO);
  EXPECT_EQ(view->ivar<BOOL>("_modelPaused"), NO);

  // With the system's style kept, the host's state stands.
  settings().isDefaultStyleProgress.store(true);
  // This view passes through the same replaced initialiser, but the setting is read at that
  // moment, so the one stored just before decides. The values below are the host's own, which were
  // cleared on the first view.
  auto kept = fakes::newProgressView();
  EXPECT_EQ(kept->ivar<float>("_pauseRadiusFraction"), 0.5f);
  EXPECT_EQ(kept->ivar<float>("_circleRadiusFraction"), 1.0f);
  EXPECT_EQ(kept->ivar<BOOL>("_displayingPaused"), YES);
  EXPECT_EQ(kept->ivar<BOOL>("_modelPaused"), YES);
}

// The replaced initialiser has to pass a null result on and must not attach to it. The allocated
// object is kept so that its subviews can be inspected even though initialisation returned
// nothing.
TEST_F(OverlayTest, AHostInitialiserThatGivesNothingGetsNothingBuilt) {
  InitializeTweak();
  FakeProgressView::failInit = true;
  id allocated = send<id>(fakes::progressViewClass(), "alloc"_sel);
  EXPECT_EQ(send<id>(allocated, "initWithFrame:"_sel, CGRectMake(0, 0, 60, 60)), nullptr);
  EXPECT_TRUE(std::static_pointer_cast<UIView>(allocated)->subviews().empty());
  EXPECT_FALSE(runUntilIdle());  // no timer was queued
}

TEST_F(OverlayTest, TheHostsDrawingFollowsTheSettingAtEveryCall) {
  InitializeTweak();
  auto view = fakes::newProgressView();
  const char* steps[][2] = {{"_drawPauseUIWithCenter:", "pause"},
                            {"_drawIncomingCircleWithCenter:", "incoming"},
                            {"_drawOutgoingCircleWithCenter:", "outgoing"},
                            {"_drawPieWithCenter:", "pie"}};
  // Going off, on and off again on one view shows that the setting is read at each drawing call
  // and not remembered from creation.
  for (const bool keepSystemStyle : {false, true, false}) {
    settings().isDefaultStyleProgress.store(keepSystemStyle);
    for (const auto& step : steps) {
      // Clearing before each message lets the expected list hold either the one matching call or
      // nothing.
      fakes::g_hostCalls.clear();
      send(view, sel_registerName(step[0]), CGPointMake(30, 30));
      EXPECT_EQ(fakes::g_hostCalls, keepSystemStyle ? std::vector<std::string>{step[1]} : std::vector<std::string>{})
          << step[0];
    }
  }
  fakes::g_hostCalls.clear();
  // The setting is off after the last pass, which silences the four drawing methods, yet the
  // transition still reaches the host with its argument unchanged.
  send(view, "_updateFractionTransitionAnimated:"_sel, true);
  send(view, "_updateFractionTransitionAnimated:"_sel, false);
  EXPECT_EQ(fakes::g_hostCalls, (std::vector<std::string>{"transition yes", "transition no"}));
}

TEST_F(OverlayTest, MissingOrMistypedHostVariablesAreLeftAlone) {
  installLookups();
  // This class lacks two of the four variables that the overlay clears, and declares _modelPaused
  // as an int where the host's view has a BOOL.
  Class partial = ClassBuilder<UIView>("PartialProgressView", UIView::staticClass())
                      .ivar<float>("_circleRadiusFraction")
                      .ivar<int>("_modelPaused")
                      .done();
  auto view = makeView<UIView>(partial);
  Ivar circle = class_getInstanceVariable(partial, "_circleRadiusFraction");
  Ivar paused = class_getInstanceVariable(partial, "_modelPaused");
  object_setIvarValue<float>(view.get(), circle, 1.0f);
  object_setIvarValue<int>(view.get(), paused, 7);
  // The correctly typed variable goes from 1.0 to 0, the int keeps its 7, and the absent ones are
  // passed over. Writing through the wrong type could overwrite bytes that do not belong to a
  // BOOL.
  IconProgressOverlay::attach(view);
  EXPECT_EQ(object_getIvarValue<float>(view.get(), circle), 0.0f);
  EXPECT_EQ(object_getIvarValue<int>(view.get(), paused), 7);
}

}  // namespace
