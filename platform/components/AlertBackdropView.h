// The dimmed area around a shown alert. It takes every touch outside the alert and does nothing
// with it: an alert closes only through its buttons or a dismissal.
#pragma once

#include "uikit/UIView.h"

class AlertBackdropView : public UIView {
 public:
  explicit AlertBackdropView(Class cls);
  static Class staticClass();
  static std::shared_ptr<AlertBackdropView> make(CGRect frame);

  void touchesBegan(id, id) {}
  void touchesEnded(id, id) {}
};
