#include "TintDotCell.h"

#include "SettingsAccess.h"

#include "common/MoreColors.h"
#include "common/Prefs.h"
#include "foundation/NotificationCenter.h"
#include "uikit/CALayer.h"
#include "uikit/UIDevice.h"

namespace {
constexpr CGFloat kDotCornerRadius = 8;
}  // namespace

const TintDotKind kProgressTintDot = {"progressTintColor", "didChangeColor"};
const TintDotKind kLabelTintDot = {"percentOnIconTintColor", "didChangePercentTintColor"};

TintDotCell::TintDotCell(Class cls, const TintDotKind& kind) : PSTableCell(cls), kind_(kind) {}

id TintDotCell::initWithSpecifier(id specifier) {
  id self = send<id>(this, "initWithStyle:reuseIdentifier:specifier:"_sel,
                     static_cast<NSInteger>(UITableViewCellStyleDefault), id(NSStr(kReuseIdentifier)), specifier);
  if (!self) return nullptr;
  if (!colorView_) {
    const bool tablet = UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiomPad;
    const CGFloat x = tablet ? bounds().size.width / 2 + kTabletDotOffset : kPhoneDotX;
    colorView_ = UIView::make(CGRectMake(x, 0, kDotSize, kDotSize));
    colorView_->layer()->setCornerRadius(kDotCornerRadius);
    addSubview(colorView_);
  }
  readStoredColor();
  // The centre holds the cell weakly: the registration matches nothing once the cell is freed,
  // and the centre drops it at its next post. Nothing is asked of the centre as the cell goes,
  // which may be while the centre itself is releasing what held the cell.
  if (!observing_) {
    NSNotificationCenter::defaultCenter()->addObserver(self, "changedColor:"_sel, kind_.notification, nullptr);
    observing_ = true;
  }
  setBackgroundColor(UIColor::clearColor());
  return self;
}

void TintDotCell::changedColor(id) { readStoredColor(); }

float TintDotCell::preferredHeightForWidth(float) { return kHeight; }

// No fallback colour: index 0 leaves the dot without one.
void TintDotCell::readStoredColor() {
  prefs_ = readPreferenceFile();
  colorView_->setBackgroundColor(colorInt(intPref(prefs_, kind_.key, 0), nullptr));
}
