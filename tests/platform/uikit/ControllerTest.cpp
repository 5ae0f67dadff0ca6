/*
 * Checks when view controllers load their views, the order of their appearance messages, and how
 * navigation, modal presentation and table controllers pass these on. A recording subclass appends
 * its name and the event to g_calls, so a test clears the log, performs one step and compares the
 * whole sequence. The log is shared by the tests that use recorders, which is why it is cleared
 * before each sequence that is compared. Tests with transitions switch to a virtual clock and move
 * time on through the main run loop where a completion is due.
 */
#include "uikit/UIApplication.h"
#include "uikit/UIScreen.h"
#include "uikit/UINavigationController.h"
#include "uikit/UITableViewController.h"
#include "uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the lifecycle messages it receives, as a subclass written by host or tweak code would.
std::vector<std::string> g_calls;

class Recorder : public UIViewController {
 public:
  explicit Recorder(Class cls) : UIViewController(cls) {}
  static Class staticClass() {
    // The selectors ending in a colon carry one argument, which the methods accept as a bool and
    // ignore. Registration happens once, on the first call.
    static const Class cls = ClassBuilder<Recorder>("RecordingController", UIViewController::staticClass())
                                 .method<&Recorder::viewDidLoad>("viewDidLoad")
                                 .method<&Recorder::viewWillAppear>("viewWillAppear:")
                                 .method<&Recorder::viewDidAppear>("viewDidAppear:")
                                 .method<&Recorder::viewWillDisappear>("viewWillDisappear:")
                                 .method<&Recorder::viewDidDisappear>("viewDidDisappear:")
                                 .done();
    return cls;
  }
  // Entries are the name plus an event, such as "root.load", so one log can show how the events of
  // two controllers interleave.
  void viewDidLoad() { g_calls.push_back(name + ".load"); }
  void viewWillAppear(bool) { g_calls.push_back(name + ".willAppear"); }
  void viewDidAppear(bool) { g_calls.push_back(name + ".didAppear"); }
  void viewWillDisappear(bool) { g_calls.push_back(name + ".willDisappear"); }
  void viewDidDisappear(bool) { g_calls.push_back(name + ".didDisappear"); }
  std::string name;
};

// The name is set after the controller is made. This is early enough because making a controller
// does not load its view, so no event has been logged yet.
std::shared_ptr<Recorder> recorder(const std::string& name) {
  auto r = makeController<Recorder>(Recorder::staticClass());
  r->name = name;
  return r;
}

TEST(UIViewControllerTest, TheViewLoadsOnFirstUse) {
  g_calls.clear();
  auto c = recorder("a");
  EXPECT_FALSE(c->isViewLoaded());
  // Asking for the view is what loads it. The direct call below returns the same view, and the
  // single "a.load" entry shows that the second request did not load it again.
  auto v = send<std::shared_ptr<UIView>>(c, "view"_sel);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(c->view(), v);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.load"}));
  EXPECT_EQ(v->frame(), UIScreen::mainScreen()->bounds());
  // A title set on the controller must also reach its navigation item, which the bar reads.
  send(c, "setTitle:"_sel, id(NSStr("Zentak")));
  EXPECT_EQ(c->navigationItem()->title(), "Zentak");
}

TEST(UINavigationControllerTest, PushAndPopInAVisibleWindow) {
  useVirtualClock(0);
  g_calls.clear();
  auto root = recorder("root");
  auto nav = UINavigationController::withRoot(root);
  auto window = UIWindow::make();
  window->setRootViewController(nav);
  window->makeKeyAndVisible();
  // The root controller is inside the navigation controller, yet it gets its own load and
  // appearance messages once the window is shown, with the load first.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"root.load", "root.willAppear", "root.didAppear"}));
  EXPECT_EQ(root->navigationController(), nav);

  g_calls.clear();
  auto next = recorder("next");
  next->setTitle(std::string("Next"));
  auto done = UIBarButtonItem::withSystemItem(UIBarButtonSystemItemDone, nullptr, nullptr);
  next->navigationItem()->setRightBarButtonItem(done);
  // The new view is loaded before the old controller is told it will disappear. Then both "will"
  // messages go out, followed by both "did" messages, with the outgoing controller first in each
  // pair. The log is complete when the call returns, even though the push is animated.
  send(nav, "pushViewController:animated:"_sel, id(next), true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"next.load", "root.willDisappear", "next.willAppear", "root.didDisappear",
                                               "next.didAppear"}));
  EXPECT_EQ(nav->topViewController(), next);
  EXPECT_EQ(nav->navigationBar()->topItem()->title(), "Next");
  EXPECT_EQ(nav->navigationBar()->topItem()->rightBarButtonItem(), done);
  EXPECT_TRUE(next->view()->isDescendantOfView(nav->view()));
  // The covered controller stays on the stack, but its view leaves the hierarchy.
  EXPECT_EQ(root->view()->superview(), nullptr);

  g_calls.clear();
  // The pop returns the removed controller. The root's view was loaded earlier, so this sequence
  // has no load entry.
  auto popped = send<id>(nav, "popViewControllerAnimated:"_sel, true);
  EXPECT_EQ(popped, next);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"next.willDisappear", "root.willAppear", "next.didDisappear", "root.didAppear"}));
  EXPECT_EQ(send<id>(nav, "popViewControllerAnimated:"_sel, true), nullptr);  // the root stays
  // A popped controller must lose its link to the navigation controller.
  EXPECT_EQ(next->navigationController(), nullptr);
}

TEST(UIViewControllerTest, PresentAndDismissModally) {
  useVirtualClock(0);
  auto root = recorder("root");
  auto window = UIWindow::make();
  window->setRootViewController(root);
  window->makeKeyAndVisible();
  g_calls.clear();
  auto modal = recorder("modal");
  int completions = 0;
  // The presentation takes effect at once: the links and the view in the window are checked before
  // any time passes. The completion waits, so the count is 0 here and 1 after the transition's
  // duration has run. It captures the counter by reference, so it must run before the test
  // returns.
  send(root, "presentViewController:animated:completion:"_sel, id(modal), true, std::function<void()>([&] { ++completions; }));
  EXPECT_EQ(root->presentedViewController(), modal);
  EXPECT_EQ(modal->presentingViewController(), root);
  EXPECT_TRUE(modal->isVisible());
  EXPECT_EQ(modal->view()->superview(), window);
  EXPECT_EQ(completions, 0);
  NSRunLoop::mainRunLoop().runFor(UIViewController::kTransitionDuration);
  EXPECT_EQ(completions, 1);

  g_calls.clear();
  // Dismissing from the presented controller closes it.
  send(modal, "dismissViewControllerAnimated:completion:"_sel, false, std::function<void()>{});
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(modal->view()->superview(), nullptr);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"modal.willDisappear", "root.willAppear", "modal.didDisappear", "root.didAppear"}));
}

TEST(UIViewControllerTest, AChildOfAPresentedNavigationControllerDismissesIt) {
  useVirtualClock(0);
  auto presenter = recorder("presenter");
  auto list = recorder("list");
  auto nav = UINavigationController::withRoot(list);
  // No window is involved, so visibility here comes from the presentation alone. The list is the
  // navigation controller's root and reports the presenter of its container as its own.
  presenter->presentViewController(nav, true, {});
  EXPECT_EQ(list->presentingViewController(), presenter);
  EXPECT_TRUE(list->isVisible());
  int completions = 0;
  // The list was not presented itself, so its request has to close the navigation controller
  // around it. The links change before the call returns, while the completion is checked after a
  // second of virtual time.
  list->dismissViewControllerAnimated(true, [&] { ++completions; });
  EXPECT_EQ(presenter->presentedViewController(), nullptr);
  EXPECT_FALSE(list->isVisible());
  NSRunLoop::mainRunLoop().runFor(1);
  EXPECT_EQ(completions, 1);
}

TEST(UITableViewControllerTest, ServesItsTableAndLoadsItOnFirstAppearance) {
  auto controller = UITableViewController::make(UITableViewStyleGrouped);
  auto table = controller->tableView();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->style(), UITableViewStyleGrouped);
  EXPECT_EQ(table->dataSource(), controller);
  EXPECT_EQ(table->delegate(), controller);
  // Making the table and connecting its data source and delegate must not load any rows yet.
  EXPECT_FALSE(table->hasLoadedData());
  // The two calls form a pair that plays one unanimated appearance by hand, without a window. The
  // first appearance loads the table, which by default has one section with no rows.
  controller->beginAppearanceTransition(true, false);
  controller->endAppearanceTransition();
  EXPECT_TRUE(table->hasLoadedData());
  EXPECT_EQ(table->numberOfSections(), 1);
  EXPECT_EQ(table->numberOfRowsInSection(0), 0);
}

}  // namespace
