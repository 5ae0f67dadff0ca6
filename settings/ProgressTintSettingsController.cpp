/*
 * Ties the shared colour picker to kProgressTintPicker; staticClass registers its runtime class on
 * first use and keeps it.
 */
#include "ProgressTintSettingsController.h"

ProgressTintSettingsController::ProgressTintSettingsController(Class cls)
    : TintPickerController(cls, kProgressTintPicker) {}

Class ProgressTintSettingsController::staticClass() {
  static const Class cls = registerPickerClass<ProgressTintSettingsController>(
      "ProgressTintSettingsController");
  return cls;
}
ZK_REGISTER_CLASS(ProgressTintSettingsController)
