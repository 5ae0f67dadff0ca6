// The label picker: the colour of the info label's text on downloading icons, stored under
// "percentOnIconTintColor" and previewed by a "0%" label in the navigation bar. Everything it
// does is TintPickerController's, with the label kind.
#pragma once

#include "TintPickerController.h"

class PercentOnIconTintSettingsController : public TintPickerController {
 public:
  explicit PercentOnIconTintSettingsController(Class cls);
  static Class staticClass();
};
