/*
 * Tests the switch control in two respects: when a flip sends the value-changed event, and how an
 * on-tint set on a per-container appearance proxy reaches a switch. The proxy's tint is taken when
 * the switch enters a window, from the controllers around it, so the order of setting the proxy,
 * adding the view and changing the proxy again is what the tint tests vary. Proxy settings outlive
 * a single test, so the fixture clears them before and after.
 */
#include "uikit/UINavigationController.h"
#include "uikit/UISwitch.h"
#include "uikit/UITouch.h"
#include "uikit/UIWindow.h"
#include "uikit/ViewDescription.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Controllers of three classes, as a settings pane, a subclass of it and an unrelated screen.
Class paneClass() {
  static const Class cls = ClassBuilder<UIViewController>("SwitchTestPane", UIViewController::staticClass()).done();
  return cls;
}
Class subPaneClass() {
  // Naming paneClass() as the superclass registers that class first, whichever test runs first.
  static const Class cls = ClassBuilder<UIViewController>("SwitchTestSubPane", paneClass()).done();
  return cls;
}
Class otherClass() {
  static const Class cls = ClassBuilder<UIViewController>("SwitchTestOther", UIViewController::staticClass()).done();
  return cls;
}

const UIColorRef kAccent = UIColor::colorWithRed(4 / 255.0f, 108 / 255.0f, 152 / 255.0f, 1);

// Stores a tint for switches inside controllers of the container class. The function returns void
// because ASSERT_NE needs that; a failure leaves this helper but not the test that called it.
void setProxyTint(Class container, const UIColorRef& color) {
  id proxy = send<id>(UISwitch::staticClass(), "appearanceWhenContainedIn:"_sel, container);
  ASSERT_NE(proxy, nullptr);
  send(proxy, "setOnTintColor:"_sel, id(color));
}

// Compares by value and is false when either color is null, so two unset tints do not count as the
// same.
bool sameColor(const UIColorRef& a, const UIColorRef& b) { return a && b && a->isEqual(*b); }

class UISwitchTest : public testing::Test {
 protected:
  void SetUp() override {
    useVirtualClock(0);
    setMainThreadToCurrent();
    UISwitch::resetAppearances();
  }
  void TearDown() override { UISwitch::resetAppearances(); }

  // A visible window showing a controller of `cls`.
  UIViewControllerRef show(Class cls) {
    auto controller = makeController(cls);
    // The fixture holds the window so that it outlives this call; showing another controller
    // replaces it.
    window_ = UIWindow::make();
    window_->setRootViewController(controller);
    window_->makeKeyAndVisible();
    NSRunLoop::mainRunLoop().runUntilIdle();
    return controller;
  }

  UIWindowRef window_;
};

TEST_F(UISwitchTest, AUserFlipSendsValueChangedAndCodeSendsNothing) {
  auto toggle = UISwitch::make(CGRectMake(10, 20, 200, 200));
  // The origin is kept, but the requested 200 by 200 gives way to the fixed size of the control.
  EXPECT_EQ(toggle->frame(), CGRectMake(10, 20, UISwitch::kWidth, UISwitch::kHeight));
  int changes = 0;
  toggle->addHandler(UIControlEventValueChanged, [&](UIControl&) { ++changes; });

  send(toggle, "setOn:"_sel, true);
  send(toggle, "setOn:animated:"_sel, false, true);
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(send<bool>(toggle, "isOn"_sel));
  // The last change was animated, so it left an animation of "on" with the standard duration.
  EXPECT_EQ(toggle->animationDuration("on"), UISwitch::kAnimationDuration);

  // Unlike setOn:, this goes the way of a user's touch: it reports whether the switch flipped, and
  // the handler runs once.
  EXPECT_TRUE(toggle->userFlip());
  EXPECT_TRUE(send<bool>(toggle, "on"_sel));
  EXPECT_EQ(changes, 1);
  simulateTap(toggle);  // a tap is a flip too
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(changes, 2);

  // Disabled, the switch refuses both the direct flip and the tap, so the state and the count of 2
  // stay.
  toggle->setEnabled(false);
  EXPECT_FALSE(toggle->userFlip());
  simulateTap(toggle);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(changes, 2);
}

TEST_F(UISwitchTest, TheDescriptionShowsTheStateAndTheOnTint) {
  auto toggle = UISwitch::make();
  EXPECT_EQ(describeView(*toggle), "UISwitch frame=(0,0,51,31)");
  toggle->setOn(true);
  send(toggle, "setOnTintColor:"_sel, id(UIColor::redColor()));
  EXPECT_EQ(describeView(*toggle), "UISwitch frame=(0,0,51,31) on onTint=1.000,0.000,0.000,1.000");
}

struct ContainerCase {
  const char* name;
  // A function and not a Class, so the class is fetched when its case runs.
  Class (*shown)();
  bool tinted;
};

TEST_F(UISwitchTest, TheProxyTintsSwitchesEnteringAWindowInsideItsClassOrASubclass) {
  const ContainerCase cases[] = {
      {"the class itself", &paneClass, true},
      {"a subclass", &subPaneClass, true},
      {"an unrelated controller", &otherClass, false},
  };
  setProxyTint(paneClass(), kAccent);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto controller = show(c.shown());
    auto toggle = UISwitch::make();
    controller->view()->addSubview(toggle);
    EXPECT_EQ(sameColor(toggle->onTintColor(), kAccent), c.tinted);
    // The unrelated controller must leave the tint unset, which a mere difference from the accent
    // would not prove.
    EXPECT_EQ(toggle->onTintColor() == nullptr, !c.tinted);
  }
}

TEST_F(UISwitchTest, ASwitchBuiltAwayFromTheWindowTakesTheTintWhenItsTreeJoinsOne) {
  setProxyTint(paneClass(), kAccent);
  auto controller = show(subPaneClass());
  // As a table cell holds its switch before the table shows the cell.
  auto cell = UIView::make(CGRectMake(0, 0, 320, 44));
  auto toggle = UISwitch::make();
  cell->addSubview(toggle);
  cell->layoutIfNeeded();  // laid out before it is shown
  // Layout outside a window must neither apply the tint nor mark the switch as done, or joining
  // the window below would come too late.
  EXPECT_EQ(toggle->onTintColor(), nullptr);
  controller->view()->addSubview(cell);
  NSRunLoop::mainRunLoop().runUntilIdle();
  EXPECT_TRUE(sameColor(toggle->onTintColor(), kAccent));
}

TEST_F(UISwitchTest, ASwitchOnScreenKeepsItsTintAndATintSetByCodeWins) {
  setProxyTint(paneClass(), UIColor::redColor());
  auto controller = show(paneClass());
  auto shown = UISwitch::make();
  controller->view()->addSubview(shown);
  auto own = UISwitch::make();
  own->setOnTintColor(UIColor::greenColor());
  controller->view()->addSubview(own);

  setProxyTint(paneClass(), kAccent);
  // Layout is forced on both views to show that another pass does not apply the changed proxy to a
  // switch already in the window.
  controller->view()->setNeedsLayout();
  shown->setNeedsLayout();
  NSRunLoop::mainRunLoop().runUntilIdle();
  EXPECT_TRUE(sameColor(shown->onTintColor(), UIColor::redColor()));
  EXPECT_TRUE(sameColor(own->onTintColor(), UIColor::greenColor()));

  auto later = UISwitch::make();
  controller->view()->addSubview(later);
  EXPECT_TRUE(sameColor(later->onTintColor(), kAccent));
  // Taken out and shown again, a switch enters the window anew.
  shown->removeFromSuperview();
  controller->view()->addSubview(shown);
  // The earlier red came from the proxy and not from code, so it does not block the new tint.
  EXPECT_TRUE(sameColor(shown->onTintColor(), kAccent));
}

TEST_F(UISwitchTest, TheInnermostControllerDecides) {
  setProxyTint(UINavigationController::staticClass(), UIColor::greenColor());
  setProxyTint(paneClass(), kAccent);
  auto pane = makeController(subPaneClass());
  auto nav = UINavigationController::withRoot(pane);
  window_ = UIWindow::make();
  window_->setRootViewController(nav);
  window_->makeKeyAndVisible();
  auto inPane = UISwitch::make();
  pane->view()->addSubview(inPane);
  auto inBar = UISwitch::make();
  nav->navigationBar()->addSubview(inBar);
  // Both controllers surround this switch and both have a tint; the pane is nearer. The switch in
  // the bar is outside the pane, so it gets the navigation controller's green.
  EXPECT_TRUE(sameColor(inPane->onTintColor(), kAccent));
  EXPECT_TRUE(sameColor(inBar->onTintColor(), UIColor::greenColor()));
  // Asking twice for one container class gives the same proxy object.
  EXPECT_EQ(send<id>(UISwitch::staticClass(), "appearanceWhenContainedIn:"_sel, paneClass()),
            send<id>(UISwitch::staticClass(), "appearanceWhenContainedIn:"_sel, paneClass()));
}

}  // namespace
