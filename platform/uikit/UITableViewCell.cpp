/*
 * Builds and arranges a table row out of ordinary views. Creation goes through the runtime to
 * initWithStyle, which records the style and then has ensureContent make the content view and the
 * labels that style needs. The labels stay outside the view tree until their accessors are called,
 * and two shown flags record which have joined it. layoutSubviews later reads the style, the
 * accessory and the image to divide the row's width, and a finished touch is handed to the table
 * the cell points at weakly.
 */
#include "uikit/UITableViewCell.h"

#include "uikit/UITableView.h"
#include "uikit/ViewDescription.h"

#include <cmath>

namespace {

constexpr CGFloat kMargin = 15;

// The cast is unchecked; it holds because the functions using it are registered on this class, so
// the receiver is a UITableViewCell or a subclass.
UITableViewCell* cell(Object* self) { return static_cast<UITableViewCell*>(self); }
id msgReuseIdentifier(Object* self, SEL) {
  const auto& r = cell(self)->reuseIdentifier();
  // A cell made without an identifier answers nil, not an empty string, so callers can tell the
  // two apart.
  return r ? NSStr(*r) : nullptr;
}
id msgDetailTextLabel(Object* self, SEL) { return cell(self)->detailTextLabel(); }

const char* accessoryName(NSInteger type) {
  switch (type) {
    case UITableViewCellAccessoryDisclosureIndicator: return "disclosure";
    case UITableViewCellAccessoryDetailDisclosureButton: return "detailDisclosure";
    case UITableViewCellAccessoryCheckmark: return "checkmark";
    case UITableViewCellAccessoryDetailButton: return "detail";
    // Takes in unknown values as well as the none type. describeProperties skips the none type
    // before calling, so "none" in its output means a value without a case here.
    default: return "none";
  }
}

}  // namespace

UITableViewCell::UITableViewCell(Class cls) : UIView(cls) {}

Class UITableViewCell::staticClass() {
  // Built once, on the first call; the superclass is fetched first because the builder needs it.
  // The selected and highlighted getters are registered under two names each, so both spellings
  // reach the same method.
  static const Class cls =
      ClassBuilder<UITableViewCell>("UITableViewCell", UIView::staticClass())
          .method<&UITableViewCell::initWithStyle>("initWithStyle:reuseIdentifier:")
          .method<&UITableViewCell::initWithFrame>("initWithFrame:")
          .imp("reuseIdentifier", &msgReuseIdentifier)
          .method<&UITableViewCell::contentView>("contentView")
          .method<&UITableViewCell::textLabel>("textLabel")
          .imp("detailTextLabel", &msgDetailTextLabel)
          .method<&UITableViewCell::imageView>("imageView")
          .method<&UITableViewCell::accessoryType>("accessoryType")
          .method<&UITableViewCell::setAccessoryType>("setAccessoryType:")
          .method<&UITableViewCell::accessoryView>("accessoryView")
          .method<&UITableViewCell::setAccessoryView>("setAccessoryView:")
          .method<&UITableViewCell::selectionStyle>("selectionStyle")
          .method<&UITableViewCell::setSelectionStyle>("setSelectionStyle:")
          .method<&UITableViewCell::isSelected>("isSelected")
          .method<&UITableViewCell::isSelected>("selected")
          .method<&UITableViewCell::setSelected>("setSelected:")
          .method<&UITableViewCell::setSelectedAnimated>("setSelected:animated:")
          .method<&UITableViewCell::isHighlighted>("isHighlighted")
          .method<&UITableViewCell::isHighlighted>("highlighted")
          .method<&UITableViewCell::setHighlightedAnimated>("setHighlighted:animated:")
          .method<&UITableViewCell::prepareForReuse>("prepareForReuse")
          .method<&UITableViewCell::layoutSubviews>("layoutSubviews")
          .method<&UITableViewCell::touchesEnded>("touchesEnded:withEvent:")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(UITableViewCell)

std::shared_ptr<UITableViewCell> UITableViewCell::make(NSInteger style, std::optional<std::string> reuseIdentifier,
                                                       Class cls) {
  // A missing identifier is passed as nil, which initWithStyle turns back into an empty optional.
  id ident = reuseIdentifier ? id(NSStr(*reuseIdentifier)) : id{};
  // Both steps are messages, so a subclass passed as cls gets its own alloc and its own
  // initializer. The cast gives null if the initializer returns something that is not a cell.
  return std::dynamic_pointer_cast<UITableViewCell>(send<id>(
      send<id>(cls ? cls : staticClass(), "alloc"_sel), "initWithStyle:reuseIdentifier:"_sel, style, ident));
}

id UITableViewCell::initWithStyle(NSInteger style, id reuseIdentifier) {
  // The style must be stored before ensureContent runs, because that is where it decides whether a
  // detail label exists and how it looks.
  style_ = style;
  reuseIdentifier_ = stringOf(reuseIdentifier);
  // Gives the cell a provisional 320 by 44 frame. It comes before ensureContent, which sizes the
  // content view from the bounds.
  UIView::initWithFrame(CGRectMake(0, 0, 320, 44));
  setBackgroundColor(UIColor::whiteColor());
  ensureContent();
  return shared_from_this();
}

id UITableViewCell::initWithFrame(CGRect frame) {
  // Sent as a message instead of called directly, so a subclass that replaces
  // initWithStyle:reuseIdentifier: also runs when it is created by frame.
  id self = send<id>(this, "initWithStyle:reuseIdentifier:"_sel, static_cast<NSInteger>(UITableViewCellStyleDefault), id{});
  // Has to follow the initializer, which sets its own 320 by 44 frame and would overwrite this
  // one.
  setFrame(frame);
  return self;
}

// Makes the content view and labels once; the content view doubles as the "already built" mark.
// The accessors and layoutSubviews call it too, so they can use these members even if
// initWithStyle has not run. Since later calls return at once, a style stored after the first call
// would not add or remove the detail label.
void UITableViewCell::ensureContent() {
  if (contentView_) return;
  contentView_ = UIView::make({CGPointZero, bounds().size});
  addSubview(contentView_);
  // The label is made but not added to the content view; textLabel() does that on first use.
  textLabel_ = UILabel::make();
  textLabel_->setFont(UIFont::systemFontOfSize(17));
  // In the default style the detail label stays null, and the code below and in layoutSubviews
  // tests for that.
  if (style_ != UITableViewCellStyleDefault) {
    detailTextLabel_ = UILabel::make();
    const bool subtitle = style_ == UITableViewCellStyleSubtitle;
    detailTextLabel_->setFont(UIFont::systemFontOfSize(subtitle ? 12 : 17));
    if (style_ == UITableViewCellStyleValue1) {
      detailTextLabel_->setTextColor(UIColor::colorWithWhite(0.56f, 1));
      detailTextLabel_->setTextAlignment(NSTextAlignmentRight);
    }
  }
}

std::shared_ptr<UILabel> UITableViewCell::textLabel() {
  ensureContent();
  // The flag makes the label join the content view once, so later calls do not add it again or
  // change its place among the subviews. Code that only wants to look should use
  // existingTextLabel(), as this call changes the tree.
  if (!textLabelShown_) {
    textLabelShown_ = true;
    contentView_->addSubview(textLabel_);
  }
  return textLabel_;
}

std::shared_ptr<UILabel> UITableViewCell::detailTextLabel() {
  ensureContent();
  if (!detailTextLabel_) return nullptr;
  if (!detailShown_) {
    detailShown_ = true;
    contentView_->addSubview(detailTextLabel_);
  }
  return detailTextLabel_;
}

std::shared_ptr<UIImageView> UITableViewCell::imageView() {
  ensureContent();
  // The image view needs no shown flag, since it is created and attached in one step. Index 0 puts
  // it behind labels that were added earlier.
  if (!imageView_) {
    imageView_ = UIImageView::make();
    contentView_->insertSubviewAtIndex(imageView_, 0);
  }
  return imageView_;
}

void UITableViewCell::setAccessoryType(NSInteger type) {
  accessoryType_ = type;
  setNeedsLayout();
}

void UITableViewCell::setAccessoryView(const std::shared_ptr<UIView>& view) {
  // Setting the view already in place leaves the tree and the layout alone.
  if (accessoryView_ == view) return;
  if (accessoryView_) accessoryView_->removeFromSuperview();
  accessoryView_ = view;
  // The accessory is a child of the cell, not of the content view, which layoutSubviews narrows to
  // make room for it. A null view just removes the old one.
  if (view) addSubview(view);
  setNeedsLayout();
}

// The state changes at once whether animated or not; the flag affects only the duration noted with
// the change, 0.25 or 0.
void UITableViewCell::setSelectedAnimated(bool selected, bool animated) {
  selected_ = selected;
  noteAnimatedChange("selected", animated ? 0.25 : 0);
}

void UITableViewCell::setHighlightedAnimated(bool highlighted, bool animated) {
  highlighted_ = highlighted;
  noteAnimatedChange("highlighted", animated ? 0.25 : 0);
}

// Writes the fields directly, so unlike the setters it notes no change.
void UITableViewCell::prepareForReuse() {
  selected_ = false;
  highlighted_ = false;
}

CGFloat UITableViewCell::accessoryWidth() const {
  // An accessory view takes precedence over the accessory type. A view 51 wide reserves 51 + 15 =
  // 66, the margin being the gap to the cell's right edge.
  if (accessoryView_) return accessoryView_->frame().size.width + kMargin;
  return accessoryType_ == UITableViewCellAccessoryNone ? 0 : 33;
}

void UITableViewCell::layoutSubviews() {
  ensureContent();
  const CGSize size = bounds().size;
  // Clamped so that an accessory wider than the cell gives an empty content view and not a
  // negative width. A 320 wide cell with a disclosure indicator leaves 320 - 33 = 287.
  const CGFloat contentWidth = std::fmax(0.0f, size.width - accessoryWidth());
  contentView_->setFrame(CGRectMake(0, 0, contentWidth, size.height));
  if (accessoryView_) {
    const CGSize a = accessoryView_->frame().size;
    // Keeps the view's own size, centres it vertically and sets it one margin from the right edge.
    // At 51 wide in a 320 wide cell it starts at 254, just where the content view ends.
    accessoryView_->setFrame(CGRectMake(size.width - kMargin - a.width, (size.height - a.height) / 2, a.width, a.height));
  }

  CGFloat x = kMargin;
  // An image view without an image takes no room, so the labels start at the left margin. With an
  // image 30 wide they start at 15 + 30 + 15 = 60.
  if (imageView_ && imageView_->image()) {
    const CGSize img = imageView_->image()->size();
    imageView_->setFrame(CGRectMake(kMargin, std::round((size.height - img.height) / 2), img.width, img.height));
    x = kMargin + img.width + kMargin;
  }
  // Space left for the labels after a right margin. With a content width of 287 and no image, this
  // is 287 - 15 - 15 = 257.
  const CGFloat width = std::fmax(0.0f, contentWidth - x - kMargin);
  // A detail label that was never asked for or has no text counts as height 0 in the subtitle
  // style, which centres the title alone.
  const bool hasDetail = detailShown_ && detailTextLabel_ && detailTextLabel_->text();
  switch (style_) {
    case UITableViewCellStyleSubtitle: {
      const CGFloat titleH = textLabel_->font()->lineHeight();
      const CGFloat detailH = hasDetail ? detailTextLabel_->font()->lineHeight() : 0;
      // Centres the two lines as one block. In a row 44 high with line heights 20 and 14, the
      // title starts at 5 and the detail at 25.
      const CGFloat top = std::round((size.height - titleH - detailH) / 2);
      textLabel_->setFrame(CGRectMake(x, top, width, titleH));
      if (detailTextLabel_) detailTextLabel_->setFrame(CGRectMake(x, top + titleH, width, detailH));
      break;
    }
    case UITableViewCellStyleValue1:
    case UITableViewCellStyleValue2: {
      // Rounding keeps the split on a whole offset from x, and the detail takes the remainder so
      // no width is lost: 257 becomes 129 and 128.
      const CGFloat half = std::round(width / 2);
      // Uses the member, not textLabel(), so that laying out a cell does not put an unused label
      // into the tree.
      textLabel_->setFrame(CGRectMake(x, 0, half, size.height));
      if (detailTextLabel_) detailTextLabel_->setFrame(CGRectMake(x + half, 0, width - half, size.height));
      break;
    }
    default: textLabel_->setFrame(CGRectMake(x, 0, width, size.height)); break;
  }
}

void UITableViewCell::touchesEnded(id, id) {
  // The table is held strongly for the length of the call. A cell with no table, or whose table is
  // gone, ignores the touch.
  if (auto table = tableView()) table->selectRowOfTappedCell(std::static_pointer_cast<UITableViewCell>(self()));
}

void UITableViewCell::describeProperties(ViewProperties& out) const {
  // The base properties come first, then only what differs from a fresh plain cell, which keeps
  // descriptions short.
  UIView::describeProperties(out);
  if (reuseIdentifier_) out.add("reuse", ViewProperties::quoted(*reuseIdentifier_));
  if (style_ != UITableViewCellStyleDefault) out.add("style", std::to_string(style_));
  if (accessoryType_ != UITableViewCellAccessoryNone) out.add("accessory", accessoryName(accessoryType_));
  if (selected_) out.flag("selected");
  if (highlighted_) out.flag("highlighted");
}
