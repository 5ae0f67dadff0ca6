// The progress picker: the colour of the extra progress indicator on downloading icons, stored
// under "progressTintColor" and previewed by a bar in the navigation bar. Everything it does is
// TintPickerController's, with the progress kind.
#pragma once

#include "TintPickerController.h"

class ProgressTintSettingsController : public TintPickerController {
 public:
  explicit ProgressTintSettingsController(Class cls);
  static Class staticClass();
};
