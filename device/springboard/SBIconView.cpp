/*
 * Builds the view around one icon and sizes it by the device's idiom. initWithDefaultSize sends
 * initWithFrame:, which creates an image view of the class that imageViewClass names. setIcon
 * stores the icon under iconLock_ and then calls iconDidChange, so a subclass adapts the view by
 * overriding those two hooks.
 */
#include "springboard/SBIconView.h"

#include "uikit/NSSet.h"
#include "uikit/UIDevice.h"
#include "uikit/UITouch.h"
#include "uikit/ViewDescription.h"

Class SBIconView::staticClass() {
  static const Class cls = ClassBuilder<SBIconView>("SBIconView", UIView::staticClass())
                               .method<&SBIconView::initWithDefaultSize>("initWithDefaultSize")
                               .method<&SBIconView::initWithFrame>("initWithFrame:")
                               .method<&SBIconView::icon>("icon")
                               .method<&SBIconView::setIcon>("setIcon:")
                               .method<&SBIconView::iconImageView>("_iconImageView")
                               .method<&SBIconView::touchesEnded>("touchesEnded:withEvent:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(SBIconView)

namespace {
bool isTablet() { return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiomPad; }
}  // namespace

CGSize SBIconView::defaultIconViewSize() { return isTablet() ? CGSize{76, 90} : CGSize{60, 74}; }
CGSize SBIconView::defaultIconImageSize() { return isTablet() ? CGSize{76, 76} : CGSize{60, 60}; }

id SBIconView::initWithDefaultSize() {
  const CGSize size = defaultIconViewSize();
  // Sent as a message, not called directly, so that an initWithFrame: registered by a subclass or
  // put in place of this one takes effect.
  return send<id>(this, "initWithFrame:"_sel, CGRectMake(0, 0, size.width, size.height));
}

id SBIconView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  // A second initWithFrame: keeps the image view it already has. The object is fully constructed
  // by now, so the virtual imageViewClass gives the subclass's choice.
  if (!imageView_) {
    const CGSize image = defaultIconImageSize();
    // At the default size the image fills the width at the top and leaves 14 points below it on
    // either idiom: 74 - 60 on a phone, 90 - 76 on a tablet.
    imageView_ = makeView<SBIconImageView>(imageViewClass(), CGRectMake(0, 0, image.width, image.height));
    if (imageView_) addSubview(imageView_);
  }
  return shared_from_this();
}

Class SBIconView::imageViewClass() const { return SBIconImageView::staticClass(); }

id SBIconView::icon() const { return iconObject(); }

SBIconRef SBIconView::iconObject() const {
  std::lock_guard guard(iconLock_);
  // The shared reference is copied under the lock, so the caller's icon stays alive if another is
  // set right after.
  return icon_;
}

void SBIconView::setIcon(id icon) {
  // An object that isn't an SBIcon casts to null and so clears the icon, just as nil does.
  auto typed = std::dynamic_pointer_cast<SBIcon>(icon);
  {
    std::lock_guard guard(iconLock_);
    icon_ = typed;
  }
  // Runs after the lock is released, because an override that calls iconObject() would otherwise
  // lock iconLock_ twice on the same thread.
  iconDidChange(typed);
}

void SBIconView::touchesEnded(id touches, id) {
  // The home screen launches or opens what was tapped; here it notes which tap of a series it was.
  auto set = std::dynamic_pointer_cast<NSSet>(touches);
  auto touch = set ? std::dynamic_pointer_cast<UITouch>(set->anyObject()) : nullptr;
  // One call adds at most one count, even for a set of several touches; anything other than a set
  // holding a UITouch adds none.
  if (touch) taps_.push_back(touch->tapCount());
}

void SBIconView::describeProperties(ViewProperties& out) const {
  UIView::describeProperties(out);
  if (auto i = iconObject()) {
    // The bundle identifier is preferred; an icon without one, such as a folder's, is described by
    // its quoted display name.
    if (auto bundle = i->bundleID()) out.add("icon", *bundle);
    else out.add("icon", ViewProperties::quoted(i->displayNameText()));
  }
}
