// The looks the user can give the tweak's alerts: 0 keeps the alert view's own light look, 1 is a
// fixed dark look, 2 a custom look from a stored colour, an opacity and a choice of light or dark
// text. The information alert applies it to every alert it opens; it takes its inputs as
// arguments, not from the settings, so the settings' own preview can apply the same recipe.
#pragma once

#include "runtime/Runtime.h"
#include "uikit/UIColor.h"

#include <cstdint>

// Themes the alert `alert` (anything that answers "applyTheme:animated:" with an AlertTheme),
// after its content is set and before it is shown. Themes 1 and 2 start a fresh theme from the
// alert view's own values, set their fields and apply it at once, without animation; any other
// `alertSelected` applies nothing and the alert keeps the look it has. For theme 2, `alertColor`
// (none: no panel background at all) takes `alertAlpha` as its opacity, unchecked, and
// `alertTextColor` 0 gives light text, 1 dark text, anything else leaves those colours alone.
void applyAlertTheme(const id& alert, std::int32_t alertSelected, const UIColorRef& alertColor, float alertAlpha,
                     std::int32_t alertTextColor);
