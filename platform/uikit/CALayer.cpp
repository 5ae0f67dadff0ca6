/*
 * Exposes a layer's visual properties to the runtime and writes the visible ones into a view
 * description. Nothing is drawn here: the setters only store values, and describeProperties reads
 * them when a description is wanted. Border and shadow are each written as one entry, governed by
 * the border width and the shadow opacity.
 */
#include "uikit/CALayer.h"

#include "uikit/ViewDescription.h"

// Both colours start as black objects rather than null, so a border or shadow described without a
// colour set still has one to print.
CALayer::CALayer(Class cls) : Object(cls), borderColor_(UIColor::blackColor()), shadowColor_(UIColor::blackColor()) {}

Class CALayer::staticClass() {
  // Built on the first call and kept for the process; the initialisation of a local static is
  // thread-safe. Object's class is obtained first, as the parent.
  static const Class cls = ClassBuilder<CALayer>("CALayer", Object::staticClass())
                               .method<&CALayer::cornerRadius>("cornerRadius")
                               .method<&CALayer::setCornerRadius>("setCornerRadius:")
                               .method<&CALayer::masksToBounds>("masksToBounds")
                               .method<&CALayer::setMasksToBounds>("setMasksToBounds:")
                               .method<&CALayer::borderWidth>("borderWidth")
                               .method<&CALayer::setBorderWidth>("setBorderWidth:")
                               .method<&CALayer::borderColor>("borderColor")
                               .method<&CALayer::setBorderColor>("setBorderColor:")
                               .method<&CALayer::shadowColor>("shadowColor")
                               .method<&CALayer::setShadowColor>("setShadowColor:")
                               .method<&CALayer::shadowOpacity>("shadowOpacity")
                               .method<&CALayer::setShadowOpacity>("setShadowOpacity:")
                               .method<&CALayer::shadowRadius>("shadowRadius")
                               .method<&CALayer::setShadowRadius>("setShadowRadius:")
                               .method<&CALayer::shadowOffset>("shadowOffset")
                               .method<&CALayer::setShadowOffset>("setShadowOffset:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(CALayer)

std::shared_ptr<CALayer> CALayer::make() { return std::make_shared<CALayer>(staticClass()); }

void CALayer::describeProperties(ViewProperties& out) const {
  if (cornerRadius_ != 0) out.add("layer.cornerRadius", ViewProperties::number(cornerRadius_));
  if (masksToBounds_) out.flag("masksToBounds");
  // The width decides: a border colour set while the width is 0 adds nothing to the description.
  if (borderWidth_ != 0)
    out.add("layer.border", ViewProperties::number(borderWidth_) + ":" + ViewProperties::color(borderColor_.get()));
  // Opacity decides for the whole shadow. With opacity 0, a radius changed to 8 stays out; with
  // opacity 0.5 and the rest untouched, the entry carries 0.5, radius 3, offset (0, -3) and black,
  // in that order.
  if (shadowOpacity_ != 0)
    out.add("layer.shadow", ViewProperties::number(shadowOpacity_) + ":r" + ViewProperties::number(shadowRadius_) +
                                ":" + ViewProperties::size(shadowOffset_) + ":" + ViewProperties::color(shadowColor_.get()));
}
