// A table row: a content view holding the text label, the detail label (all styles but the
// default) and the image view (made when first asked for), an accessory, a background colour and
// a selection state.
//
// The labels and the image view join the content view when first asked for, so the tree shows
// only what a row uses. A plain cell's layoutSubviews fills the content view (less the accessory)
// and places the image view and the labels by style; a subclass calls UITableViewCell::layoutSubviews
// first and then moves what it wants.
//
// A touch that ends on a cell asks its table to select the row (highlight check, selection,
// didSelect), unless a subclass replaces touchesEnded:withEvent:.
#pragma once

#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UIView.h"

#include <optional>
#include <string>

class UITableView;

class UITableViewCell : public UIView {
 public:
  explicit UITableViewCell(Class cls);
  static Class staticClass();
  // alloc + initWithStyle:reuseIdentifier: through the runtime, for any cell class.
  static std::shared_ptr<UITableViewCell> make(NSInteger style = UITableViewCellStyleDefault,
                                               std::optional<std::string> reuseIdentifier = std::nullopt,
                                               Class cls = nullptr);

  // Messages "initWithStyle:reuseIdentifier:" (NSInteger, NSString or nil), "initWithFrame:"
  // (sends initWithStyle: 0 and no identifier, then takes the frame), "reuseIdentifier".
  id initWithStyle(NSInteger style, id reuseIdentifier);
  id initWithFrame(CGRect frame);
  NSInteger style() const { return style_; }
  const std::optional<std::string>& reuseIdentifier() const { return reuseIdentifier_; }

  // Messages "contentView", "textLabel", "detailTextLabel" (nil for the default style),
  // "imageView".
  std::shared_ptr<UIView> contentView() const { return contentView_; }
  std::shared_ptr<UILabel> textLabel();
  std::shared_ptr<UILabel> detailTextLabel();
  std::shared_ptr<UIImageView> imageView();
  // The same without creating anything.
  std::shared_ptr<UILabel> existingTextLabel() const { return textLabelShown_ ? textLabel_ : nullptr; }
  std::shared_ptr<UILabel> existingDetailTextLabel() const { return detailShown_ ? detailTextLabel_ : nullptr; }
  std::shared_ptr<UIImageView> existingImageView() const { return imageView_; }

  // Messages "accessoryType", "setAccessoryType:", "accessoryView", "setAccessoryView:",
  // "selectionStyle", "setSelectionStyle:", "isSelected" (and "selected"), "setSelected:",
  // "setSelected:animated:", "isHighlighted" (and "highlighted"), "setHighlighted:animated:",
  // "prepareForReuse", "layoutSubviews", "touchesEnded:withEvent:".
  NSInteger accessoryType() const { return accessoryType_; }
  void setAccessoryType(NSInteger type);
  std::shared_ptr<UIView> accessoryView() const { return accessoryView_; }
  void setAccessoryView(const std::shared_ptr<UIView>& view);
  NSInteger selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(NSInteger style) { selectionStyle_ = style; }
  bool isSelected() const { return selected_; }
  void setSelected(bool selected) { setSelectedAnimated(selected, false); }
  void setSelectedAnimated(bool selected, bool animated);
  bool isHighlighted() const { return highlighted_; }
  void setHighlightedAnimated(bool highlighted, bool animated);
  void prepareForReuse();  // a plain cell clears its selection and highlight
  void layoutSubviews();
  void touchesEnded(id touches, id event);

  // The table showing the cell, set by the table.
  std::shared_ptr<UITableView> tableView() const { return tableView_.lock(); }
  void setTableView(const std::shared_ptr<UITableView>& table) { tableView_ = table; }

  void describeProperties(ViewProperties& out) const override;

 private:
  void ensureContent();
  CGFloat accessoryWidth() const;

  NSInteger style_ = UITableViewCellStyleDefault;
  std::optional<std::string> reuseIdentifier_;
  std::shared_ptr<UIView> contentView_;
  std::shared_ptr<UILabel> textLabel_;
  std::shared_ptr<UILabel> detailTextLabel_;
  bool textLabelShown_ = false;
  bool detailShown_ = false;
  std::shared_ptr<UIImageView> imageView_;
  NSInteger accessoryType_ = UITableViewCellAccessoryNone;
  std::shared_ptr<UIView> accessoryView_;
  NSInteger selectionStyle_ = UITableViewCellSelectionStyleDefault;
  bool selected_ = false;
  bool highlighted_ = false;
  std::weak_ptr<UITableView> tableView_;
};
using UITableViewCellRef = std::shared_ptr<UITableViewCell>;
