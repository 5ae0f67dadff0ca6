// A specifier row whose icon takes the cell's tint: after the platform's layout the image view's
// image is set again as a template image. On a system whose cells have no tint colour (they do
// not answer tintColor) the row keeps the platform's drawing.
//
// The check and the re-tinting are shared with RespringCell and KillswitchCell.
//
// Message: "layoutSubviews".
#pragma once

#include "preferences/PSTableCell.h"

class TintedCell : public PSTableCell {
 public:
  explicit TintedCell(Class cls) : PSTableCell(cls) {}
  static Class staticClass();

  void layoutSubviews();

  // Whether the cell answers tintColor, as the system's cells do from iOS 7 on.
  static bool takesTint(UITableViewCell& cell);
  // The image view's current image, again as a template image; nothing without an image.
  static void retintIcon(UITableViewCell& cell);
};
