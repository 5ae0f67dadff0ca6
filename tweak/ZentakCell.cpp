/*
 * A table cell for one download, showing a name, an info line and a progress bar, where a tap
 * starts or stops the download. Its runtime class is built once, and cell() makes instances
 * through it, so initWithStyle adds the subviews. Each layout pass then places the artwork and the
 * built-in labels again. A tap flips the downloading flag, changes the colours and tells the
 * delegate, which does the actual work.
 */
#include "ZentakCell.h"

#include "uikit/UIFont.h"

#include <cmath>
#include <functional>

namespace {

// The built-in labels sit right of the artwork: a margin of 60, plus a small inset.
constexpr CGFloat kLabelX = 60 + 2;
constexpr CGFloat kLabelWidthInset = 60 + 4;
constexpr CGFloat kArtworkScale = 0.2f;

// Answers the class message "cell". The receiving class is ignored, so the result is a ZentakCell
// whichever class was asked.
id msgMakeCell(Class) { return ZentakCell::cell(); }

UILabelRef makeLabel(CGRect frame, UIColorRef textColor, CGFloat fontSize, NSInteger lines) {
  auto label = UILabel::make(frame);
  label->setBackgroundColor(UIColor::clearColor());
  label->setTextColor(std::move(textColor));
  label->setFont(UIFont::systemFontOfSize(fontSize));
  label->setTextAlignment(NSTextAlignmentLeft);
  label->setNumberOfLines(lines);
  return label;
}

}  // namespace

ZentakCell::ZentakCell(Class cls) : UITableViewCell(cls) {}

Class ZentakCell::staticClass() {
  // Built at the first call and reused afterwards. The selectors this cell sends to itself, such
  // as tintToBlack, must be listed here to be found by message.
  static const Class cls = ClassBuilder<ZentakCell>("ZentakCell", UITableViewCell::staticClass())
                               .classMethod<&msgMakeCell>("cell")
                               .method<&ZentakCell::initWithStyle>("initWithStyle:reuseIdentifier:")
                               .method<&ZentakCell::layoutSubviews>("layoutSubviews")
                               .method<&ZentakCell::tintToBlack>("tintToBlack")
                               .method<&ZentakCell::tintToWhite>("tintToWhite")
                               .method<&ZentakCell::touchesEnded>("touchesEnded:withEvent:")
                               .method<&ZentakCell::nameLabel>("nameLabel")
                               .method<&ZentakCell::setNameLabel>("setNameLabel:")
                               .method<&ZentakCell::infoLabel>("infoLabel")
                               .method<&ZentakCell::setInfoLabel>("setInfoLabel:")
                               .method<&ZentakCell::progressView>("progressView")
                               .method<&ZentakCell::setProgressView>("setProgressView:")
                               .method<&ZentakCell::delegate>("delegate")
                               .method<&ZentakCell::setDelegate>("setDelegate:")
                               .method<&ZentakCell::isDownloading>("isDownloading")
                               .method<&ZentakCell::setIsDownloading>("setIsDownloading:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(ZentakCell)

std::shared_ptr<ZentakCell> ZentakCell::cell() {
  // The subtitle style provides the detail label that layoutSubviews moves. The cast yields null
  // if the object made is not a ZentakCell.
  return std::dynamic_pointer_cast<ZentakCell>(
      UITableViewCell::make(UITableViewCellStyleSubtitle, std::string(kReuseIdentifier), staticClass()));
}

id ZentakCell::initWithStyle(NSInteger style, id reuseIdentifier) {
  id self = UITableViewCell::initWithStyle(style, std::move(reuseIdentifier));

  nameLabel_ = makeLabel(CGRectMake(50, 3, 267, 40), UIColor::blackColor(), 16, 2);
  infoLabel_ = makeLabel(CGRectMake(50, 43, 267, 17), UIColor::lightGrayColor(), 14, 0);
  progressView_ = UIProgressView::make(CGRectMake(50, 66, 267, 2));
  contentView()->addSubview(nameLabel_);
  contentView()->addSubview(infoLabel_);
  contentView()->addSubview(progressView_);
  styleImageLayer();
  return self;
}

void ZentakCell::styleImageLayer() {
  const auto& layer = imageView()->layer();
  layer->setCornerRadius(8);
  layer->setBorderWidth(1);
  layer->setBorderColor(UIColor::whiteColor());
}

void ZentakCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();

  // The frame first, then the scale: with the scale in place, setting the frame again on the next
  // pass sizes the bounds so that the scaled box is the frame.
  auto artwork = imageView();
  artwork->setFrame(CGRectMake(5, 15, 40, 40));
  artwork->setTransform(CGAffineTransformMakeScale(kArtworkScale, kArtworkScale));
  // Applied again after every base layout, so a corner or border changed in the meantime is
  // restored at the next pass.
  styleImageLayer();

  // Measured anew at each pass, so the labels follow the cell's width. With a content width of 320
  // they are 320 - 64 = 256 wide and run from 62 to 318, leaving 2 points at the right.
  const CGFloat width = contentView()->bounds().size.width - kLabelWidthInset;
  for (const UILabelRef& label : {textLabel(), detailTextLabel()}) {
    if (!label) continue;  // the default style has no detail label
    CGRect frame = label->frame();
    // Only the horizontal values change; the vertical position and height stay as the base class
    // laid them out.
    frame.origin.x = kLabelX;
    frame.size.width = width;
    label->setFrame(frame);
  }
}

void ZentakCell::applyRunningColors() {
  setBackgroundColor(UIColor::darkGrayColor());
  // The label can be replaced through setNameLabel:, so a cell without one still changes its
  // background.
  if (nameLabel_) nameLabel_->setTextColor(UIColor::whiteColor());
}

void ZentakCell::applyIdleColors() {
  setBackgroundColor(UIColor::whiteColor());
  if (nameLabel_) nameLabel_->setTextColor(UIColor::blackColor());
}

void ZentakCell::tintToBlack() {
  UIView::animateWithDuration(kTintDuration, [this] { applyRunningColors(); });
}

void ZentakCell::tintToWhite() {
  UIView::animateWithDuration(kTintDuration, [this] { applyIdleColors(); });
}

// The platform's own handling would select the row; a tap here toggles the download instead.
void ZentakCell::touchesEnded(id, id) {
  const id self = shared_from_this();  // the delegate may drop the row while it is told
  send(self, "setSelected:animated:"_sel, false, false);
  if (!isDownloading_) {
    send(self, "tintToBlack"_sel);
    // The flag changes before the delegate is told, here and in the other branch, so a delegate
    // that reads isDownloading sees the new state.
    isDownloading_ = true;
    send(delegate(), "zentakCellDidTapStart:"_sel, self);
  } else {
    isDownloading_ = false;
    send(delegate(), "zentakCellDidTapStop:"_sel, self);
    // When stopping, the idle colours come after the delegate's work, whereas a start shows the
    // running colours first.
    send(self, "tintToWhite"_sel);
  }
}
