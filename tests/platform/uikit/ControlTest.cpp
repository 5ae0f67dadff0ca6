/*
 * Checks that buttons and bar button items send their actions to a target, obey the enabled state
 * and show the right title, colour and description. The target is a runtime class whose methods
 * count the messages and keep the last sender, so a test taps a control and then reads the
 * counters. Each test that needs a target makes a fresh one, which starts the counts at zero.
 */
#include "uikit/UIBarButtonItem.h"
#include "uikit/UIButton.h"
#include "uikit/UITouch.h"

#include <gtest/gtest.h>

namespace {

// A target that counts what it is sent.
class Target : public Object {
 public:
  explicit Target(Class cls) : Object(cls) {}
  static Class staticClass() {
    // The static local registers the class on the first call, and later calls return the same
    // Class. The selector strings must match the actions the tests pass, including the colon on
    // the one that takes a sender.
    static const Class cls = ClassBuilder<Target>("ControlTestTarget", Object::staticClass())
                                 .method<&Target::tapped>("tapped:")
                                 .method<&Target::refresh>("refresh")
                                 .done();
    return cls;
  }
  void tapped(id sender) {
    ++taps;
    lastSender = sender;
  }
  void refresh() { ++refreshes; }
  int taps = 0;
  int refreshes = 0;
  id lastSender;
};

// The static cast is unchecked and holds because the message goes to the class registered for
// Target.
std::shared_ptr<Target> makeTarget() { return std::static_pointer_cast<Target>(send<id>(Target::staticClass(), "new"_sel)); }

TEST(UIButtonTest, ATapSendsTheActionsUnlessDisabled) {
  auto target = makeTarget();
  auto button = UIButton::buttonWithType(UIButtonTypeSystem);
  // One event gets two actions, the first added by message and the second by direct call, and a
  // single tap must run both.
  send(button, "addTarget:action:forControlEvents:"_sel, id(target), "tapped:"_sel,
       static_cast<NSUInteger>(UIControlEventTouchUpInside));
  button->addTarget(target, "refresh"_sel, UIControlEventTouchUpInside);
  simulateTap(button);
  EXPECT_EQ(target->taps, 1);
  EXPECT_EQ(target->refreshes, 1);
  EXPECT_EQ(target->lastSender, button);
  EXPECT_FALSE(button->isHighlighted());
  send(button, "setEnabled:"_sel, false);
  simulateTap(button);
  EXPECT_EQ(target->taps, 1);
}

TEST(UIButtonTest, TitlesAndColoursFollowTheState) {
  auto button = UIButton::buttonWithType(UIButtonTypeCustom);
  send(button, "setTitle:forState:"_sel, id(NSStr("Go")), static_cast<NSUInteger>(UIControlStateNormal));
  button->setTitleColor(UIColor::redColor(), UIControlStateNormal);
  button->setTitleColor(UIColor::grayColor(), UIControlStateDisabled);
  EXPECT_EQ(button->titleLabel()->textOrEmpty(), "Go");
  EXPECT_TRUE(button->titleLabel()->textColor()->isEqual(*UIColor::redColor()));
  // A colour is stored for the disabled state but no title, so the colour changes to gray.
  button->setEnabled(false);
  EXPECT_EQ(button->currentTitle(), "Go");  // falls back to the normal title
  EXPECT_TRUE(button->titleLabel()->textColor()->isEqual(*UIColor::grayColor()));
}

TEST(UIBarButtonItemTest, KindsAndTheTap) {
  auto target = makeTarget();
  auto done = UIBarButtonItem::withSystemItem(UIBarButtonSystemItemDone, target, "tapped:"_sel);
  EXPECT_EQ(done->describe(), "Done");
  EXPECT_TRUE(done->tap());
  EXPECT_EQ(target->lastSender, done);
  send(done, "setEnabled:"_sel, false);
  EXPECT_FALSE(done->tap());
  EXPECT_EQ(target->taps, 1);

  auto titled = UIBarButtonItem::withTitle("Back", UIBarButtonItemStyleBordered, target, "refresh"_sel);
  EXPECT_EQ(titled->describe(), "\"Back\"");
  EXPECT_EQ(titled->style(), UIBarButtonItemStyleBordered);
  EXPECT_TRUE(titled->tap());
  EXPECT_EQ(target->refreshes, 1);
  EXPECT_EQ(UIBarButtonItem::withImage(UIImage::blank(22, 22), UIBarButtonItemStylePlain, nullptr, nullptr)->describe(),
            "image 22x22@1");
  EXPECT_EQ(UIBarButtonItem::withCustomView(UIView::make())->describe(), "custom UIView");

  // The target is not kept alive by the item.
  std::weak_ptr<Target> weak = target;
  // This drops the last strong reference. The target holds `done` through lastSender, so an item
  // that owned its target would form a cycle here. With the target gone, the tap reports false.
  target.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_FALSE(titled->tap());
}

}  // namespace
