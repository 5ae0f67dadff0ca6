// A row of segments, one of them (or none) selected. The control's natural size comes from its
// items: every segment is as wide as the widest title in the segment font plus padding on both
// sides, and the control is 29 points high; initWithItems: gives it that size at the origin.
//
// Only a user's choice (userSelectSegment) sends value-changed; setting the index from code sends
// nothing, as on the platform, so a screen can show a stored value without hearing it back.
#pragma once

#include "uikit/UIControl.h"
#include "uikit/UIFont.h"

#include <optional>
#include <string>
#include <vector>

inline constexpr NSInteger UISegmentedControlNoSegment = -1;

class UISegmentedControl : public UIControl {
 public:
  static constexpr CGFloat kHeight = 29;
  static constexpr CGFloat kSegmentPadding = 10;  // each side of the widest title
  static constexpr CGFloat kFontSize = 13;

  explicit UISegmentedControl(Class cls);
  static Class staticClass();
  // alloc + initWithItems: through the runtime.
  static std::shared_ptr<UISegmentedControl> withItems(const std::vector<std::string>& titles);

  // Message "initWithItems:" (an NSArray; an item that is not a string makes an untitled segment).
  id initWithItems(id items);

  // Messages "selectedSegmentIndex", "setSelectedSegmentIndex:" (NSInteger; an index out of range
  // selects no segment), "numberOfSegments" (NSUInteger), "titleForSegmentAtIndex:" (nil out of
  // range or for an untitled segment), "sizeThatFits:".
  NSInteger selectedSegmentIndex() const { return selected_; }
  void setSelectedSegmentIndex(NSInteger index);
  NSUInteger numberOfSegments() const { return titles_.size(); }
  std::optional<std::string> titleForSegmentAtIndex(NSUInteger index) const;
  CGSize sizeThatFits(CGSize size) const;

  // A user's tap on segment `index`: when the control takes touches and the index is another
  // valid segment, selects it and sends value-changed. Answers whether the selection changed.
  bool userSelectSegment(NSInteger index);

  void describeProperties(ViewProperties& out) const override;

 private:
  std::vector<std::optional<std::string>> titles_;
  NSInteger selected_ = UISegmentedControlNoSegment;
};
using UISegmentedControlRef = std::shared_ptr<UISegmentedControl>;
