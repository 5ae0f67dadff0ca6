// An installed application of the home screen.
// Messages: "bundleIdentifier", "displayName" (NSString). Never changes once made.
#pragma once

#include "foundation/Values.h"

#include <string>

class SBApplication : public Object {
 public:
  explicit SBApplication(Class cls) : Object(cls) {}
  static Class staticClass();
  static std::shared_ptr<SBApplication> make(const std::string& bundleIdentifier, const std::string& displayName);

  id bundleIdentifier() const { return bundleIdentifier_; }
  id displayName() const { return displayName_; }
  const std::string& bundleID() const { return bundleIdentifier_->value(); }

 private:
  NSStringRef bundleIdentifier_;
  NSStringRef displayName_;
};
using SBApplicationRef = std::shared_ptr<SBApplication>;
