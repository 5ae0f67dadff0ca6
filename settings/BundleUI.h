// What the settings bundle's screens share in how they look: the accent colour and the steps that
// tint a pane with it, icons read from the bundles' folders, the round colour swatch, and the 39
// colour names of the pickers in colour-index order.
#pragma once

#include "runtime/Runtime.h"
#include "uikit/UIColor.h"
#include "uikit/UIImage.h"
#include "uikit/UIView.h"

#include <array>
#include <string>

inline constexpr const char* kBundlePath = "/Library/PreferenceBundles/ZentakSettings.bundle/";
inline constexpr const char* kBindleBundlePath = "/Library/PreferenceBundles/BindleSettings.bundle/";

// Red 4, green 108, blue 152 of 255: navigation bars, view tints, switch on-tints and the banner.
UIColorRef accentColor();

// The navigation bar of the navigation controller that holds `controller`'s own navigation
// controller, when there is one.
id outerNavigationBar(const id& controller);

// The tint steps of the panes that carry the accent colour: the outer navigation bar, the view,
// and the on-tint of switches shown inside controllers of the controller's class.
void applyAccentTints(const id& controller);
// The on-tint of switches inside controllers of `controllerClass`.
void tintSwitchesInside(Class controllerClass, const UIColorRef& color);

// The image of a file in the bundle's folder ("icon.png" under kBundlePath), in its own colours;
// nil when the file cannot be read.
UIImageRef bundleImage(const std::string& fileName);
// The image of a file in one of the bundles' folders, drawn as a template so it takes the tint of
// the view that shows it; nil when the file cannot be read.
UIImageRef templateImage(const std::string& devicePath);
UIImageRef bundleTemplateImage(const std::string& fileName);
// An image view sized by the image (empty when the image is missing), for a title view.
id titleImageView(const UIImageRef& image);

// A 20 x 20 circle in `color` (clear when the colour is nil), for accessory and bar swatches.
id makeSwatch(const id& color);

inline constexpr std::size_t kColorNameCount = 39;
const std::array<const char*, kColorNameCount>& colorNames();
id colorNamesArray();  // an NSArray of the names, for the screens' `_colorNames` fields
