/*
 * Lays out a promotion row from the Content its subclass passes in. Only a reference to that
 * Content is kept, so it must outlive the cell.
 */
#include "PromotionCell.h"

#include "BundleUI.h"

#include "uikit/UIFont.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UITextView.h"

#include <string>

PromotionCell::PromotionCell(Class cls, const Content& content) : FixedCell(cls, kHeight), content_(content) {}

void PromotionCell::buildViews() {
  const auto picture = UIImageView::withImage(bundleImage(content_.imageFile));
  picture->setFrame(CGRectMake(0, 40, 80, 80));
  picture->setUserInteractionEnabled(true);

  const auto name = UILabel::make(CGRectMake(86, 0, 140, 40));
  name->setTextColor(UIColor::blackColor());
  name->setText(std::string(content_.name));
  // The fixed 26 points override the size the user chose for headlines; the description below
  // keeps its style's own size.
  name->setFont(UIFont::preferredFontForTextStyle(UIFontTextStyleHeadline)->fontWithSize(26));
  name->setUserInteractionEnabled(true);

  // Beside the picture, whatever its width.
  const auto description = UITextView::make(CGRectMake(picture->frame().size.width, 30, 240, 220));
  description->setTextColor(UIColor::lightGrayColor());
  description->setBackgroundColor(UIColor::clearColor());
  description->setText(content_.description);
  description->setFont(UIFont::preferredFontForTextStyle(UIFontTextStyleFootnote));
  description->setEditable(false);
  description->setSelectable(false);
  description->setUserInteractionEnabled(true);

  addSubview(picture);
  addSubview(name);
  addSubview(description);
  setBackgroundColor(UIColor::whiteColor());
}
