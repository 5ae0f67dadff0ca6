// A set of indexes, as the tables take sections to reload. (The Foundation class; it lives here
// because only the tables use it.)
#pragma once

#include "uikit/UIKitDefines.h"
#include "runtime/ClassBuilder.h"

#include <set>
#include <vector>

class NSIndexSet : public Object {
 public:
  NSIndexSet(Class cls, std::set<NSUInteger> indexes = {});
  static Class staticClass();
  // Messages "indexSetWithIndex:" (class), "containsIndex:", "count", "firstIndex".
  static std::shared_ptr<NSIndexSet> indexSetWithIndex(NSUInteger index);
  static std::shared_ptr<NSIndexSet> make(std::set<NSUInteger> indexes);
  // location, location + 1, ... location + length - 1
  static std::shared_ptr<NSIndexSet> indexSetWithIndexesInRange(NSUInteger location, NSUInteger length);

  bool containsIndex(NSUInteger index) const { return indexes_.count(index) != 0; }
  NSUInteger count() const { return indexes_.size(); }
  NSUInteger firstIndex() const;  // NSNotFound (the largest NSInteger) when empty
  const std::set<NSUInteger>& indexes() const { return indexes_; }

 private:
  std::set<NSUInteger> indexes_;
};
using NSIndexSetRef = std::shared_ptr<NSIndexSet>;
