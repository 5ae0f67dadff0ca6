// The view of one icon on the home screen: an SBIconImageView (the picture, where a progress
// view goes while the app downloads) and the icon it shows.
//
// Messages: "initWithDefaultSize" (the platform's icon size for the device, through
// "initWithFrame:"), "initWithFrame:", "icon", "setIcon:" (an SBIcon), "_iconImageView",
// "touchesEnded:withEvent:" (a set of touches and the event; the home screen's own handling
// records the tap count of a touch of the set).
//
// The icon is read from any thread (the home screen's background work asks a view for its icon)
// and swapped on the main thread, so it is kept under a lock; the rest belongs to the main thread.
#pragma once

#include "springboard/SBIcon.h"
#include "springboard/SBIconImageView.h"

#include <mutex>
#include <vector>

class SBIconView : public UIView {
 public:
  explicit SBIconView(Class cls) : UIView(cls) {}
  static Class staticClass();

  // The view and its image by the device's idiom: 60 by 74 with a 60-point image on a phone,
  // 76 by 90 with a 76-point image on a tablet.
  static CGSize defaultIconViewSize();
  static CGSize defaultIconImageSize();

  id initWithDefaultSize();
  id initWithFrame(CGRect frame);
  id icon() const;
  SBIconRef iconObject() const;
  void setIcon(id icon);
  id iconImageView() const { return imageView_; }
  const std::shared_ptr<SBIconImageView>& imageView() const { return imageView_; }
  void touchesEnded(id touches, id event);

  // The tap counts the home screen has handled on this view, in order.
  const std::vector<NSUInteger>& handledTaps() const { return taps_; }

  void describeProperties(ViewProperties& out) const override;

 protected:
  virtual Class imageViewClass() const;
  virtual void iconDidChange(const SBIconRef&) {}

 private:
  mutable std::mutex iconLock_;
  SBIconRef icon_;
  std::shared_ptr<SBIconImageView> imageView_;
  std::vector<NSUInteger> taps_;
};
using SBIconViewRef = std::shared_ptr<SBIconView>;
