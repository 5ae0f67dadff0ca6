/*
 * Builds a two-line banner as one accent-coloured view with both labels inside it, so placing that
 * view places the text too.
 */
#include "ZentakHeaderCell.h"

#include "BundleUI.h"

#include "uikit/UIFont.h"
#include "uikit/UILabel.h"

#include <algorithm>
#include <string>

namespace {

UILabelRef bannerLabel(CGRect frame, const std::string& text, UIFontRef font, UIColorRef color) {
  auto label = UILabel::make(frame);
  label->setText(text);
  label->setTextAlignment(NSTextAlignmentCenter);
  label->setFont(std::move(font));
  label->setTextColor(std::move(color));
  return label;
}

}  // namespace

ZentakHeaderCell::ZentakHeaderCell(Class cls) : FixedCell(cls, kHeight) {}

Class ZentakHeaderCell::staticClass() {
  // The static local builds the class on the first call; later calls return the same one.
  static const Class cls = FixedCell::classBuilder<ZentakHeaderCell>("ZentakHeaderCell").done();
  return cls;
}
ZK_REGISTER_CLASS(ZentakHeaderCell)

void ZentakHeaderCell::buildViews() {
  CGRect frame = this->frame();
  // The labels reach 125 points down; a band only as high as the new cell would leave them white
  // on the table's background.
  frame.size.height = std::max(frame.size.height, kHeight);
  // Label frames are relative to the banner, so this one shift carries both lines: a
  // 768-point-wide cell gives x = 394.
  if (isTablet()) frame.origin.x = bounds().size.width / 2 + 10;
  const UIViewRef banner = UIView::make(frame);
  banner->setBackgroundColor(accentColor());

  banner->addSubview(bannerLabel(CGRectMake(0, 30, 320, 50), "Zentak", UIFont::fontWithName("HelveticaNeue-Light", 46),
                                  UIColor::whiteColor()));
  banner->addSubview(bannerLabel(CGRectMake(0, 80, 320, 45), "Developed by Pellworth",
                                  UIFont::preferredFontForTextStyle(UIFontTextStyleSubheadline)->fontWithSize(20),
                                  UIColor::lightGrayColor()));
  addSubview(banner);
  // Only the banner carries the accent; beside it, the cell lets its backdrop show.
  setBackgroundColor(UIColor::clearColor());
}
