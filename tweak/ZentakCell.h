// The row of the downloads list: a two-line name, an info line with the bytes and the time left, a
// thin progress bar, and the cell's own image view for the artwork. A tap flips the row between
// running and idle, tints it dark or white and tells the delegate to resume or pause.
//
// ZentakCellDelegate, the messages the delegate answers (each receives the cell):
//   void zentakCellDidTapStart:(id cell)   the user asked the row's download to run
//   void zentakCellDidTapStop:(id cell)    the user asked it to pause
// The cell refers to its delegate without keeping it alive: the list owns its cells, not the
// other way round.
//
// Messages: "cell" (class: a subtitle-style cell with the reuse identifier "Cell"),
// "initWithStyle:reuseIdentifier:", "layoutSubviews", "tintToBlack", "tintToWhite",
// "touchesEnded:withEvent:", and the accessors "nameLabel", "infoLabel", "progressView",
// "delegate", "isDownloading" with their "set...:" forms. Main thread only.
#pragma once

#include "uikit/UIProgressView.h"
#include "uikit/UITableViewCell.h"

#include <memory>

class ZentakCell : public UITableViewCell {
 public:
  static constexpr NSTimeInterval kTintDuration = 0.3;
  static constexpr const char* kReuseIdentifier = "Cell";

  explicit ZentakCell(Class cls);
  static Class staticClass();
  // The class message "cell".
  static std::shared_ptr<ZentakCell> cell();

  id initWithStyle(NSInteger style, id reuseIdentifier);
  void layoutSubviews();
  void tintToBlack();
  void tintToWhite();
  void touchesEnded(id touches, id event);

  UILabelRef nameLabel() const { return nameLabel_; }
  void setNameLabel(const UILabelRef& label) { nameLabel_ = label; }
  UILabelRef infoLabel() const { return infoLabel_; }
  void setInfoLabel(const UILabelRef& label) { infoLabel_ = label; }
  UIProgressViewRef progressView() const { return progressView_; }
  void setProgressView(const UIProgressViewRef& view) { progressView_ = view; }
  id delegate() const { return delegate_.lock(); }
  void setDelegate(const id& delegate) { delegate_ = delegate; }
  bool isDownloading() const { return isDownloading_; }
  void setIsDownloading(bool downloading) { isDownloading_ = downloading; }

  // The colours of the two tints, applied without animation (the list colours reused rows so).
  void applyRunningColors();
  void applyIdleColors();

 private:
  void styleImageLayer();

  UILabelRef nameLabel_;
  UILabelRef infoLabel_;
  UIProgressViewRef progressView_;
  weak_id delegate_;
  bool isDownloading_ = false;
};
using ZentakCellRef = std::shared_ptr<ZentakCell>;
