// The device's screen. The host sets its size and scale at start; a new process has a 320 x 568
// point screen at scale 1.
#pragma once

#include "uikit/UIKitDefines.h"
#include "runtime/ClassBuilder.h"

#include <atomic>
#include <mutex>

class UIScreen : public Object {
 public:
  explicit UIScreen(Class cls);
  static Class staticClass();
  static std::shared_ptr<UIScreen> mainScreen();  // message "mainScreen" (class)

  // Messages "bounds", "scale", "applicationFrame"; the setters are the host's.
  CGRect bounds() const;
  void setBounds(CGRect bounds);
  CGFloat scale() const { return scale_.load(std::memory_order_relaxed); }
  void setScale(CGFloat scale) { scale_.store(scale, std::memory_order_relaxed); }
  CGRect applicationFrame() const;  // the bounds less the 20-point status bar at the top

 private:
  mutable std::mutex lock_;
  CGRect bounds_{{0, 0}, {320, 568}};
  std::atomic<CGFloat> scale_{1};
};
