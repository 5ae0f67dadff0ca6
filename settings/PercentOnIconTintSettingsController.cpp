/*
 * Ties the shared colour picker to kLabelTintPicker; staticClass registers its runtime class on
 * first use and returns that one afterwards.
 */
#include "PercentOnIconTintSettingsController.h"

PercentOnIconTintSettingsController::PercentOnIconTintSettingsController(Class cls)
    : TintPickerController(cls, kLabelTintPicker) {}

Class PercentOnIconTintSettingsController::staticClass() {
  static const Class cls = registerPickerClass<PercentOnIconTintSettingsController>(
      "PercentOnIconTintSettingsController");
  return cls;
}
ZK_REGISTER_CLASS(PercentOnIconTintSettingsController)
