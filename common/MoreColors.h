// The colour index of the preference file and the named colours it reaches beyond the platform's
// own. Both deliverables carry these, so a colour picked in the settings looks the same on the
// home screen.
#pragma once

#include "uikit/UIColor.h"

#include <cstdint>

// The extra colours of the platform's colour class: each call makes a new opaque colour.
namespace MoreColors {
UIColorRef violetColor();
UIColorRef darkBlueColor();
UIColorRef lightBlueColor();
UIColorRef darkOrchidColor();
UIColorRef chocolateColor();
UIColorRef goldColor();
UIColorRef forestGreenColor();
UIColorRef skyBlueColor();
UIColorRef indigoColor();
UIColorRef deepPinkColor();
UIColorRef crimsonColor();
UIColorRef cornFlowerBlueColor();
UIColorRef charteuseColor();  // spelled so: the name the settings and the tweak have always used
UIColorRef tealColor();
UIColorRef plumColor();
UIColorRef oliveColor();
UIColorRef navyColor();
UIColorRef oliveDrabColor();
UIColorRef goldenRodColor();
UIColorRef dodgerBlueColor();
UIColorRef fireBrickColor();
UIColorRef darkMagentaColor();
UIColorRef aquaMarineColor();
UIColorRef darkCyanColor();

// Three fresh draws of random(); the generator is seeded from the device's clock, in whole
// seconds, at the first call in the process and never again.
UIColorRef randomColor();
}  // namespace MoreColors

// Highest colour index; it stands for a random colour drawn anew at each lookup.
inline constexpr std::int32_t kRandomColorIndex = 38;

// The colour of a colour index: 0 gives `fallback` as passed (possibly none), 1 to 37 a fixed
// colour made at this call, 38 a new random colour, anything else none.
UIColorRef colorInt(std::int32_t index, const UIColorRef& fallback);
