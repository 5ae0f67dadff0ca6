// What the bundle's fixed-content cells (the preview, the alarm example, the header and the two
// promotions) share: the initialiser the Settings app calls for their rows, which runs the
// platform's own with the default style, the reuse identifier "Cell" and the row's specifier and
// builds the cell's views only when that succeeds; a height that does not depend on the width;
// and the device kind that picks their tablet frames.
//
// Not a runtime class of its own: each cell derives from it in C++ and from PSTableCell in the
// runtime, through classBuilder, which registers these two messages under the cell's class.
#pragma once

#include "preferences/PSTableCell.h"
#include "runtime/ClassBuilder.h"

#include <string_view>

class FixedCell : public PSTableCell {
 public:
  static constexpr const char* kReuseIdentifier = "Cell";

  // The runtime class of a cell T, a subclass of PSTableCell answering "initWithSpecifier:" and
  // "preferredHeightForWidth:"; the cell adds its own messages, then done().
  template <class T>
  static ClassBuilder<T> classBuilder(std::string_view name) {
    ClassBuilder<T> builder(name, PSTableCell::staticClass());
    builder.template method<&FixedCell::initWithSpecifier>("initWithSpecifier:");
    builder.template method<&FixedCell::preferredHeightForWidth>("preferredHeightForWidth:");
    return builder;
  }

  id initWithSpecifier(id specifier);
  float preferredHeightForWidth(float width);

 protected:
  FixedCell(Class cls, CGFloat height);
  // Adds the cell's views, once the platform has made the cell.
  virtual void buildViews() = 0;
  static bool isTablet();

 private:
  const CGFloat height_;
};
