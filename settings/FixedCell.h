// What the bundle's fixed-content cells (the preview, the alarm example, the header and the two
// promotions) share: the platform initialiser each runs before building its views, and the device
// kind that picks their tablet frames.
#pragma once

#include "preferences/PSTableCell.h"

namespace FixedCell {

inline constexpr const char* kReuseIdentifier = "Cell";

// Runs initWithStyle:reuseIdentifier:specifier: on `cell` through the runtime, with the default
// style, kReuseIdentifier and `specifier`; answers what it answered. A cell builds its views only
// when that is not nil.
id initWithSpecifier(PSTableCell& cell, const id& specifier);

// Whether the current device is a tablet.
bool isTablet();

}  // namespace FixedCell
