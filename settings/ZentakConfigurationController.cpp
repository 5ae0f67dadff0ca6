#include "ZentakConfigurationController.h"

#include "BundleUI.h"
#include "ColorRows.h"
#include "SettingsAccess.h"
#include "SettingsMirror.h"
#include "SpecifierLists.h"

#include "common/MoreColors.h"
#include "foundation/RunLoop.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationItem.h"
#include "uikit/UISegmentedControl.h"
#include "uikit/UISwitch.h"
#include "uikit/UITableView.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr const char* kTitle = "Configuration";
constexpr const char* kTitleImage = "configuration.png";
constexpr NSInteger kNoSection = -1;
constexpr NSInteger kNoTag = -1;
constexpr CGFloat kStyleLabelHeight = 44;

// The switches by tag: the key each one writes, the mirror's field it shows, and the section
// whose rows it governs when it is that section's master.
struct SwitchSetting {
  const char* key;
  bool SettingsMirror::*field;
  NSInteger masterOfSection;
};
constexpr std::array<SwitchSetting, 7> kSwitches = {{
    {"isIconDoubleTap", &SettingsMirror::isIconDoubleTap, 0},
    {"isAutoDismissAfterComplete", &SettingsMirror::isAutoDismissAfterComplete, kNoSection},
    {"isIconOnAlert", &SettingsMirror::isIconOnAlert, kNoSection},
    {"isSixStyleProgress", &SettingsMirror::isSixStyleProgress, 1},
    {"isPercentOnIcon", &SettingsMirror::isPercentOnIcon, 2},
    {"isDefaultStyleProgress", &SettingsMirror::isDefaultStyleProgress, kNoSection},
    {"isAlarmEta", &SettingsMirror::isAlarmEta, 4},
}};

// The segmented controls by tag: the key, the mirror's field and the segments in index order.
struct SegmentSetting {
  const char* key;
  std::int32_t SettingsMirror::*field;
  std::vector<std::string> items;
};
const std::array<SegmentSetting, 3>& segmentSettings() {
  static const std::array<SegmentSetting, 3> settings = {{
      {"progressBarStyle", &SettingsMirror::progressBarStyle, {"Bar", "Ring", "Stripe"}},
      {"percentOnIconStyle", &SettingsMirror::percentOnIconStyle, {"Percent", "Size", "Time"}},
      {"alarmEtaStyle", &SettingsMirror::alarmEtaStyle, {"Short", "Long"}},
  }};
  return settings;
}

enum class Accessory { Switch, Segments, StyleLabel, Swatch };

// One row: its label and icon, what stands at its right edge, the tag of its control, and for the
// three link rows the screen they open and (for the swatches) the colour index they show.
struct Row {
  const char* label;
  const char* icon;
  Accessory accessory;
  NSInteger tag = kNoTag;
  const char* detailClass = nullptr;
  std::int32_t SettingsMirror::*colorIndex = nullptr;
};

constexpr Row kDoubleTapRows[] = {
    {"Double tap gesture", "doubleTap.png", Accessory::Switch, 0},
    {"Auto dismiss", "autoDismiss.png", Accessory::Switch, 1},
    {"Alert Style", "alertStyle.png", Accessory::StyleLabel, kNoTag, "AlertStyleViewController"},
    {"Icon on alert", "alertIcon.png", Accessory::Switch, 2},
};
constexpr Row kProgressRows[] = {
    {"Progress Indicator", "classicProgress.png", Accessory::Switch, 3},
    {"Style", "progressStyle.png", Accessory::Segments, 0},
    {"Progress Color", "classicProgressColor.png", Accessory::Swatch, kNoTag, "ProgressTintSettingsController",
     &SettingsMirror::progressTintColor},
};
constexpr Row kLabelRows[] = {
    {"Label On Icon", "labelOnIcon.png", Accessory::Switch, 4},
    {"Style", "labelStyle.png", Accessory::Segments, 1},
    {"Label Color", "labelOnIconColor.png", Accessory::Swatch, kNoTag, "PercentOnIconTintSettingsController",
     &SettingsMirror::percentOnIconTintColor},
};
constexpr Row kDefaultProgressRows[] = {
    {"Default Progress", "defaultProgress.png", Accessory::Switch, 5},
};
constexpr Row kAlarmRows[] = {
    {"Alarm ETA", "alarmETA.png", Accessory::Switch, 6},
    {"ETA Style", "alarmETAStyle.png", Accessory::Segments, 2},
};

// Row 0 of every section is its master switch.
struct Section {
  std::span<const Row> rows;
  const char* header;
  const char* footer;
};
constexpr std::array<Section, ZentakConfigurationController::kSectionCount> kSections = {{
    {kDoubleTapRows, "Configuration", "Double tap on downloading icon to present information alert."},
    {kProgressRows, nullptr, "Progress indicator, 'Bar' is iOS 6 style 'Classic Progress Bar'."},
    {kLabelRows, nullptr, "Label on icon, display percent or size label on downloading icon."},
    {kDefaultProgressRows, nullptr, "Default iOS 7/8 progress style."},
    {kAlarmRows, nullptr, "Optionally add estimated time to alarms."},
}};

const Section* sectionAt(NSInteger section) {
  if (section < 0 || section >= ZentakConfigurationController::kSectionCount) return nullptr;
  return &kSections[static_cast<std::size_t>(section)];
}

const Row* rowAt(const id& indexPath) {
  const Section* section = sectionAt(sectionOf(indexPath));
  const NSInteger row = rowOf(indexPath);
  if (!section || row < 0 || static_cast<std::size_t>(row) >= section->rows.size()) return nullptr;
  return &section->rows[static_cast<std::size_t>(row)];
}

bool isMaster(const Row& row, const Section& section) { return &row == &section.rows.front(); }

bool isLink(const Row& row) { return row.detailClass != nullptr; }

// The value a section's master switch shows, which decides whether its other rows are live.
bool masterIsOn(const Section& section) {
  return settingsMirror().*kSwitches[static_cast<std::size_t>(section.rows.front().tag)].field;
}

// The swatches show index 1 as black and the fallback as white; every other index as colorInt
// gives it.
UIColorRef swatchColor(std::int32_t index) {
  if (index == 1) return UIColor::blackColor();
  return colorInt(index, UIColor::whiteColor());
}

std::string alertStyleName(std::int32_t alertSelected) {
  switch (alertSelected) {
    case 0: return "White Style";
    case 1: return "Dark Style";
    case 2: return "Custom Style";
    default: return "";
  }
}

UIViewRef makeStyleLabel() {
  const std::string text = alertStyleName(settingsMirror().alertSelected);
  const UILabelRef label = UILabel::make();
  label->setText(text);
  label->setTextColor(UIColor::lightGrayColor());
  label->setFrame(CGRectMake(0, 0, label->font()->widthOfText(text), kStyleLabelHeight));
  return label;
}

// A new control for a row every time it is built, showing the mirror's value and sending its
// changes to the screen.
UIViewRef makeAccessory(const Row& row, const id& screen) {
  const SettingsMirror& mirror = settingsMirror();
  switch (row.accessory) {
    case Accessory::Switch: {
      const UISwitchRef toggle = UISwitch::make();
      toggle->setOn(mirror.*kSwitches[static_cast<std::size_t>(row.tag)].field);
      toggle->addTarget(screen, "switchChanged:"_sel, UIControlEventValueChanged);
      return toggle;
    }
    case Accessory::Segments: {
      const SegmentSetting& setting = segmentSettings()[static_cast<std::size_t>(row.tag)];
      const UISegmentedControlRef segments = UISegmentedControl::withItems(setting.items);
      segments->setSelectedSegmentIndex(mirror.*setting.field);
      segments->addTarget(screen, "segmentChanged:"_sel, UIControlEventValueChanged);
      return segments;
    }
    case Accessory::StyleLabel:
      return makeStyleLabel();
    case Accessory::Swatch:
      return std::dynamic_pointer_cast<UIView>(makeSwatch(swatchColor(mirror.*row.colorIndex)));
  }
  return nullptr;
}

// Cells come from one pool for every row, so each build sets every property afresh.
void configureCell(UITableViewCell& cell, const Row& row, const Section& section, const id& screen) {
  cell.textLabel()->setText(std::string(row.label));
  cell.imageView()->setImage(bundleTemplateImage(row.icon));
  const UIViewRef control = makeAccessory(row, screen);
  const bool live = isMaster(row, section) || masterIsOn(section);
  if (live && row.tag != kNoTag) control->setTag(row.tag);
  cell.setAccessoryView(live ? control : nullptr);
  // The link rows' style label or swatch stands where the chevron would.
  cell.setAccessoryType(live && isLink(row) ? UITableViewCellAccessoryDisclosureIndicator
                                            : UITableViewCellAccessoryNone);
  cell.contentView()->setAlpha(live ? 1.0f : ZentakConfigurationController::kDimmedAlpha);
  cell.setUserInteractionEnabled(live);
}

// A cell the table asks for outside the layout shows nothing of another row.
void clearCell(UITableViewCell& cell) {
  cell.textLabel()->setText(std::nullopt);
  cell.imageView()->setImage(nullptr);
  cell.setAccessoryView(nullptr);
  cell.setAccessoryType(UITableViewCellAccessoryNone);
  cell.contentView()->setAlpha(1.0f);
  cell.setUserInteractionEnabled(true);
}

}  // namespace

ZentakConfigurationController::ZentakConfigurationController(Class cls) : PSViewController(cls) {}

Class ZentakConfigurationController::staticClass() {
  using Self = ZentakConfigurationController;
  static const Class cls =
      ClassBuilder<Self>("ZentakConfigurationController", PSViewController::staticClass())
          .method<&Self::init>("init")
          .method<&Self::loadView>("loadView")
          .method<&Self::viewDidLoad>("viewDidLoad")
          .method<&Self::viewWillAppear>("viewWillAppear:")
          .method<&Self::viewDidAppear>("viewDidAppear:")
          .method<&Self::loadSettings>("loadSettings")
          .method<&Self::tableView>("tableView")
          .method<&Self::setTableView>("setTableView:")
          .method<&Self::numberOfSectionsInTableView>("numberOfSectionsInTableView:")
          .method<&Self::numberOfRowsInSection>("tableView:numberOfRowsInSection:")
          .method<&Self::titleForHeaderInSection>("tableView:titleForHeaderInSection:")
          .method<&Self::titleForFooterInSection>("tableView:titleForFooterInSection:")
          .imp("tableView:titleAlignmentForHeaderInSection:", &centeredTitleAlignment)
          .imp("tableView:titleAlignmentForFooterInSection:", &centeredTitleAlignment)
          .method<&Self::cellForRowAtIndexPath>("tableView:cellForRowAtIndexPath:")
          .method<&Self::shouldHighlightRowAtIndexPath>("tableView:shouldHighlightRowAtIndexPath:")
          .method<&Self::didSelectRowAtIndexPath>("tableView:didSelectRowAtIndexPath:")
          .method<&Self::switchChanged>("switchChanged:")
          .method<&Self::segmentChanged>("segmentChanged:")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(ZentakConfigurationController)

// ---------------------------------------------------------------------------------------------
// Life cycle

id ZentakConfigurationController::init() {
  const id self = PSViewController::init();
  if (!self) return nullptr;
  setTitle(std::string(kTitle));
  // Asking for the view's tint loads the view, and with it the settings.
  tintSwitchesInside(object_getClass(this), view()->tintColor());
  navigationItem()->setTitleView(
      std::dynamic_pointer_cast<UIView>(titleImageView(templateImage(kBindleBundlePath + std::string(kTitleImage)))));
  return self;
}

void ZentakConfigurationController::loadView() { makeOwnTable(*this); }

void ZentakConfigurationController::viewDidLoad() {
  PSViewController::viewDidLoad();
  send(tableView(), "registerClass:forCellReuseIdentifier:"_sel, UITableViewCell::staticClass(),
       id(NSStr(kReuseIdentifier)));
  loadSettings();
}

void ZentakConfigurationController::viewWillAppear(bool animated) {
  PSViewController::viewWillAppear(animated);
  // The step holds the screen until it has run, so it never finds it gone.
  const id self = shared_from_this();
  dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<std::int64_t>(kTintDelay * NSEC_PER_SEC)),
                 dispatch_get_main_queue(), [self] { applyAccentTints(self); });
  loadSettings();
}

void ZentakConfigurationController::viewDidAppear(bool animated) {
  PSViewController::viewDidAppear(animated);
  // Changes made on the pushed screens show on return.
  send(tableView(), "reloadData"_sel);
}

void ZentakConfigurationController::loadSettings() { prefs_ = readPreferencesIntoMirror(); }

id ZentakConfigurationController::tableView() { return send<id>(this, "view"_sel); }

// ---------------------------------------------------------------------------------------------
// The table

NSInteger ZentakConfigurationController::numberOfSectionsInTableView(id) { return kSectionCount; }

NSInteger ZentakConfigurationController::numberOfRowsInSection(id, NSInteger section) {
  const Section* s = sectionAt(section);
  return s ? static_cast<NSInteger>(s->rows.size()) : 0;
}

id ZentakConfigurationController::titleForHeaderInSection(id, NSInteger section) {
  const Section* s = sectionAt(section);
  return s && s->header ? NSStr(s->header) : nullptr;
}

id ZentakConfigurationController::titleForFooterInSection(id, NSInteger section) {
  const Section* s = sectionAt(section);
  return s ? NSStr(s->footer) : nullptr;
}

id ZentakConfigurationController::cellForRowAtIndexPath(id table, id indexPath) {
  const UITableViewCellRef cell = dequeueRow(table, kReuseIdentifier, indexPath);
  if (!cell) return nullptr;
  const Row* row = rowAt(indexPath);
  if (!row) {
    clearCell(*cell);
    return cell;
  }
  configureCell(*cell, *row, *sectionAt(sectionOf(indexPath)), shared_from_this());
  return cell;
}

bool ZentakConfigurationController::shouldHighlightRowAtIndexPath(id, id indexPath) {
  const Row* row = rowAt(indexPath);
  return row && isLink(*row);
}

void ZentakConfigurationController::didSelectRowAtIndexPath(id table, id indexPath) {
  send(table, "deselectRowAtIndexPath:animated:"_sel, indexPath, true);
  const Row* row = rowAt(indexPath);
  if (!row || !isLink(*row)) return;
  // The screens are found by name, so a bundle without one of them leaves its row inert.
  const Class cls = objc_getClass(row->detailClass);
  if (cls == nullptr) return;
  const id controller = send<id>(send<id>(cls, "alloc"_sel), "init"_sel);
  if (controller) send(this, "pushController:"_sel, controller);
}

// ---------------------------------------------------------------------------------------------
// Changes

void ZentakConfigurationController::switchChanged(id sender) {
  const auto toggle = std::dynamic_pointer_cast<UISwitch>(sender);
  if (!toggle || toggle->tag() < 0 || toggle->tag() >= static_cast<NSInteger>(kSwitches.size())) return;
  const SwitchSetting& setting = kSwitches[static_cast<std::size_t>(toggle->tag())];
  if (!prefs_) loadSettings();
  setBoolPreference(*prefs_, setting.key, toggle->isOn());
  writeAndReload();
  // A master rebuilds the rows it governs, dimmed or live.
  if (setting.masterOfSection != kNoSection)
    send(tableView(), "reloadSections:withRowAnimation:"_sel,
         id(NSIndexSet::indexSetWithIndex(static_cast<NSUInteger>(setting.masterOfSection))),
         static_cast<NSInteger>(UITableViewRowAnimationAutomatic));
}

void ZentakConfigurationController::segmentChanged(id sender) {
  const auto segments = std::dynamic_pointer_cast<UISegmentedControl>(sender);
  const auto& settings = segmentSettings();
  if (!segments || segments->tag() < 0 || segments->tag() >= static_cast<NSInteger>(settings.size())) return;
  const SegmentSetting& setting = settings[static_cast<std::size_t>(segments->tag())];
  if (!prefs_) loadSettings();
  setIntPreference(*prefs_, setting.key, static_cast<std::int32_t>(segments->selectedSegmentIndex()));
  writeAndReload();
}

// The whole working copy goes to the file (which posts the settings notification), and the
// mirror then holds what is stored: after a failed write, the old file's values.
void ZentakConfigurationController::writeAndReload() {
  writePreferences(*prefs_);
  loadSettings();
}
