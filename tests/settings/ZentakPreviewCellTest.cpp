// The preview row: a run from the tap to rest on the virtual clock, what shows for each setting,
// and its frames on phones and tablets.
#include "ZentakPreviewCell.h"

#include "CellsFixture.h"
#include "uikit/UITouch.h"

#include <optional>
#include <string>
#include <vector>

namespace {

id boolean(bool v) { return NSNumber::withBool(v); }
id integer(std::int64_t v) { return NSNumber::withInteger(v); }

const auto kDarkPatch = UIColor::colorWithWhite(0.1f, 0.6f);

std::string colorOf(const UIColorRef& color) { return color ? color->describe() : "none"; }
bool sameColor(const UIColorRef& a, const UIColorRef& b) { return a && b && a->isEqual(*b); }

// What one tick of a run left on the row.
struct Tick {
  std::string label;
  float progress;
};

class ZentakPreviewCellTest : public CellsFixture {
 protected:
  ZentakPreviewCellRef showPreview() {
    showRows({"ZentakPreviewCell"});
    auto cell = cellAt<ZentakPreviewCell>(0);
    EXPECT_NE(cell, nullptr);
    return cell;
  }
  // A user's tap on "Animate".
  static void tapAnimate(const ZentakPreviewCellRef& cell) { simulateTap(cell->animateButton()); }

  // Runs the clock in half tick intervals while the run ticks, so that no step holds two ticks,
  // recording what each tick left, up to `limit` steps.
  std::vector<Tick> ticksOf(const ZentakPreviewCellRef& cell, int limit = 800) {
    std::vector<Tick> ticks;
    for (int step = 0; step < limit && cell->phase() == ZentakPreviewCell::Phase::Ticking; ++step) {
      const std::string label = cell->progressLabel()->textOrEmpty();
      const float progress = cell->progressOverlay()->progress();
      runFor(ZentakPreviewCell::kTickInterval / 2);
      if (cell->progressOverlay()->progress() != progress || cell->phase() != ZentakPreviewCell::Phase::Ticking ||
          cell->progressLabel()->textOrEmpty() != label)
        ticks.push_back({cell->progressLabel()->textOrEmpty(), cell->progressOverlay()->progress()});
    }
    return ticks;
  }
};

TEST_F(ZentakPreviewCellTest, ARunFromTheTapToRest) {
  writePrefs({{"isDefaultStyleProgress", boolean(true)},
              {"isPercentOnIcon", boolean(true)},
              {"isSixStyleProgress", boolean(true)}},
             PlistFormat::XML);
  const auto cell = showPreview();
  ASSERT_NE(cell, nullptr);
  const auto& button = cell->animateButton();
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(cell->progressOverlay(), nullptr);

  tapAnimate(cell);
  const auto overlay = cell->progressOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(overlay->state(), DownloadProgressOverlayStateOpening);
  EXPECT_EQ(overlay->frame(), cell->icon()->bounds());
  EXPECT_EQ(overlay->superview(), cell->icon());
  EXPECT_EQ(cell->icon()->subviews().back(), overlay);  // above the label and the bar

  // Nothing ticks while the overlay opens.
  runFor(0.24);
  EXPECT_EQ(cell->phase(), ZentakPreviewCell::Phase::Opening);
  EXPECT_EQ(cell->progressLabel()->textOrEmpty(), "");
  runFor(0.01);
  ASSERT_EQ(cell->phase(), ZentakPreviewCell::Phase::Ticking);
  ASSERT_NE(cell->timer(), nullptr);
  EXPECT_EQ(cell->timer()->timeInterval(), ZentakPreviewCell::kTickInterval);
  EXPECT_TRUE(cell->timer()->repeats());
  EXPECT_EQ(overlay->state(), DownloadProgressOverlayStateOpen);

  const std::vector<Tick> ticks = ticksOf(cell);
  ASSERT_GE(ticks.size(), 200u);
  ASSERT_LE(ticks.size(), 202u);  // the last tick only ends the run
  EXPECT_EQ(ticks.front().label, "  0%");
  EXPECT_EQ(ticks[1].label, "  1%");
  EXPECT_FLOAT_EQ(ticks.front().progress, 0.005f);
  // The number climbs one at a time, about every second tick (never more than three), to 99 or 100.
  int shown = 0, repeats = 0;
  for (std::size_t i = 1; i + 1 < ticks.size(); ++i) {
    SCOPED_TRACE(i);
    const int number = std::stoi(ticks[i].label.substr(2));
    EXPECT_EQ(ticks[i].label, "  " + std::to_string(number) + "%");
    EXPECT_TRUE(number == shown || number == shown + 1);
    repeats = number == shown ? repeats + 1 : 0;
    EXPECT_LE(repeats, 2);
    shown = number;
    EXPECT_GT(ticks[i].progress, ticks[i - 1].progress);
  }
  EXPECT_GE(shown, 99);
  EXPECT_LE(shown, 100);

  // The last tick closes the overlay; the button waits for the end of the closing.
  EXPECT_EQ(cell->phase(), ZentakPreviewCell::Phase::Closing);
  EXPECT_FALSE(cell->timer()->isValid());
  EXPECT_EQ(overlay->state(), DownloadProgressOverlayStateClosing);
  EXPECT_FALSE(button->isEnabled());
  runFor(0.23);
  EXPECT_FALSE(button->isEnabled());
  runFor(0.03);
  EXPECT_TRUE(button->isEnabled());
  EXPECT_NEAR(elapsed(), 4.5, 0.05);

  // At rest.
  EXPECT_EQ(cell->phase(), ZentakPreviewCell::Phase::Rest);
  EXPECT_EQ(overlay->progress(), 0);
  EXPECT_TRUE(overlay->isHidden());
  EXPECT_EQ(overlay->state(), DownloadProgressOverlayStateClosed);
  EXPECT_EQ(cell->progressLabel()->textOrEmpty(), "");
  EXPECT_TRUE(sameColor(cell->progressLabel()->backgroundColor(), UIColor::clearColor()));
  EXPECT_EQ(cell->progressView()->progress(), 0);
  EXPECT_TRUE(cell->progressView()->isHidden());
  // And it stays there.
  runFor(1);
  EXPECT_EQ(cell->progressLabel()->textOrEmpty(), "");
  EXPECT_EQ(overlay->progress(), 0);
}

TEST_F(ZentakPreviewCellTest, TheSystemRingDimsTheIconAndItsPieShrinks) {
  writePrefs({{"isDefaultStyleProgress", boolean(true)}}, PlistFormat::Binary);
  const auto cell = showPreview();
  ASSERT_NE(cell, nullptr);
  tapAnimate(cell);
  runFor(0.25 + 50 * ZentakPreviewCell::kTickInterval);
  const auto overlay = cell->progressOverlay();
  ASSERT_TRUE(overlay->lastDrawing().has_value());
  const auto first = *overlay->lastDrawing();
  runFor(50 * ZentakPreviewCell::kTickInterval);
  const auto later = *overlay->lastDrawing();
  EXPECT_FALSE(overlay->isEffectivelyHidden());
  EXPECT_TRUE(first.dimsOutsideRing);
  EXPECT_TRUE(later.drawsPie);
  EXPECT_LT(later.pieFraction, first.pieFraction);
  EXPECT_NEAR(later.pieFraction, 0.5f, 0.02f);
  // The ring shows through: the label gets no patch of its own.
  EXPECT_FALSE(sameColor(cell->progressLabel()->backgroundColor(), kDarkPatch));
}

// Which parts a run shows and in what colours, for the settings stored at the tap; the label's
// patch is read at the first tick.
TEST_F(ZentakPreviewCellTest, EachSettingShowsItsPartInItsColour) {
  const auto red = UIColor::redColor();
  const struct Case {
    const char* name;
    NSDictionary::Storage prefs;
    bool overlay, label, bar, patch;
    UIColorRef labelColor, barColor;
  } cases[] = {
      {"no file: the bare icon, red when shown", {}, false, false, false, true, red, red},
      {"label and bar with colour index 0 are red",
       {{"isPercentOnIcon", boolean(true)}, {"isSixStyleProgress", boolean(true)}},
       false, true, true, true, red, red},
      {"the system style alone",
       {{"isDefaultStyleProgress", boolean(true)}, {"isPercentOnIcon", boolean(false)}},
       true, false, false, false, red, red},
      {"any number counts; the colours by index",
       {{"isPercentOnIcon", integer(2)},
        {"isSixStyleProgress", integer(1)},
        {"percentOnIconTintColor", integer(3)},
        {"progressTintColor", integer(4)}},
       false, true, true, true, UIColor::greenColor(), UIColor::blueColor()},
      {"an index out of range gives no colour: black text, the bar's own tint",
       {{"isPercentOnIcon", boolean(true)},
        {"percentOnIconTintColor", integer(99)},
        {"progressTintColor", integer(-1)}},
       false, true, false, true, UIColor::blackColor(), nullptr},
      {"values that are no numbers read as missing",
       {{"isDefaultStyleProgress", NSStr("yes")},
        {"isPercentOnIcon", NSStr("yes")},
        {"percentOnIconTintColor", NSStr("3")}},
       false, false, false, true, red, red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    removePrefs();
    if (!c.prefs.empty()) writePrefs(c.prefs, PlistFormat::XML);
    const auto cell = showPreview();
    ASSERT_NE(cell, nullptr);
    tapAnimate(cell);
    runFor(0.25 + ZentakPreviewCell::kTickInterval);
    ASSERT_EQ(cell->progressLabel()->textOrEmpty(), "  0%");

    const auto overlay = cell->progressOverlay();
    EXPECT_EQ(!overlay->isEffectivelyHidden() && overlay->window() != nullptr, c.overlay);
    EXPECT_EQ(overlay->superview() != nullptr, c.overlay);
    EXPECT_EQ(!cell->progressLabel()->isEffectivelyHidden(), c.label);
    EXPECT_EQ(!cell->progressView()->isEffectivelyHidden(), c.bar);
    EXPECT_EQ(sameColor(cell->progressLabel()->backgroundColor(), kDarkPatch), c.patch);
    EXPECT_EQ(colorOf(cell->progressLabel()->textColor()), colorOf(c.labelColor));
    EXPECT_EQ(colorOf(cell->progressView()->progressTintColor()), colorOf(c.barColor));
    runFor(5);
    EXPECT_EQ(cell->phase(), ZentakPreviewCell::Phase::Rest);
  }
}

TEST_F(ZentakPreviewCellTest, TheSystemStyleIsReadAgainAtEveryTick) {
  writePrefs({{"isDefaultStyleProgress", boolean(true)}}, PlistFormat::XML);
  const auto cell = showPreview();
  ASSERT_NE(cell, nullptr);
  tapAnimate(cell);
  runFor(0.25 + 10 * ZentakPreviewCell::kTickInterval);
  EXPECT_FALSE(sameColor(cell->progressLabel()->backgroundColor(), kDarkPatch));
  removePrefs();
  runFor(ZentakPreviewCell::kTickInterval);
  EXPECT_TRUE(sameColor(cell->progressLabel()->backgroundColor(), kDarkPatch));
  // The overlay chosen at the tap stays for the run.
  EXPECT_FALSE(cell->progressOverlay()->isEffectivelyHidden());
}

TEST_F(ZentakPreviewCellTest, ASecondRunStartsAfresh) {
  writePrefs({{"isDefaultStyleProgress", boolean(true)}, {"isPercentOnIcon", boolean(true)}}, PlistFormat::XML);
  const auto cell = showPreview();
  ASSERT_NE(cell, nullptr);
  tapAnimate(cell);
  runFor(5);
  const auto first = cell->progressOverlay();
  writePrefs({{"isPercentOnIcon", boolean(true)}, {"percentOnIconTintColor", integer(1)}}, PlistFormat::XML);
  tapAnimate(cell);
  runFor(0.25 + ZentakPreviewCell::kTickInterval);
  EXPECT_NE(cell->progressOverlay(), first);
  EXPECT_EQ(first->superview(), nullptr);  // the rested overlay leaves the icon
  EXPECT_EQ(cell->progressOverlay()->progress(), 0.005f);
  EXPECT_EQ(cell->progressLabel()->textOrEmpty(), "  0%");
  EXPECT_EQ(colorOf(cell->progressLabel()->textColor()), colorOf(UIColor::whiteColor()));
  EXPECT_TRUE(sameColor(cell->progressLabel()->backgroundColor(), kDarkPatch));
}

// A disabled button takes no tap, and an animate: sent all the same during a run starts nothing:
// the run ends on time and the cell rests for good.
TEST_F(ZentakPreviewCellTest, NoSecondRunWhileOneIsGoing) {
  const auto cell = showPreview();
  ASSERT_NE(cell, nullptr);
  tapAnimate(cell);
  for (NSTimeInterval t : {0.1, 0.2, 2.0}) {
    runFor(t);
    tapAnimate(cell);
    send(cell, "animate:"_sel, id(cell->animateButton()));
  }
  runFor(4.4 - elapsed());
  EXPECT_FALSE(cell->animateButton()->isEnabled());
  runFor(0.2);  // one run's length after the first tap, not more
  EXPECT_TRUE(cell->animateButton()->isEnabled());
  const float rested = cell->progressOverlay()->progress();
  runFor(2);
  EXPECT_EQ(cell->progressOverlay()->progress(), rested);
  EXPECT_EQ(cell->phase(), ZentakPreviewCell::Phase::Rest);
}

TEST_F(ZentakPreviewCellTest, ATickOutsideARunChangesNothing) {
  const auto cell = showPreview();
  ASSERT_NE(cell, nullptr);
  send(cell, "updateProgress"_sel);
  EXPECT_EQ(cell->progressOverlay(), nullptr);
  EXPECT_EQ(cell->progressLabel()->textOrEmpty(), "");
  tapAnimate(cell);
  send(cell, "updateProgress"_sel);  // still opening
  EXPECT_EQ(cell->progressOverlay()->progress(), 0);
}

// The timer and the delayed steps keep a cell its list has dropped until the run has ended; then
// nothing holds it.
TEST_F(ZentakPreviewCellTest, ADroppedCellFinishesItsRunAndIsFreed) {
  for (NSTimeInterval dropAfter : {0.0, 0.1, 2.0, 4.3}) {
    SCOPED_TRACE(dropAfter);
    auto cell = showPreview();
    ASSERT_NE(cell, nullptr);
    tapAnimate(cell);
    runFor(dropAfter);
    const std::weak_ptr<ZentakPreviewCell> weak = cell;
    const std::weak_ptr<DownloadProgressOverlayView> overlay = cell->progressOverlay();
    cell.reset();
    closeRows();
    ASSERT_FALSE(weak.expired());
    runFor(4.6 - dropAfter);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(overlay.expired());
  }
  EXPECT_FALSE(NSRunLoop::mainRunLoop().runUntilIdle());
}

TEST_F(ZentakPreviewCellTest, ViewsAndFramesOnPhonesAndTablets) {
  const struct {
    NSInteger idiom;
    CGRect icon, button;
  } devices[] = {
      {UIUserInterfaceIdiomPhone, CGRectMake(120, 0, 80, 80), CGRectMake(100, 80, 120, 40)},
      // The cell is 320 points wide when it is made: half of it moves both views right.
      {UIUserInterfaceIdiomPad, CGRectMake(280, 0, 80, 80), CGRectMake(260, 80, 120, 40)},
  };
  for (const auto& d : devices) {
    SCOPED_TRACE(d.idiom);
    setDevice(d.idiom);
    const auto cell = showPreview();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->icon()->frame(), d.icon);
    EXPECT_EQ(cell->icon()->superview(), cell);
    EXPECT_EQ(cell->animateButton()->frame(), d.button);
    EXPECT_EQ(cell->animateButton()->superview(), cell);
    // The label covers the icon and the bar lies inside it, clipped to its rounded square.
    EXPECT_EQ(cell->progressLabel()->frame(), CGRectMake(0, 0, 80, 80));
    EXPECT_EQ(cell->progressView()->frame(), CGRectMake(10, 75, 58, 20));
    const auto& inIcon = cell->icon()->subviews();
    ASSERT_EQ(inIcon.size(), 2u);
    EXPECT_EQ(inIcon[0], cell->progressLabel());
    EXPECT_EQ(inIcon[1], cell->progressView());
    EXPECT_TRUE(cell->progressView()->isHidden());
    EXPECT_EQ(cell->icon()->layer()->cornerRadius(), 15);
    EXPECT_TRUE(cell->icon()->layer()->masksToBounds());
    ASSERT_NE(cell->icon()->image(), nullptr);
    EXPECT_EQ(cell->icon()->image()->size(), CGSizeMake(80, 80));
    EXPECT_EQ(colorOf(cell->progressLabel()->textColor()), colorOf(UIColor::whiteColor()));
    EXPECT_EQ(cell->progressLabel()->textAlignment(), NSTextAlignmentCenter);
    EXPECT_EQ(colorOf(cell->backgroundColor()), colorOf(UIColor::clearColor()));

    const auto& button = cell->animateButton();
    EXPECT_EQ(button->buttonType(), UIButtonTypeSystem);
    EXPECT_EQ(button->titleForState(UIControlStateNormal), "Animate");
    EXPECT_EQ(button->titleForState(UIControlStateHighlighted), "Animate");
    EXPECT_EQ(button->currentTitle(), "Animate");
    EXPECT_EQ(colorOf(button->titleColorForState(UIControlStateNormal)), colorOf(UIColor::whiteColor()));
    EXPECT_EQ(colorOf(button->tintColor()), colorOf(UIColor::blueColor()));
    EXPECT_TRUE(button->isSelected());
  }
}

TEST_F(ZentakPreviewCellTest, AMissingIconLeavesTheIconEmpty) {
  removePictures();
  const auto cell = showPreview();
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->icon()->image(), nullptr);
  tapAnimate(cell);
  runFor(5);
  EXPECT_TRUE(cell->animateButton()->isEnabled());
}

}  // namespace
