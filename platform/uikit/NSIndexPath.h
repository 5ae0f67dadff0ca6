// A table position: section and row. (The Foundation class with the UI additions; it lives here
// because only the tables use it.)
#pragma once

#include "uikit/UIKitDefines.h"
#include "runtime/ClassBuilder.h"

#include <string>

class NSIndexPath : public Object {
 public:
  NSIndexPath(Class cls, NSInteger section = 0, NSInteger row = 0);
  static Class staticClass();
  // Message "indexPathForRow:inSection:" (class).
  static std::shared_ptr<NSIndexPath> indexPathForRow(NSInteger row, NSInteger section);

  // Messages "section", "row", "item" (the row), "isEqual:".
  NSInteger section() const { return section_; }
  NSInteger row() const { return row_; }
  bool isEqual(const NSIndexPath& other) const { return section_ == other.section_ && row_ == other.row_; }
  std::string describe() const;  // "[section,row]"

 private:
  NSInteger section_;
  NSInteger row_;
};
using NSIndexPathRef = std::shared_ptr<NSIndexPath>;
