#include "ZentakSettingsController.h"

#include "BundleSettings.h"
#include "BundleUI.h"
#include "SpecifierLists.h"

#include "foundation/Shell.h"
#include "services/SLComposeViewController.h"
#include "uikit/UIAlertView.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UINavigationController.h"
#include "uikit/UINavigationItem.h"

#include <algorithm>
#include <functional>

namespace {

constexpr const char* kTitle = "Zentak Settings";
constexpr const char* kListName = "ZentakSettings";
constexpr const char* kShareText = "I love #Zentak by @Pellworth";

// Whether the pane is still held by the navigation controllers above it: false once the pane, or
// a stack holding it, has been taken off its navigation controller (it is being popped). While a
// pane is pushed above it, it stays held.
bool stillStacked(const UIViewControllerRef& pane) {
  UIViewControllerRef child = pane;
  for (auto holder = pane->parentViewController(); holder; child = holder, holder = holder->parentViewController()) {
    const auto navigation = std::dynamic_pointer_cast<UINavigationController>(holder);
    if (!navigation) continue;
    const auto& stack = navigation->viewControllers();
    if (std::find(stack.begin(), stack.end(), child) == stack.end()) return false;
  }
  return true;
}

void afterDelay(std::int64_t nanoseconds, std::function<void()> block) {
  dispatch_after(dispatch_time(DISPATCH_TIME_NOW, nanoseconds), dispatch_get_main_queue(), std::move(block));
}

}  // namespace

Class ZentakSettingsController::staticClass() {
  using Self = ZentakSettingsController;
  static const Class cls =
      ClassBuilder<Self>("ZentakSettingsController", PSListController::staticClass())
          .method<&Self::init>("init")
          .method<&Self::specifiers>("specifiers")
          .method<&Self::viewDidLoad>("viewDidLoad")
          .method<&Self::viewWillAppear>("viewWillAppear:")
          .method<&Self::viewWillDisappear>("viewWillDisappear:")
          .imp("tableView:titleAlignmentForHeaderInSection:", &centeredTitleAlignment)
          .imp("tableView:titleAlignmentForFooterInSection:", &centeredTitleAlignment)
          .method<&Self::respring>("respring:")
          .method<&Self::alertViewClickedButtonAtIndex>("alertView:clickedButtonAtIndex:")
          .method<&Self::loveTapped>("loveTapped:")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(ZentakSettingsController)

id ZentakSettingsController::init() {
  id self = PSListController::init();
  if (!self) return self;
  send(self, "setReusesCells:"_sel, true);
  send(self, "setTitle:"_sel, id(NSStr(kTitle)));
  // The product's title image keeps its own colours.
  send(send<id>(self, "navigationItem"_sel), "setTitleView:"_sel,
       titleImageView(bundleImage("ZentakSettingsIcon.png")));
  return self;
}

id ZentakSettingsController::specifiers() { return loadSpecifiersOnce(*this, kListName); }

void ZentakSettingsController::viewDidLoad() {
  PSListController::viewDidLoad();
  const id self = shared_from_this();
  navigationItem()->setRightBarButtonItem(
      UIBarButtonItem::withImage(bundleTemplateImage("love.png"), UIBarButtonItemStylePlain, self, "loveTapped:"_sel));
  applyAccentTints(self);
}

void ZentakSettingsController::viewWillAppear(bool animated) {
  PSListController::viewWillAppear(animated);
  const id self = shared_from_this();  // each block holds the pane until it has run
  afterDelay(kReloadDelayNs, [self] {
    send(self, "reloadSpecifiers"_sel);
    send(send<id>(self, "table"_sel), "reloadData"_sel);
  });
  afterDelay(kTintDelayNs, [self] { applyAccentTints(self); });
}

void ZentakSettingsController::viewWillDisappear(bool animated) {
  if (!stillStacked(selfController())) {
    send(outerNavigationBar(shared_from_this()), "setTintColor:"_sel, id{});
    send(viewIfLoaded(), "setTintColor:"_sel, id{});
  }
  PSListController::viewWillDisappear(animated);
}

// ---------------------------------------------------------------------------------------------
// The restart of the home screen

void ZentakSettingsController::respring(id) {
  const UIAlertViewRef question =
      UIAlertView::make(std::string("Respring?"), std::string("Are you sure you want to respring?"), shared_from_this(),
                        std::string("No"), {"Yes"});
  send(question, "setTag:"_sel, kRespringAlertTag);
  dispatch_async(dispatch_get_main_queue(), [question] { send(question, "show"_sel); });
}

void ZentakSettingsController::alertViewClickedButtonAtIndex(id alertView, NSInteger buttonIndex) {
  if (send<NSInteger>(alertView, "tag"_sel) != kRespringAlertTag) return;
  // Only a button the question has, other than "No", restarts: a dismissal with any other index
  // leaves the home screen alone.
  if (buttonIndex == send<NSInteger>(alertView, "cancelButtonIndex"_sel)) return;
  if (buttonIndex < 0 || buttonIndex >= send<NSInteger>(alertView, "numberOfButtons"_sel)) return;
  // The home screen goes, and with it the tweak library, which loads anew with the file as it is.
  (void)shell().system(kRespringCommand);
}

// ---------------------------------------------------------------------------------------------
// The share sheet

void ZentakSettingsController::loveTapped(id) {
  const id composer =
      send<id>(SLComposeViewController::staticClass(), "composeViewControllerForServiceType:"_sel, id(SLServiceTypeTwitter));
  if (!composer) return;
  send<bool>(composer, "setInitialText:"_sel, id(NSStr(kShareText)));
  send<bool>(composer, "addURL:"_sel, id(NSURL::URLWithString(BundleSettings::sharedProductPage())));
  send(shared_from_this(), "presentViewController:animated:completion:"_sel, composer, true, std::function<void()>{});
}
