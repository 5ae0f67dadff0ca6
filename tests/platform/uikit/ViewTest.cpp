/*
 * Exercises the view classes through their C++ methods and through runtime messages: ownership and
 * order in the tree, when layout and drawing run, what an animation records, what a child takes
 * from its parent, the text dump, and two controls. Three runtime subclasses of UIView count the
 * calls they receive in counters that outlive a test, so a test zeroes its counter before relying
 * on it. Where time or the main queue matters, the test installs the virtual clock first and then
 * turns the main run loop itself.
 */
#include "uikit/UILabel.h"
#include "uikit/UIImageView.h"
#include "uikit/UIProgressView.h"
#include "uikit/UITouch.h"
#include "uikit/UIWindow.h"
#include "uikit/ViewDescription.h"

#include <gtest/gtest.h>

namespace {

int g_layouts = 0;
void countingLayout(Object*, SEL) { ++g_layouts; }
// Built on the first call and kept in a function-local static, so later calls return the same
// Class and the name is registered once. The override is a plain function that takes the receiver
// and the selector first.
Class countingViewClass() {
  static const Class cls = ClassBuilder<UIView>("CountingView", UIView::staticClass()).imp("layoutSubviews", &countingLayout).done();
  return cls;
}

int g_draws = 0;
void countingDraw(Object*, SEL, CGRect) { ++g_draws; }
Class drawingViewClass() {
  static const Class cls = ClassBuilder<UIView>("DrawingView", UIView::staticClass()).imp("drawRect:", &countingDraw).done();
  return cls;
}

int g_touchesEnded = 0;
void recordTouchesEnded(Object*, SEL, id, id) { ++g_touchesEnded; }
Class touchRecorderClass() {
  static const Class cls =
      ClassBuilder<UIView>("TouchRecorderView", UIView::staticClass()).imp("touchesEnded:withEvent:", &recordTouchesEnded).done();
  return cls;
}

TEST(ViewTree, ParentsOwnChildrenAndChildrenSeeTheirParentWeakly) {
  auto parent = UIView::make();
  // Weak, so that the test does not keep the child alive itself; the inner scope drops the one
  // strong reference made here.
  std::weak_ptr<UIView> child;
  {
    auto c = UIView::make();
    parent->addSubview(c);
    child = c;
  }
  ASSERT_FALSE(child.expired());  // the parent keeps it
  EXPECT_EQ(child.lock()->superview(), parent);
  EXPECT_EQ(send<id>(child.lock(), "superview"_sel), parent);
  // Taken before the parent goes. Without it the child would die with its parent, and there would
  // be no view left to ask for its superview.
  auto kept = child.lock();
  parent.reset();
  EXPECT_EQ(kept->superview(), nullptr);  // the parent is gone, the weak reference with it

  auto a = UIView::make();
  auto b = UIView::make();
  a->addSubview(kept);
  b->addSubview(kept);  // moving takes it out of the first parent
  EXPECT_TRUE(a->subviews().empty());
  ASSERT_EQ(b->subviews().size(), 1u);
  auto list = send<std::shared_ptr<NSArray>>(b, "subviews"_sel);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count(), 1u);
  kept->removeFromSuperview();
  EXPECT_TRUE(b->subviews().empty());
}

TEST(ViewTree, TagsAndOrder) {
  auto root = UIView::make();
  auto x = UIView::make();
  auto y = UIView::make();
  x->setTag(7);
  root->addSubview(x);
  root->addSubview(y);
  root->bringSubviewToFront(x);
  EXPECT_EQ(root->subviews().back(), x);
  // y is already a child, so this is a move. The order was y, x; with y taken out one view is
  // left, index 5 lies past it, and the result is x, y.
  root->insertSubviewAtIndex(y, 5);  // clamped to the end
  EXPECT_EQ(root->subviews().back(), y);
  EXPECT_EQ(root->viewWithTag(7), x);
  EXPECT_EQ(root->viewWithTag(8), nullptr);
  EXPECT_TRUE(x->isDescendantOfView(root));
  EXPECT_FALSE(root->isDescendantOfView(x));
}

TEST(ViewTreeDeath, AViewCannotContainItsAncestor) {
  auto root = UIView::make();
  auto child = UIView::make();
  root->addSubview(child);
  // root already owns child, so this would close a cycle of owning references. The statement runs
  // in a child process, so its abort does not end the test program.
  EXPECT_DEATH(child->addSubview(root), "can't add a view to itself or to one of its subviews");
}

TEST(ViewLayout, LayoutSubviewsIsSentThroughTheRuntimeOncePerRequest) {
  g_layouts = 0;
  // A new view starts with a layout pending: the first layoutIfNeeded uses it up and the second
  // finds nothing to do.
  auto v = makeView(countingViewClass(), CGRectMake(0, 0, 10, 10));
  v->layoutIfNeeded();
  v->layoutIfNeeded();
  EXPECT_EQ(g_layouts, 1);
  v->setFrame(CGRectMake(5, 5, 10, 10));  // a move alone asks for no layout
  v->layoutIfNeeded();
  EXPECT_EQ(g_layouts, 1);
  // The origin stays and the width goes from 10 to 20; a change of size does ask for layout.
  v->setFrame(CGRectMake(5, 5, 20, 10));
  send(v, "layoutIfNeeded"_sel);
  EXPECT_EQ(g_layouts, 2);
  auto parent = UIView::make();
  parent->addSubview(v);  // a new parent lays the child out again
  parent->layoutIfNeeded();
  EXPECT_EQ(g_layouts, 3);
}

TEST(ViewLayout, AWindowLaysItsTreeOutOnTheNextTurnOfTheMainQueue) {
  useVirtualClock(0);
  g_layouts = 0;
  auto window = UIWindow::make();
  window->makeKeyAndVisible();
  auto v = makeView(countingViewClass(), CGRectMake(0, 0, 10, 10));
  window->addSubview(v);
  // Adding the view only files a request. The pass itself waits for the main queue, which has not
  // turned yet.
  EXPECT_EQ(g_layouts, 0);
  NSRunLoop::mainRunLoop().runUntilIdle();
  EXPECT_EQ(g_layouts, 1);
  v->setNeedsLayout();
  // Two requests before the same turn fold into one pass, so the count goes from 1 to 2 and not to
  // 3.
  v->setNeedsLayout();
  NSRunLoop::mainRunLoop().runUntilIdle();
  EXPECT_EQ(g_layouts, 2);

  // Drawing follows the layout pass, once per request, and not for hidden views.
  g_draws = 0;
  auto drawn = makeView(drawingViewClass(), CGRectMake(0, 0, 10, 10));
  window->addSubview(drawn);
  NSRunLoop::mainRunLoop().runUntilIdle();
  EXPECT_EQ(g_draws, 1);
  NSRunLoop::mainRunLoop().runUntilIdle();
  EXPECT_EQ(g_draws, 1);
  drawn->setHidden(true);
  drawn->setNeedsDisplay();
  NSRunLoop::mainRunLoop().runUntilIdle();
  EXPECT_EQ(g_draws, 1);
}

TEST(ViewAnimations, ModelValuesChangeAtOnceAndTheDurationIsRecorded) {
  useVirtualClock(0);
  auto v = UIView::make();
  int completions = 0;
  bool finished = false;
  // The animations block runs inside this call, so the values can be checked right after it. The
  // completion waits until the duration has passed.
  UIView::animateWithDuration(
      0.3,
      [&] {
        v->setAlpha(0.5f);
        v->setBackgroundColor(UIColor::redColor());
      },
      [&](bool f) {
        ++completions;
        finished = f;
      });
  EXPECT_EQ(v->alpha(), 0.5f);
  EXPECT_EQ(v->animationDuration("alpha"), 0.3);
  EXPECT_EQ(v->animationDuration("backgroundColor"), 0.3);
  // The block did not touch the frame, so no duration is recorded for it: the record is kept per
  // property.
  EXPECT_EQ(v->animationDuration("frame"), std::nullopt);
  // 0.29 s is just short of the 0.3 s duration; the further 0.02 s brings the clock to 0.31 s,
  // past it.
  NSRunLoop::mainRunLoop().runFor(0.29);
  EXPECT_EQ(completions, 0);
  NSRunLoop::mainRunLoop().runFor(0.02);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(finished);
  v->setAlpha(1);  // outside an animation: no longer an animated change
  EXPECT_EQ(v->animationDuration("alpha"), std::nullopt);

  // The class message form, as tweak code sends it.
  send(UIView::staticClass(), "animateWithDuration:animations:"_sel, 0.5, std::function<void()>([&] { v->setHidden(true); }));
  EXPECT_TRUE(v->isHidden());
  EXPECT_EQ(v->animationDuration("hidden"), 0.5);
}

TEST(ViewAppearance, TintIsInheritedAndTouchesGoUpTheTree) {
  auto parent = makeView(touchRecorderClass());
  auto child = UIView::make();
  parent->addSubview(child);
  parent->setTintColor(UIColor::redColor());
  EXPECT_TRUE(child->tintColor()->isEqual(*UIColor::redColor()));
  EXPECT_EQ(child->ownTintColor(), nullptr);
  g_touchesEnded = 0;
  // The tap lands on the child, a plain UIView that records nothing, so the one call counted has
  // come up to the parent.
  simulateTap(child, 2);
  EXPECT_EQ(g_touchesEnded, 1);
  parent->setAlpha(0);
  EXPECT_TRUE(child->isEffectivelyHidden());
}

TEST(ViewDescriptionTest, OneLinePerViewIndentedWithWhatMatters) {
  auto root = UIView::make(CGRectMake(0, 0, 200, 150));
  auto art = UIImageView::withImage(UIImage::blank(100, 100));
  // The frame is derived: a 100x100 image scaled by 0.8 covers 80x80, and centred on (100,60) its
  // origin is (100-40, 60-40), the (60,20,80,80) expected below.
  art->setCenter({100, 60});
  art->setTransform(CGAffineTransformMakeScale(0.8f, 0.8f));
  art->layer()->setCornerRadius(12);
  art->setClipsToBounds(true);
  root->addSubview(art);
  auto bar = UIProgressView::make(CGRectMake(0, 130, 200, 10));
  bar->setProgress(0.25f);
  root->addSubview(bar);
  auto label = UILabel::make(CGRectMake(0, 0, 62, 62));
  // The line break must come out escaped in the dump, or the label would take two lines of it.
  label->setText(std::string("45%\nleft"));
  label->setTextColor(UIColor::whiteColor());
  label->setTextAlignment(NSTextAlignmentCenter);
  label->setFont(UIFont::systemFontOfSize(11.5f));
  label->setNumberOfLines(4);
  label->setHidden(true);
  root->addSubview(label);
  EXPECT_EQ(describeViewTree(root),
            "UIView frame=(0,0,200,150)\n"
            "  UIImageView frame=(60,20,80,80) transform=scale(0.8,0.8) layer.cornerRadius=12 masksToBounds image=100x100@1\n"
            "  UIProgressView frame=(0,130,200,10) progress=0.25\n"
            "  UILabel frame=(0,0,62,62) hidden text=\"45%\\nleft\" textColor=1.000,1.000,1.000,1.000 font=system 11.5 "
            "align=center lines=4\n");
  EXPECT_EQ(describeViewTree(id{}), "nil\n");
}

TEST(UILabelTest, TextAndSizeThatFits) {
  auto label = UILabel::make();
  EXPECT_EQ(send<id>(label, "text"_sel), nullptr);
  send(label, "setText:"_sel, id(NSStr("one two three")));
  EXPECT_EQ(label->textOrEmpty(), "one two three");
  const float line = label->font()->lineHeight();
  EXPECT_EQ(label->sizeThatFits({0, 0}).height, line);  // one line without a width limit
  label->setNumberOfLines(0);
  // Wide enough for "one two" with one point to spare, so "three" wraps. With the line limit
  // lifted by 0, the height is two lines.
  const CGSize narrow = label->sizeThatFits({label->font()->widthOfText("one two") + 1, 0});
  EXPECT_EQ(narrow.height, 2 * line);
  send(label, "setText:"_sel, id{});
  EXPECT_FALSE(label->text().has_value());
  EXPECT_EQ(label->sizeThatFits({100, 0}), CGSizeZero);
}

TEST(UIProgressViewTest, ProgressIsClampedAndAnimationRecorded) {
  auto bar = UIProgressView::withStyle(UIProgressViewStyleDefault);
  EXPECT_EQ(bar->frame().size.height, 2);
  send(bar, "setProgress:animated:"_sel, 0.5f, true);
  EXPECT_EQ(bar->progress(), 0.5f);
  EXPECT_EQ(bar->animationDuration("progress"), UIProgressView::kAnimationDuration);
  // A value past the end is clamped to 1, and the change without animation also clears the
  // duration recorded by the animated one.
  send(bar, "setProgress:"_sel, 2.0f);
  EXPECT_EQ(bar->progress(), 1.0f);
  EXPECT_EQ(bar->animationDuration("progress"), std::nullopt);
}

}  // namespace
