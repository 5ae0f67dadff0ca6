/*
 * Keeps a list of optional titles and the index of the selected one, and derives the control's
 * size from the titles. Code and taps both reach setSelectedSegmentIndex, which turns a bad index
 * into no selection. A tap is checked first and sends its event only after the index is stored, so
 * a handler reads the new choice.
 */
#include "uikit/UISegmentedControl.h"

#include "uikit/ViewDescription.h"

#include <algorithm>
#include <cmath>

namespace {
UISegmentedControl* control(Object* self) { return static_cast<UISegmentedControl*>(self); }
id msgTitleForSegment(Object* self, SEL, NSUInteger index) {
  auto t = control(self)->titleForSegmentAtIndex(index);
  return t ? NSStr(*t) : nullptr;
}
}  // namespace

UISegmentedControl::UISegmentedControl(Class cls) : UIControl(cls) {}

Class UISegmentedControl::staticClass() {
  static const Class cls =
      ClassBuilder<UISegmentedControl>("UISegmentedControl", UIControl::staticClass())
          .method<&UISegmentedControl::initWithItems>("initWithItems:")
          .method<&UISegmentedControl::selectedSegmentIndex>("selectedSegmentIndex")
          .method<&UISegmentedControl::setSelectedSegmentIndex>("setSelectedSegmentIndex:")
          .method<&UISegmentedControl::numberOfSegments>("numberOfSegments")
          .imp("titleForSegmentAtIndex:", &msgTitleForSegment)
          .method<&UISegmentedControl::sizeThatFits>("sizeThatFits:")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(UISegmentedControl)

std::shared_ptr<UISegmentedControl> UISegmentedControl::withItems(const std::vector<std::string>& titles) {
  std::vector<id> items;
  for (const auto& t : titles) items.push_back(NSStr(t));
  return std::dynamic_pointer_cast<UISegmentedControl>(
      send<id>(send<id>(staticClass(), "alloc"_sel), "initWithItems:"_sel, id(NSArray::make(std::move(items)))));
}

id UISegmentedControl::initWithItems(id items) {
  // The titles have to be in place before sizeThatFits: is sent below, since the width comes from
  // them. Nil or a non-array leaves no segments and a natural size of 0 x 29.
  titles_.clear();
  // An item that is not a string still takes a slot, so segment indexes match array indexes.
  if (auto* array = dynamic_cast<NSArray*>(items.get()))
    for (const auto& item : array->items()) titles_.push_back(stringOf(item));
  selected_ = UISegmentedControlNoSegment;
  // The natural size, asked through the runtime so a subclass's sizing counts.
  id self = send<id>(this, "initWithFrame:"_sel, CGRectZero);
  const CGSize natural = send<CGSize>(this, "sizeThatFits:"_sel, CGSizeZero);
  setFrame({CGPointZero, natural});
  return self;
}

void UISegmentedControl::setSelectedSegmentIndex(NSInteger index) {
  // The platform stops the process on an index past the end; a stored value out of range
  // (an old or edited preference file) shows no segment here instead.
  const bool valid = index >= 0 && index < static_cast<NSInteger>(titles_.size());
  // With three segments, 2 is kept, while 3 and -5 both become -1.
  selected_ = valid ? index : UISegmentedControlNoSegment;
  setNeedsDisplay();
}

std::optional<std::string> UISegmentedControl::titleForSegmentAtIndex(NSUInteger index) const {
  return index < titles_.size() ? titles_[index] : std::nullopt;
}

CGSize UISegmentedControl::sizeThatFits(CGSize) const {
  const auto font = UIFont::systemFontOfSize(kFontSize);
  CGFloat widest = 0;
  // An untitled segment counts as 0 wide but still gets a full share of the row. If the widest
  // title measures 41.3, a segment is 42 + 20 = 62 wide, and three make 186.
  for (const auto& t : titles_) widest = std::max(widest, t ? font->widthOfText(*t) : 0.0f);
  const CGFloat segment = std::ceil(widest) + 2 * kSegmentPadding;
  return {segment * static_cast<CGFloat>(titles_.size()), kHeight};
}

bool UISegmentedControl::userSelectSegment(NSInteger index) {
  if (!takesUserActions()) return false;
  // Tapping the segment that is already selected sends nothing and answers false.
  if (index < 0 || index >= static_cast<NSInteger>(titles_.size()) || index == selected_) return false;
  // Holds a reference to the control until the end, since an action handler may drop the last
  // other one.
  auto keep = self();
  // Goes through the runtime so that a subclass's override of the setter also sees the user's
  // choice.
  send(this, "setSelectedSegmentIndex:"_sel, index);
  sendActionsForControlEvents(UIControlEventValueChanged);
  return true;
}

void UISegmentedControl::describeProperties(ViewProperties& out) const {
  UIControl::describeProperties(out);
  std::string segments = "[";
  for (std::size_t i = 0; i < titles_.size(); ++i) {
    if (i) segments += ",";
    // An untitled segment prints as a bare nil, unlike a quoted title with that text.
    segments += titles_[i] ? ViewProperties::quoted(*titles_[i]) : "nil";
  }
  out.add("segments", segments + "]");
  out.add("selectedSegment", std::to_string(selected_));
}
