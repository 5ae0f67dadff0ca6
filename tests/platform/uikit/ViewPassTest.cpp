// The window's layout and display passes: one a turn of the main run loop however many views
// asked, entering only the views that asked and their ancestors.
#include "uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// What the recording views saw, by tag: "L7" is a layoutSubviews of the view tagged 7, "D7" a
// drawRect:. A view may also run some work of its own from its layoutSubviews.
std::vector<std::string> g_events;
std::map<NSInteger, std::function<void()>> g_onLayout;

NSInteger tagOf(Object* self) { return send<NSInteger>(self, "tag"_sel); }
void recordLayout(Object* self, SEL) {
  g_events.push_back("L" + std::to_string(tagOf(self)));
  if (auto work = g_onLayout.find(tagOf(self)); work != g_onLayout.end()) work->second();
}
void recordDraw(Object* self, SEL, CGRect) { g_events.push_back("D" + std::to_string(tagOf(self))); }
Class recorderClass() {
  static const Class cls = ClassBuilder<UIView>("PassRecorderView", UIView::staticClass())
                               .imp("layoutSubviews", &recordLayout)
                               .imp("drawRect:", &recordDraw)
                               .done();
  return cls;
}

class ViewPassTest : public testing::Test {
 protected:
  void SetUp() override {
    clock_ = useVirtualClock(0);
    window_ = UIWindow::make();
    window_->makeKeyAndVisible();
  }
  void TearDown() override {
    window_->setHidden(true);  // the application lets it go
    g_onLayout.clear();
    g_events.clear();
  }

  static UIViewRef recorder(NSInteger tag, const UIViewRef& parent = nullptr) {
    auto view = makeView(recorderClass(), CGRectMake(0, 0, 10, 10));
    view->setTag(tag);
    if (parent) parent->addSubview(view);
    return view;
  }
  // Runs what is due now, then forgets what the views recorded so far.
  void settle() {
    NSRunLoop::mainRunLoop().runUntilIdle();
    g_events.clear();
  }
  static int count(const std::string& event) {
    return static_cast<int>(std::count(g_events.begin(), g_events.end(), event));
  }
  static std::ptrdiff_t firstIndexOf(const std::string& event) {
    return std::find(g_events.begin(), g_events.end(), event) - g_events.begin();
  }

  std::shared_ptr<VirtualClock> clock_;
  UIWindowRef window_;
};

// N subviews of one parent, each changed by a timer of its own, all due at the same time, with a
// block queued on the main queue in between: everything due runs first, then one pass.
TEST_F(ViewPassTest, ChangesDueAtOneTimeShareOnePass) {
  for (const NSInteger n : {1L, 2L, 25L}) {
    SCOPED_TRACE(n);
    const auto parent = recorder(1, window_);
    std::vector<UIViewRef> children;
    for (NSInteger i = 0; i < n; ++i) children.push_back(recorder(100 + i, parent));
    settle();
    std::vector<NSTimerRef> timers;
    for (const auto& child : children) {
      timers.push_back(NSTimer::scheduledTimerWithTimeInterval(1.0, false, [child, parent](NSTimer&) {
        child->setNeedsDisplay();
        child->setBounds(CGRectMake(0, 0, child->bounds().size.width + 1, 10));  // a layout of its own
        parent->setNeedsLayout();
        dispatch_async(dispatch_get_main_queue(), [parent] { parent->setNeedsDisplay(); });
      }));
    }
    NSRunLoop::mainRunLoop().runFor(1.0);
    EXPECT_EQ(count("L1"), 1);
    EXPECT_EQ(count("D1"), 1);
    for (NSInteger i = 0; i < n; ++i) {
      const std::string tag = std::to_string(100 + i);
      EXPECT_EQ(count("L" + tag), 1) << tag;
      EXPECT_EQ(count("D" + tag), 1) << tag;
      EXPECT_LT(firstIndexOf("L1"), firstIndexOf("L" + tag)) << "a parent is laid out before its children";
    }
    parent->removeFromSuperview();
    g_events.clear();
  }
}

// One changed view among many siblings: the pass enters it and its ancestors only, so its cost
// is the same for ten icons and for two hundred.
TEST_F(ViewPassTest, APassEntersOnlyTheMarkedViewsAndTheirAncestors) {
  std::vector<std::uint64_t> visits;
  for (const NSInteger n : {10L, 200L}) {
    SCOPED_TRACE(n);
    const auto list = UIView::make(window_->bounds());
    window_->addSubview(list);
    std::vector<UIViewRef> labels;
    for (NSInteger i = 0; i < n; ++i) labels.push_back(recorder(100 + i, recorder(1000 + i, list)));
    settle();
    const std::uint64_t before = UIView::passVisits();
    labels[static_cast<std::size_t>(n / 2)]->setNeedsDisplay();
    labels[static_cast<std::size_t>(n / 2)]->setNeedsLayout();
    settle();
    visits.push_back(UIView::passVisits() - before);
    list->removeFromSuperview();
  }
  EXPECT_EQ(visits[0], visits[1]);
  EXPECT_LT(visits[0], 10u);
}

// What may happen to a view between asking for a pass and the pass: it goes, it is taken out and
// kept, it moves within the window, or the parent it asked goes first and it joins the window
// anew. The pass never reaches a view that went, and finds a view where it lives now.
TEST_F(ViewPassTest, AViewChangedThenTakenAwayOrMovedBeforeThePass) {
  struct Case {
    const char* name;
    std::function<void(UIViewRef& view, UIViewRef& parent, const UIViewRef& other)> meanwhile;
    int draws;
  };
  const std::vector<Case> cases = {
      {"freed", [](UIViewRef& view, UIViewRef&, const UIViewRef&) { view->removeFromSuperview(), view.reset(); }, 0},
      {"taken out and kept", [](UIViewRef& view, UIViewRef&, const UIViewRef&) { view->removeFromSuperview(); }, 0},
      {"moved to another parent", [](UIViewRef& view, UIViewRef&, const UIViewRef& other) { other->addSubview(view); }, 1},
      {"its parent freed, then added to the window",
       [this](UIViewRef& view, UIViewRef& parent, const UIViewRef&) {
         parent->removeFromSuperview();
         parent.reset();  // the view's mark still stands for a parent that is gone
         window_->addSubview(view);
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto parent = recorder(1, window_);
    const auto other = recorder(2, window_);
    auto view = recorder(7, parent);
    settle();
    std::weak_ptr<UIView> watched = view;
    view->setNeedsDisplay();
    view->setBounds(CGRectMake(0, 0, 20, 20));
    c.meanwhile(view, parent, other);
    NSRunLoop::mainRunLoop().runUntilIdle();
    EXPECT_EQ(count("D7"), c.draws);
    EXPECT_EQ(count("L7"), c.draws);
    if (view) {
      EXPECT_EQ(view->needsDisplay(), c.draws == 0) << "a view out of the window stays marked for later";
    } else {
      EXPECT_TRUE(watched.expired()) << "the pass kept no reference";
    }
    if (parent) parent->removeFromSuperview();
    other->removeFromSuperview();
    if (view) view->removeFromSuperview();
    g_events.clear();
  }
}

// A layoutSubviews that marks a view the pass has passed already, and one below itself: both are
// served before the loop waits.
TEST_F(ViewPassTest, APassThatMarksAgainRunsAgainBeforeTheLoopWaits) {
  const auto earlier = recorder(1, window_);
  const auto marking = recorder(2, window_);
  const auto below = recorder(3, marking);
  settle();
  int marks = 0;
  g_onLayout[2] = [&] {
    if (marks++ > 0) return;
    earlier->setNeedsLayout();
    earlier->setNeedsDisplay();
    below->setNeedsDisplay();
  };
  earlier->setNeedsLayout();
  marking->setNeedsLayout();
  EXPECT_TRUE(NSRunLoop::mainRunLoop().runUntilIdle());
  EXPECT_EQ(g_events, (std::vector<std::string>{"L1", "L2", "D1", "D3", "L1"}));
  EXPECT_FALSE(earlier->needsLayout());
  EXPECT_FALSE(earlier->needsDisplay());
  EXPECT_FALSE(below->needsDisplay());
}

// Marked views under a hidden one wait for a pass after it is shown again, and layoutIfNeeded
// sent by hand still serves a view between passes.
TEST_F(ViewPassTest, HiddenBranchesWaitAndLayoutByHandStillServes) {
  const auto hidden = recorder(1, window_);
  const auto inside = recorder(2, hidden);
  settle();
  hidden->setHidden(true);
  inside->setNeedsDisplay();
  settle();
  EXPECT_TRUE(inside->needsDisplay());
  hidden->setHidden(false);
  recorder(3, window_);  // any change brings the next pass
  NSRunLoop::mainRunLoop().runUntilIdle();
  EXPECT_EQ(count("D2"), 1);

  inside->setNeedsLayout();
  send(hidden, "layoutIfNeeded"_sel);
  EXPECT_EQ(count("L2"), 1);
  NSRunLoop::mainRunLoop().runUntilIdle();
  EXPECT_EQ(count("L2"), 1) << "laid out by hand, nothing left for the pass";
}

}  // namespace
