/*
 * Builds two nested navigation controllers and their window from the inside out, then copies the
 * inner stack's navigation items to the outer bar, the one left showing.
 */
#include "preferences/SettingsNavigation.h"

#include "preferences/SettingsRootController.h"

SettingsNavigation::SettingsNavigation(const UIViewControllerRef& root) {
  inner_ = UINavigationController::withRoot(root);
  inner_->setNavigationBarHidden(true, false);
  outer_ = SettingsRootController::holding(inner_);
  window_ = UIWindow::make();
  window_->setRootViewController(outer_);
  window_->makeKeyAndVisible();
  mirrorBar();
}

UIViewControllerRef SettingsNavigation::presented() const {
  UIViewControllerRef found;
  std::vector<UIViewControllerRef> holders = {outer_, inner_};
  holders.insert(holders.end(), panes().begin(), panes().end());
  // Each hit replaces the one before: if a pane presents A and A presents B, found ends as B.
  for (const auto& holder : holders)
    for (auto p = holder->presentedViewController(); p; p = p->presentedViewController()) found = p;
  return found;
}

// Takes the stack as it is at the call, one item per pane in stack order.
void SettingsNavigation::mirrorBar() {
  std::vector<UINavigationItemRef> items;
  for (const auto& pane : panes()) items.push_back(pane->navigationItem());
  visibleBar()->setItems(std::move(items));
}
