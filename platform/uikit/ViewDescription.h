// A textual description of a view tree: one line per view, indented two spaces per level, the
// view's runtime class name and the properties that matter (frame always; the rest only when
// they differ from a plain view's), for tests, scenario dumps and people:
//
//   UIView frame=(0,0,200,150)
//     UIImageView frame=(60,20,80,80) transform=scale(0.8,0.8) layer.cornerRadius=12 masksToBounds image=100x100@1
//     UIProgressView frame=(0,130,200,10) progress=0.25
#pragma once

#include "uikit/Geometry.h"
#include "runtime/Runtime.h"

#include <string>
#include <string_view>
#include <vector>

class UIView;
class UIColor;
class UIFont;

// The properties one view contributes to its line; each class adds its own after its base's.
class ViewProperties {
 public:
  void add(std::string_view key, std::string_view value);
  void flag(std::string_view word);  // a bare word such as "hidden"
  const std::vector<std::string>& items() const { return items_; }

  static std::string number(double value);  // up to three decimals, trailing zeros dropped
  static std::string point(CGPoint p);      // "(x,y)"
  static std::string size(CGSize s);        // "WxH"
  static std::string rect(CGRect r);        // "(x,y,w,h)"
  static std::string quoted(std::string_view text);  // "..." with \n, \t, \" and \\ escaped
  static std::string color(const UIColor* c);        // "r,g,b,a" or "none"
  static std::string font(const UIFont* f);          // "system 17" or "none"

 private:
  std::vector<std::string> items_;
};

// The whole tree under `root`, its root first; "nil" for nil or an object that is not a view.
std::string describeViewTree(const UIView& root);
std::string describeViewTree(const id& root);
// One view's line without indentation or subviews.
std::string describeView(const UIView& view);
