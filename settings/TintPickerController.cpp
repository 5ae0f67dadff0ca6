/*
 * Drives a colour picker screen whose TintPickerKind supplies the preference key, the notification
 * name and the functions that make, colour, step and rest its preview. init puts the preview in
 * the navigation bar, loadView makes the table, and viewDidLoad colours the preview from the
 * stored index. Choosing a row recolours the preview, writes the index and then notifies. The
 * Preview button starts a repeating timer that a delayed block on the main queue ends. Neither
 * path tests which picker it serves, so a difference between the two belongs in the kind.
 */
#include "TintPickerController.h"

#include "BundleUI.h"
#include "ColorRows.h"
#include "SettingsAccess.h"
#include "common/MoreColors.h"
#include "components/BlockTimer.h"
#include "foundation/NotificationCenter.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationItem.h"
#include "uikit/UIProgressView.h"

#include <cstdio>
#include <memory>

namespace {

// ---------------------------------------------------------------------------------------------
// The progress picker's preview: a bar at rest at 0.3, stepping by 0.05 a tick.

constexpr float kBarAtRest = 0.3f;

std::shared_ptr<UIView> makeBar() {
  const UIProgressViewRef bar = UIProgressView::make(CGRectMake(20, 22, 280, 20));
  bar->setProgress(kBarAtRest);
  return bar;
}

void colorBar(UIView& preview, const UIColorRef& color) { send(&preview, "setProgressTintColor:"_sel, id(color)); }

// Unanimated, so the bar shows the tick's value at once; restBar animates instead, and the bar
// glides back to 0.3 from wherever the run left it.
void stepBar(UIView& preview, float value) { send(&preview, "setProgress:animated:"_sel, value, false); }

void restBar(UIView& preview) { send(&preview, "setProgress:animated:"_sel, kBarAtRest, true); }

// ---------------------------------------------------------------------------------------------
// The label picker's preview: "0%" at rest, counting a percent a tick.

constexpr const char* kLabelAtRest = "0%";

std::shared_ptr<UIView> makeLabel() {
  const UILabelRef label = UILabel::make(CGRectMake(3, 0, 60, 60));
  label->setTextColor(UIColor::whiteColor());
  label->setTextAlignment(NSTextAlignmentCenter);
  label->setText(std::string(kLabelAtRest));
  return label;
}

void colorLabel(UIView& preview, const UIColorRef& color) { send(&preview, "setTextColor:"_sel, id(color)); }

void stepLabel(UIView& preview, float count) {
  char text[32];
  // Rounded to no decimals: a count of 7.0 becomes "7%".
  std::snprintf(text, sizeof text, "%.f%%", static_cast<double>(count));
  send(&preview, "setText:"_sel, id(NSStr(text)));
}

void restLabel(UIView& preview) { send(&preview, "setText:"_sel, id(NSStr(kLabelAtRest))); }

// The "Preview" button, or whatever else started the run when it can be disabled.
void setSenderEnabled(const id& sender, bool enabled) {
  if (respondsToSelector(sender, "setEnabled:"_sel)) send(sender, "setEnabled:"_sel, enabled);
}

}  // namespace

// The step is added once a tick to a value that starts at 0, not at the resting look: the bar's
// first ticks show about 0.05 and 0.1, the label's "1%" and "2%".
const TintPickerKind kProgressTintPicker = {"progressTintColor", "didChangeColor", &makeBar, &colorBar, 0.05,
                                            &stepBar, &restBar};
const TintPickerKind kLabelTintPicker = {"percentOnIconTintColor", "didChangePercentTintColor", &makeLabel, &colorLabel,
                                         1.0, &stepLabel, &restLabel};

TintPickerController::TintPickerController(Class cls, const TintPickerKind& kind)
    : PSViewController(cls), kind_(kind) {}

id TintPickerController::init() {
  id self = UIViewController::init();
  if (!self) return nullptr;
  navigationItem()->setRightBarButtonItem(
      UIBarButtonItem::withTitle("Preview", UIBarButtonItemStyleBordered, self, "animateTapped:"_sel));
  // Made here rather than with the view, so viewDidLoad already has a preview to colour.
  preview_ = kind_.makePreview();
  navigationItem()->setTitleView(preview_);
  const auto* names = dynamic_cast<const NSArray*>(colorNames_.get());
  if (names == nullptr || names->count() == 0) colorNames_ = colorNamesArray();
  return self;
}

void TintPickerController::loadView() { makeOwnTable(*this); }

void TintPickerController::viewDidLoad() {
  UIViewController::viewDidLoad();
  // Must come before the first row is asked for: dequeuing with an index path raises an exception
  // for an identifier that has no registered class.
  if (const UITableViewRef table = ownTable(*this))
    table->registerClassForCellReuseIdentifier(UITableViewCell::staticClass(), kCellIdentifier);
  showStoredColor();
}

// No fallback colour: with index 0 the preview keeps the view's own look.
void TintPickerController::showStoredColor() {
  if (preview_) kind_.showColor(*preview_, colorInt(readIntPreference(kind_.key), nullptr));
}

id TintPickerController::tableView() const { return viewIfLoaded(); }

NSInteger TintPickerController::numberOfSections(id) { return 1; }

NSInteger TintPickerController::numberOfRows(id, NSInteger) { return kRowCount; }

CGFloat TintPickerController::heightForRow(id, id) { return kRowHeight; }

// No row carries a check mark: the stored choice shows in the preview only.
id TintPickerController::cellForRow(id table, id indexPath) {
  const UITableViewCellRef cell = dequeueRow(table, kCellIdentifier, indexPath);
  if (cell) showColorRow(*cell, colorNames_, rowOf(indexPath));
  return cell;
}

void TintPickerController::didSelectRow(id table, id indexPath) {
  send(table, "deselectRowAtIndexPath:animated:"_sel, indexPath, true);
  const auto index = static_cast<std::int32_t>(rowOf(indexPath));
  // Only the index is stored, not this colour, so for the random row a later reader of the file
  // draws a colour of its own.
  if (preview_) kind_.showColor(*preview_, colorInt(index, nullptr));
  changePreferences([&](NSMutableDictionary& prefs) { setIntPreference(prefs, kind_.key, index); });
  // After the write, so a group cell reading the file now finds the new colour.
  NSNotificationCenter::defaultCenter()->postNotificationName(kind_.notification, nullptr);
}

void TintPickerController::animateTapped(id sender) {
  // Each run has a value of its own, so a run never continues from the last.
  auto value = std::make_shared<float>(0.0f);
  // The timer's block holds the controller weakly, so the repeating timer does not keep it alive;
  // a tick that finds it gone does nothing.
  const std::weak_ptr<Object> weakSelf = weak_from_this();
  const TintPickerKind& kind = kind_;
  const BlockTimerRef timer = BlockTimer::scheduledTimerWithTimeInterval(
      kStepInterval, true, weakSelf, [weakSelf, value, &kind](BlockTimer&) {
        const auto self = std::static_pointer_cast<TintPickerController>(weakSelf.lock());
        if (!self || !self->preview_) return;
        *value = static_cast<float>(static_cast<double>(*value) + kind.step);
        kind.showStep(*self->preview_, *value);
      });
  // Stays disabled until the run ends, so a second tap cannot start an overlapping run.
  setSenderEnabled(sender, false);
  const auto self = std::static_pointer_cast<TintPickerController>(shared_from_this());
  // This block holds the controller, timer and sender strongly, so leaving the screen in mid-run
  // still ends with the timer stopped and the sender enabled again.
  dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<std::int64_t>(kRunDuration * NSEC_PER_SEC)),
                 dispatch_get_main_queue(), [self, timer, sender] {
                   // Stopped before the preview is put to rest, so no later tick can overwrite the
                   // resting look.
                   timer->invalidate();
                   if (self->preview_) self->kind_.rest(*self->preview_);
                   setSenderEnabled(sender, true);
                 });
}
