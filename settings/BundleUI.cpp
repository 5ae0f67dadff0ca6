#include "BundleUI.h"

#include "foundation/Values.h"
#include "uikit/CALayer.h"
#include "uikit/UIImageView.h"
#include "uikit/UINavigationBar.h"
#include "uikit/UINavigationController.h"
#include "uikit/UISwitch.h"
#include "uikit/UIViewController.h"

UIColorRef accentColor() { return UIColor::colorWithRed(4.0f / 255.0f, 108.0f / 255.0f, 152.0f / 255.0f, 1.0f); }

id outerNavigationBar(const id& controller) {
  const id inner = send<id>(controller, "navigationController"_sel);
  const id outer = send<id>(inner, "navigationController"_sel);
  return send<id>(outer, "navigationBar"_sel);
}

void tintSwitchesInside(Class controllerClass, const UIColorRef& color) {
  const id proxy = send<id>(UISwitch::staticClass(), "appearanceWhenContainedIn:"_sel, controllerClass);
  send<void>(proxy, "setOnTintColor:"_sel, id(color));
}

void applyAccentTints(const id& controller) {
  const UIColorRef accent = accentColor();
  send<void>(outerNavigationBar(controller), "setTintColor:"_sel, id(accent));
  send<void>(send<id>(controller, "view"_sel), "setTintColor:"_sel, id(accent));
  tintSwitchesInside(object_getClass(controller), accent);
}

UIImageRef bundleImage(const std::string& fileName) { return UIImage::imageWithContentsOfFile(kBundlePath + fileName); }

UIImageRef templateImage(const std::string& devicePath) {
  const UIImageRef image = UIImage::imageWithContentsOfFile(devicePath);
  return image ? image->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate) : nullptr;
}

UIImageRef bundleTemplateImage(const std::string& fileName) { return templateImage(kBundlePath + fileName); }

id titleImageView(const UIImageRef& image) { return UIImageView::withImage(image); }

id makeSwatch(const id& color) {
  const auto swatch = UIView::make(CGRectMake(0, 0, 20, 20));
  swatch->layer()->setCornerRadius(10);
  send<void>(swatch, "setBackgroundColor:"_sel, color);
  return swatch;
}

const std::array<const char*, kColorNameCount>& colorNames() {
  static const std::array<const char*, kColorNameCount> names = {
      "Black (Default)", "White",       "Red",          "Green",           "Blue",       "Dark Gray",
      "Light Gray",      "Gray",        "Cyan",         "Yellow",          "Magenta",    "Orange",
      "Purple",          "Brown",       "Violet",       "Dark Blue",       "Light Blue", "Dark Orchid",
      "Chocolate",       "Gold",        "Forest Green", "Sky Blue",        "Indigo",     "Deep Pink",
      "Crimson",         "Corn Flower Blue", "Charteuse", "Teal",          "Plum",       "Olive",
      "Navy",            "Olive Drab",  "Golden Rod",   "Dodger Blue",     "Fire Brick", "Dark Magenta",
      "Aqua Marine",     "Dark Cyan",   "Random"};
  return names;
}

id colorNamesArray() {
  std::vector<id> items;
  items.reserve(kColorNameCount);
  for (const char* name : colorNames()) items.push_back(NSString::make(name));
  return NSArray::make(std::move(items));
}
