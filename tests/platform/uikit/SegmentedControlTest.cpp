/*
 * Checks a segmented control's natural size, titles, selection and events. Setting the index from
 * code is silent, while a choice made as the user sends valueChanged once, and a ControlsRecorder
 * attached as target tells the two apart through its log. Controls are made from plain titles, or
 * by the alloc and initWithItems: messages where the items are not all strings or are nil.
 */
#include "ControlsRecorder.h"

#include "uikit/UISegmentedControl.h"
#include "uikit/ViewDescription.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<UISegmentedControl> made(const std::vector<std::string>& titles) {
  return UISegmentedControl::withItems(titles);
}

TEST(UISegmentedControlTest, ItemsGiveTheSegmentsAndTheNaturalSize) {
  // Each segment is as wide as the widest title in the system font of 13 (0.52 of the size a
  // character) rounded up, plus 10 on each side.
  struct Case {
    const char* name;
    std::vector<std::string> items;
    CGFloat width;
  };
  // For "Stripe", 6 * 0.52 * 13 = 40.56 rounds up to 41, and 20 of padding makes 61 for each of
  // the three segments, 183 in all. "Short" gives 33.8, so 34, and "Percent" gives 47.32, so 48.
  const Case cases[] = {
      {"widest of three decides", {"Bar", "Ring", "Stripe"}, 3 * (41 + 20)},
      {"two segments", {"Short", "Long"}, 2 * (34 + 20)},
      {"one segment", {"Percent"}, 48 + 20},
      {"no items, no width", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto control = made(c.items);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->frame(), CGRectMake(0, 0, c.width, 29));
    EXPECT_EQ(send<NSUInteger>(control, "numberOfSegments"_sel), c.items.size());
    for (std::size_t i = 0; i < c.items.size(); ++i)
      EXPECT_EQ(stringOf(send<id>(control, "titleForSegmentAtIndex:"_sel, static_cast<NSUInteger>(i))), c.items[i]);
    // An index equal to the count is one past the end and gives nil.
    EXPECT_EQ(send<id>(control, "titleForSegmentAtIndex:"_sel, static_cast<NSUInteger>(c.items.size())), nullptr);
    EXPECT_EQ(send<NSInteger>(control, "selectedSegmentIndex"_sel), UISegmentedControlNoSegment);
    // sizeToFit asks sizeThatFits: and lands on the same size.
    control->setFrame(CGRectMake(5, 5, 300, 44));
    send(control, "sizeToFit"_sel);
    EXPECT_EQ(control->frame().size, CGSizeMake(c.width, 29));
  }
}

TEST(UISegmentedControlTest, ItemsThatAreNotStringsAreUntitledSegments) {
  auto control = std::dynamic_pointer_cast<UISegmentedControl>(
      send<id>(send<id>(UISegmentedControl::staticClass(), "alloc"_sel), "initWithItems:"_sel,
               id(NSArray::make({NSStr("On"), NSNumber::withInteger(3)}))));
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->numberOfSegments(), 2u);
  // The number keeps its place as a segment but gets no title; it is not turned into the text "3".
  EXPECT_EQ(control->titleForSegmentAtIndex(1), std::nullopt);
  auto none = std::dynamic_pointer_cast<UISegmentedControl>(
      send<id>(send<id>(UISegmentedControl::staticClass(), "alloc"_sel), "initWithItems:"_sel, id{}));
  EXPECT_EQ(none->numberOfSegments(), 0u);
}

TEST(UISegmentedControlTest, SettingTheIndexFromCodeSendsNothingAndKeepsItInRange) {
  auto recorder = ControlsRecorder::make();
  auto control = made({"Bar", "Ring", "Stripe"});
  // Listening starts before the loop, so an event sent by any of the setter calls would show up in
  // the log.
  recorder->listenTo(*control);
  struct Case {
    NSInteger set, expected;
  };
  // The cases run in order on one control. Index 3 is past the last segment and comes after 2, so
  // it must clear the selection and not keep the old one. Setting 1 next gives the negative values
  // a selection to clear, and -7 is stored as -1.
  const Case cases[] = {{0, 0}, {2, 2}, {3, UISegmentedControlNoSegment}, {1, 1}, {-1, -1}, {-7, -1}};
  for (const auto& c : cases) {
    send(control, "setSelectedSegmentIndex:"_sel, c.set);
    EXPECT_EQ(send<NSInteger>(control, "selectedSegmentIndex"_sel), c.expected) << "set " << c.set;
  }
  EXPECT_TRUE(recorder->log.empty());
}

TEST(UISegmentedControlTest, AUserChoiceSendsValueChangedOnceWithTheNewIndexSet) {
  auto recorder = ControlsRecorder::make();
  // The sample is taken while the event is being delivered. Reading "2" there proves that the
  // index is changed before the message goes out.
  recorder->sample = [](const id& sender) {
    return std::to_string(send<NSInteger>(sender, "selectedSegmentIndex"_sel));
  };
  auto control = made({"Percent", "Size", "Time"});
  // The starting index is set before listening begins, so the log holds just what the user's
  // choices send.
  control->setSelectedSegmentIndex(0);
  recorder->listenTo(*control);

  EXPECT_TRUE(control->userSelectSegment(2));
  EXPECT_FALSE(control->userSelectSegment(2));  // the selected segment again changes nothing
  EXPECT_FALSE(control->userSelectSegment(3));  // no such segment
  EXPECT_FALSE(control->userSelectSegment(-1));
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"valueChanged"}));
  EXPECT_EQ(recorder->samples, (std::vector<std::string>{"2"}));
  EXPECT_EQ(recorder->senders[0], control);

  // A control that takes no touches cannot be chosen from.
  control->setEnabled(false);
  EXPECT_FALSE(control->userSelectSegment(1));
  // The control is enabled again so that the next refusal can come just from the interaction flag.
  // Neither refusal may move the selection from 2 or add to the log.
  control->setEnabled(true);
  control->setUserInteractionEnabled(false);
  EXPECT_FALSE(control->userSelectSegment(1));
  EXPECT_EQ(control->selectedSegmentIndex(), 2);
  EXPECT_EQ(recorder->log.size(), 1u);
}

TEST(UISegmentedControlTest, TheDescriptionShowsSegmentsAndSelection) {
  auto control = made({"Short", "Long"});
  control->setTag(2);
  control->setSelectedSegmentIndex(1);
  // The width of 108 is the natural size for these titles, 2 * (34 + 20).
  EXPECT_EQ(describeView(*control), "UISegmentedControl frame=(0,0,108,29) tag=2 segments=[\"Short\",\"Long\"] selectedSegment=1");
}

}  // namespace
