/*
 * Keeps the image a view shows and takes both its first frame and its fitting size from the
 * image's size in points. Only the initializer touches the frame; a later setImage just asks for a
 * redraw, so a caller who wants the view to follow the new image must ask for the fitting size and
 * set the frame.
 */
#include "uikit/UIImageView.h"

#include "uikit/ViewDescription.h"

UIImageView::UIImageView(Class cls) : UIView(cls) { setUserInteractionDefault(false); }

Class UIImageView::staticClass() {
  static const Class cls = ClassBuilder<UIImageView>("UIImageView", UIView::staticClass())
                               .method<&UIImageView::initWithImage>("initWithImage:")
                               .method<&UIImageView::image>("image")
                               .method<&UIImageView::setImage>("setImage:")
                               .method<&UIImageView::highlightedImage>("highlightedImage")
                               .method<&UIImageView::setHighlightedImage>("setHighlightedImage:")
                               .method<&UIImageView::sizeThatFits>("sizeThatFits:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(UIImageView)

std::shared_ptr<UIImageView> UIImageView::make(CGRect frame) { return makeView<UIImageView>(staticClass(), frame); }

std::shared_ptr<UIImageView> UIImageView::withImage(const UIImageRef& image) {
  return std::dynamic_pointer_cast<UIImageView>(
      send<id>(send<id>(staticClass(), "alloc"_sel), "initWithImage:"_sel, id(image)));
}

id UIImageView::initWithImage(const UIImageRef& image) {
  // Sent as a message so that a subclass's own initWithFrame: takes part. An image of 100x50
  // pixels at scale 2 gives a frame of 50x25 points.
  id self = send<id>(this, "initWithFrame:"_sel, CGRect{CGPointZero, image ? image->size() : CGSizeZero});
  setImage(image);
  return self;
}

void UIImageView::setImage(UIImageRef image) {
  image_ = std::move(image);
  setNeedsDisplay();
}

// The offered size is ignored, so the answer can be larger than the space the caller has.
CGSize UIImageView::sizeThatFits(CGSize) const { return image_ ? image_->size() : CGSizeZero; }

void UIImageView::describeProperties(ViewProperties& out) const {
  UIView::describeProperties(out);
  out.add("image", image_ ? image_->describe() : "nil");
}
