// The icon of an app being downloaded or installed. Message "appPlaceholder"
// (SBApplicationPlaceholder).
#pragma once

#include "springboard/SBApplicationPlaceholder.h"
#include "springboard/SBIcon.h"

class SBDownloadingIcon : public SBLeafIcon {
 public:
  explicit SBDownloadingIcon(Class cls) : SBLeafIcon(cls) {}
  static Class staticClass();
  static std::shared_ptr<SBDownloadingIcon> make(const SBApplicationPlaceholderRef& placeholder);

  id appPlaceholder() const { return placeholder_; }
  const SBApplicationPlaceholderRef& placeholder() const { return placeholder_; }

 private:
  SBApplicationPlaceholderRef placeholder_;
};
