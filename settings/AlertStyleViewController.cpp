#include "AlertStyleViewController.h"

#include "BundleUI.h"
#include "ColorRows.h"
#include "SettingsAccess.h"
#include "common/AlertTheme.h"
#include "common/MoreColors.h"
#include "common/Prefs.h"
#include "components/ThemedAlertView.h"
#include "uikit/UINavigationItem.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <string>

namespace {

constexpr const char* kTitle = "Alert Style";
constexpr const char* kTitleImage = "alertStyle.png";
constexpr const char* kSelectedKey = "alertSelected";
constexpr const char* kTextColorKey = "alertTextColor";
constexpr const char* kColorRowKey = "alertStyle";
constexpr const char* kColorKey = "alertColor";
constexpr const char* kAlphaKey = "alertAlpha";

constexpr NSInteger kSectionsWithCustomStyle = 4;
constexpr NSInteger kOpacityRows = 2;
constexpr NSInteger kSliderRow = 0;
constexpr CGFloat kControlX = 20;
constexpr CGFloat kControlWidthInset = 25;
constexpr CGFloat kSliderHeight = 10;
constexpr CGFloat kFieldHeight = 30;

constexpr const char* kDemoTitle = "Demo Alert!";
constexpr const char* kDemoMessage =
    "Downloading Info will be here, this is just a preview of an alert so that you can easily check how will it look "
    "like.";
constexpr const char* kDemoDismiss = "Dismiss";

// The reuse identifier of each kind of row.
const char* identifierOf(NSInteger section, NSInteger row) {
  switch (section) {
    case AlertStyleViewController::kStyleSection: return "StyleCell";
    case AlertStyleViewController::kTextColorSection: return "DefaultStyleCell";
    case AlertStyleViewController::kOpacitySection: return row == kSliderRow ? "OpacityCell" : "AlphaFieldCell";
    case AlertStyleViewController::kColorSection: return "ColorCell";
    default: return "StyleCell";
  }
}
constexpr const char* kIdentifiers[] = {"StyleCell", "DefaultStyleCell", "OpacityCell", "AlphaFieldCell", "ColorCell"};

id textArray(std::initializer_list<const char*> texts) {
  std::vector<id> items;
  for (const char* text : texts) items.push_back(NSStr(text));
  return NSArray::make(std::move(items));
}

bool isEmptyArray(const id& value) {
  const auto* array = dynamic_cast<const NSArray*>(value.get());
  return array == nullptr || array->count() == 0;
}

NSInteger countOf(const id& value) {
  const auto* array = dynamic_cast<const NSArray*>(value.get());
  return array ? static_cast<NSInteger>(array->count()) : 0;
}

std::string opacityText(float alpha) {
  char text[64];
  std::snprintf(text, sizeof text, "%.02f", static_cast<double>(alpha));
  return text;
}

// The number a typed text begins with, after any white space: digits with an optional sign,
// fraction and exponent, as a user writes one. 0 when the text begins with no number, or with one
// no single-precision value holds: the alert's opacity is only ever a plain finite number.
float leadingNumber(const std::string& text) {
  const auto digitsFrom = [&](std::size_t i) {
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i;
  };
  std::size_t start = 0;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  const bool negative = start < text.size() && text[start] == '-';
  if (negative || (start < text.size() && text[start] == '+')) ++start;
  std::size_t end = digitsFrom(start);
  bool anyDigit = end > start;
  if (end < text.size() && text[end] == '.') {
    const std::size_t fractionEnd = digitsFrom(end + 1);
    anyDigit = anyDigit || fractionEnd > end + 1;
    end = fractionEnd;
  }
  if (!anyDigit) return 0;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    std::size_t exponent = end + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    if (const std::size_t exponentEnd = digitsFrom(exponent); exponentEnd > exponent) end = exponentEnd;
  }
  float value = 0;
  const auto [last, error] = std::from_chars(text.data() + start, text.data() + end, value);
  if (error != std::errc() || last != text.data() + end) return 0;
  return negative ? -value : value;
}

}  // namespace

AlertStyleViewController::AlertStyleViewController(Class cls) : PSViewController(cls) {}

Class AlertStyleViewController::staticClass() {
  using Self = AlertStyleViewController;
  static const Class cls =
      ClassBuilder<Self>("AlertStyleViewController", PSViewController::staticClass())
          .method<&Self::init>("init")
          .method<&Self::loadView>("loadView")
          .method<&Self::viewDidLoad>("viewDidLoad")
          .method<&Self::viewWillAppear>("viewWillAppear:")
          .method<&Self::tableView>("tableView")
          .method<&Self::updateColor>("updateColor:toColor:")
          .method<&Self::numberOfSections>("numberOfSectionsInTableView:")
          .method<&Self::numberOfRows>("tableView:numberOfRowsInSection:")
          .method<&Self::cellForRow>("tableView:cellForRowAtIndexPath:")
          .method<&Self::didSelectRow>("tableView:didSelectRowAtIndexPath:")
          .method<&Self::titleForHeader>("tableView:titleForHeaderInSection:")
          .method<&Self::titleForFooter>("tableView:titleForFooterInSection:")
          .method<&Self::shouldHighlightRow>("tableView:shouldHighlightRowAtIndexPath:")
          .method<&Self::heightForRow>("tableView:heightForRowAtIndexPath:")
          .method<&Self::animateTapped>("animateTapped:")
          .method<&Self::alphaChanged>("alphaChanged:")
          .method<&Self::textFieldShouldReturn>("textFieldShouldReturn:")
          .method<&Self::textFieldDidEndEditing>("textFieldDidEndEditing:")
          .method<&Self::padDone>("padDone:")
          .method<&Self::padCancel>("padCancel:")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(AlertStyleViewController)

id AlertStyleViewController::init() {
  id self = UIViewController::init();
  if (!self) return nullptr;
  setTitle(std::string(kTitle));
  send(navigationItem(), "setTitleView:"_sel, titleImageView(bundleTemplateImage(kTitleImage)));
  // Placed in the navigation bar, beside the swatch, by updateColor:toColor:.
  previewItem_ = UIBarButtonItem::withTitle("Preview", UIBarButtonItemStyleBordered, self, "animateTapped:"_sel);
  return self;
}

void AlertStyleViewController::loadView() {
  makeOwnTable(*this);
  if (isEmptyArray(styles_)) styles_ = textArray({"White Style", "Dark Style", "Custom Style"});
  if (isEmptyArray(textColors_)) textColors_ = textArray({"White", "Dark"});
  if (isEmptyArray(colorNames_)) colorNames_ = colorNamesArray();
}

void AlertStyleViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  const UITableViewRef table = ownTable(*this);
  if (!table) return;
  for (const char* identifier : kIdentifiers)
    table->registerClassForCellReuseIdentifier(UITableViewCell::staticClass(), identifier);
}

void AlertStyleViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  send(this, "updateColor:toColor:"_sel, false, id{});
}

id AlertStyleViewController::tableView() const { return viewIfLoaded(); }

// The stored colour is shown opaque: its own opacity is not the alert's.
void AlertStyleViewController::updateColor(bool useGivenColor, id color) {
  id shown = color;
  if (!useGivenColor) {
    const UIColorRef stored = readColorPreference(kColorKey);
    shown = stored ? stored->colorWithAlphaComponent(1) : nullptr;
  }
  const auto swatch = std::dynamic_pointer_cast<UIView>(makeSwatch(shown));
  send(navigationItem(), "setRightBarButtonItems:"_sel,
       id(NSArray::make({previewItem_, UIBarButtonItem::withCustomView(swatch)})));
}

// ---------------------------------------------------------------------------------------------
// The table

NSInteger AlertStyleViewController::numberOfSections(id) {
  return readIntPreference(kSelectedKey) == kCustomStyle ? kSectionsWithCustomStyle : 1;
}

NSInteger AlertStyleViewController::numberOfRows(id, NSInteger section) {
  switch (section) {
    case kStyleSection: return countOf(styles_);
    case kTextColorSection: return countOf(textColors_);
    case kOpacitySection: return kOpacityRows;
    case kColorSection: return countOf(colorNames_);
    default: return 0;
  }
}

id AlertStyleViewController::cellForRow(id table, id indexPath) {
  const NSInteger section = sectionOf(indexPath);
  const NSInteger row = rowOf(indexPath);
  const UITableViewCellRef cell = dequeueRow(table, identifierOf(section, row), indexPath);
  if (!cell) return cell;
  switch (section) {
    case kStyleSection:
    case kTextColorSection: showStyleRow(*cell, section, row); break;
    case kOpacitySection:
      if (row == kSliderRow) showSlider(*cell);
      else showField(*cell);
      break;
    case kColorSection:
      showColorRow(*cell, colorNames_, row);
      cell->setAccessoryType(row == readIntPreference(kColorRowKey) ? UITableViewCellAccessoryCheckmark
                                                                    : UITableViewCellAccessoryNone);
      break;
    default: break;
  }
  return cell;
}

void AlertStyleViewController::showStyleRow(UITableViewCell& cell, NSInteger section, NSInteger row) {
  const bool styles = section == kStyleSection;
  send(cell.textLabel(), "setText:"_sel, nameAt(styles ? styles_ : textColors_, row));
  const std::int32_t stored = readIntPreference(styles ? kSelectedKey : kTextColorKey);
  cell.setAccessoryType(row == stored ? UITableViewCellAccessoryCheckmark : UITableViewCellAccessoryNone);
}

// Continuous: every move of the thumb is written.
void AlertStyleViewController::showSlider(UITableViewCell& cell) {
  const CGFloat width = cell.bounds().size.width - kControlWidthInset;
  const UISliderRef slider = UISlider::make(CGRectMake(kControlX, 0, width, kSliderHeight));
  slider->setMinimumValue(0);
  slider->setMaximumValue(1);
  slider->setValue(readOpacityPreference(kAlphaKey));
  slider->addTarget(shared_from_this(), "alphaChanged:"_sel, UIControlEventValueChanged);
  cell.setAccessoryView(slider);
  alphaSlider_ = slider;
}

void AlertStyleViewController::showField(UITableViewCell& cell) {
  const CGFloat width = cell.bounds().size.width - kControlWidthInset;
  const UITextFieldRef field = UITextField::make(CGRectMake(kControlX, 0, width, kFieldHeight));
  field->setTextAlignment(NSTextAlignmentCenter);
  field->setBackgroundColor(UIColor::clearColor());
  field->setBorderStyle(UITextBorderStyleRoundedRect);
  field->setKeyboardType(UIKeyboardTypeNumbersAndPunctuation);
  field->setReturnKeyType(UIReturnKeyDone);
  field->setDelegate(shared_from_this());
  field->addTarget(shared_from_this(), "padDone:"_sel, UIControlEventValueChanged);
  field->setText(opacityText(readOpacityPreference(kAlphaKey)));
  cell.setAccessoryView(field);
  alphaTextField_ = field;
}

void AlertStyleViewController::didSelectRow(id table, id indexPath) {
  send(table, "deselectRowAtIndexPath:animated:"_sel, indexPath, true);
  const NSInteger section = sectionOf(indexPath);
  const auto row = static_cast<std::int32_t>(rowOf(indexPath));
  changePreferences([&](NSMutableDictionary& prefs) {
    switch (section) {
      case kStyleSection: setIntPreference(prefs, kSelectedKey, row); break;
      case kTextColorSection: setIntPreference(prefs, kTextColorKey, row); break;
      case kColorSection: {
        // Archived at opacity 0: whoever shows it sets the opacity (alertAlpha, or opaque).
        const UIColorRef color = colorInt(row, UIColor::colorWithWhite(0.9f, 1.0f));
        selectedColor_ = color ? color->colorWithAlphaComponent(0) : nullptr;
        setColorPreference(prefs, kColorKey, selectedColor_);
        setIntPreference(prefs, kColorRowKey, row);
        send(this, "updateColor:toColor:"_sel, true, id(colorInt(row, nullptr)));
        break;
      }
      default: break;
    }
  });
  reloadTable();
}

id AlertStyleViewController::titleForHeader(id, NSInteger section) {
  switch (section) {
    case kStyleSection: return NSStr("Alert Styles");
    case kTextColorSection: return NSStr("Text Color");
    case kOpacitySection: return NSStr("Alert Opacity");
    case kColorSection: return NSStr("Alert Colors");
    default: return NSStr("");
  }
}

id AlertStyleViewController::titleForFooter(id, NSInteger section) {
  return NSStr(section == kOpacitySection ? "Allowed value is from 0 - 1.0, example: 0.65" : "");
}

// The opacity rows hold controls; the rows themselves are not chosen.
bool AlertStyleViewController::shouldHighlightRow(id, id indexPath) { return sectionOf(indexPath) != kOpacitySection; }

CGFloat AlertStyleViewController::heightForRow(id, id) { return kRowHeight; }

void AlertStyleViewController::reloadTable() { send(tableView(), "reloadData"_sel); }

// ---------------------------------------------------------------------------------------------
// The opacity

void AlertStyleViewController::alphaChanged(id sender) {
  const auto slider = std::dynamic_pointer_cast<UISlider>(sender);
  if (!slider) return;
  const float alpha = slider->value();
  changePreferences([&](NSMutableDictionary& prefs) { setFloatPreference(prefs, kAlphaKey, alpha); });
  if (alphaTextField_) alphaTextField_->setText(opacityText(alpha));
}

void AlertStyleViewController::storeTypedOpacity(const id& field, bool moveSlider) {
  // The field the user typed into: the reload below builds a new one in its place.
  UITextFieldRef typedInto = std::dynamic_pointer_cast<UITextField>(field);
  if (!typedInto) typedInto = alphaTextField_;
  if (!typedInto) return;
  const float alpha = leadingNumber(typedInto->text());
  if (moveSlider && alphaSlider_) alphaSlider_->setValue(alpha);
  changePreferences([&](NSMutableDictionary& prefs) { setFloatPreference(prefs, kAlphaKey, alpha); });
  reloadTable();
}

bool AlertStyleViewController::textFieldShouldReturn(id field) {
  storeTypedOpacity(field, false);
  return send<bool>(field, "resignFirstResponder"_sel);
}

void AlertStyleViewController::textFieldDidEndEditing(id field) { storeTypedOpacity(field, false); }

void AlertStyleViewController::padDone(id sender) { storeTypedOpacity(sender, true); }

// The field holding the keyboard may be one that a reload has taken off the screen since the
// typing began (padDone: reloads without ending the editing): that is the editing to end.
void AlertStyleViewController::padCancel(id) {
  UITextFieldRef editing = UITextField::firstResponder();
  if (!editing || editing->delegate() != shared_from_this()) editing = alphaTextField_;
  if (editing) send<bool>(editing, "resignFirstResponder"_sel);
}

// ---------------------------------------------------------------------------------------------
// The demo alert

// Themed from one fresh read of the file, by the recipe the tweak applies to the real alert.
void AlertStyleViewController::animateTapped(id) {
  const ThemedAlertViewRef alert =
      ThemedAlertView::make(std::string(kDemoTitle), kDemoMessage, std::string(kDemoDismiss));
  const NSDictionaryRef prefs = readPreferenceFile();
  applyAlertTheme(alert, intPref(prefs, kSelectedKey, 0), objectPref(prefs, kColorKey),
                  floatPref(prefs, kAlphaKey, kMissingOpacity), intPref(prefs, kTextColorKey, 0));
  alert->show();
}
