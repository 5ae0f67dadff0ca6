// The icon of an installed app. Message "application" (SBApplication).
#pragma once

#include "springboard/SBApplication.h"
#include "springboard/SBIcon.h"

class SBApplicationIcon : public SBLeafIcon {
 public:
  explicit SBApplicationIcon(Class cls) : SBLeafIcon(cls) {}
  static Class staticClass();
  static std::shared_ptr<SBApplicationIcon> make(const SBApplicationRef& application);

  id application() const { return application_; }

 private:
  SBApplicationRef application_;
};
