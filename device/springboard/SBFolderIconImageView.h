// The image of a folder icon: a cornered backdrop (an _SBAnimatableCorneredView) with the
// folder's icons drawn small; a progress view goes here while an app inside downloads.
// Message "_folderIcon" (the SBFolderIcon it draws). Main thread.
#pragma once

#include "springboard/SBFolderIcon.h"
#include "springboard/SBIconImageView.h"

class SBFolderIconImageView : public SBIconImageView {
 public:
  explicit SBFolderIconImageView(Class cls) : SBIconImageView(cls) {}
  static Class staticClass();

  id initWithFrame(CGRect frame);
  id folderIcon() const { return folderIcon_; }
  void setFolderIcon(const SBFolderIconRef& icon) { folderIcon_ = icon; }

 private:
  SBFolderIconRef folderIcon_;
};
