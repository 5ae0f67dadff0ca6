// Colours: red, green, blue and alpha, or a grey (white and alpha), as the platform keeps them.
// Archived in the layout a device writes (see the coder registered in UIColor.cpp), so colours
// cross between a device and here.
#pragma once

#include "foundation/Values.h"
#include "uikit/Geometry.h"

class UIColor : public Object {
 public:
  enum class Space { RGB, White };
  UIColor(Class cls, Space space = Space::RGB, CGFloat r = 0, CGFloat g = 0, CGFloat b = 0, CGFloat a = 1);
  static Class staticClass();

  static std::shared_ptr<UIColor> colorWithRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
  static std::shared_ptr<UIColor> colorWithWhite(CGFloat white, CGFloat alpha);
  static std::shared_ptr<UIColor> colorWithHue(CGFloat hue, CGFloat saturation, CGFloat brightness, CGFloat alpha);

  // The platform's named colours.
  static std::shared_ptr<UIColor> blackColor();
  static std::shared_ptr<UIColor> darkGrayColor();
  static std::shared_ptr<UIColor> lightGrayColor();
  static std::shared_ptr<UIColor> whiteColor();
  static std::shared_ptr<UIColor> grayColor();
  static std::shared_ptr<UIColor> redColor();
  static std::shared_ptr<UIColor> greenColor();
  static std::shared_ptr<UIColor> blueColor();
  static std::shared_ptr<UIColor> cyanColor();
  static std::shared_ptr<UIColor> yellowColor();
  static std::shared_ptr<UIColor> magentaColor();
  static std::shared_ptr<UIColor> orangeColor();
  static std::shared_ptr<UIColor> purpleColor();
  static std::shared_ptr<UIColor> brownColor();
  static std::shared_ptr<UIColor> clearColor();
  static std::shared_ptr<UIColor> lightTextColor();
  static std::shared_ptr<UIColor> darkTextColor();

  std::shared_ptr<UIColor> colorWithAlphaComponent(CGFloat alpha) const;
  Space space() const { return space_; }
  // Components as red, green, blue, alpha (a grey answers its white three times).
  CGFloat red() const;
  CGFloat green() const;
  CGFloat blue() const;
  CGFloat white() const;  // a grey's white; for an RGB colour, the mean of the three
  CGFloat alpha() const { return a_; }
  bool isEqual(const UIColor& other) const;  // same space and components
  std::string describe() const;              // "r,g,b,a" with three decimals, for dumps and tests

 private:
  Space space_;
  CGFloat r_, g_, b_, a_;
};
using UIColorRef = std::shared_ptr<UIColor>;
