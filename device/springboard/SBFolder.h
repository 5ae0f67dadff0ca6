// A folder of the home screen: a name and its icons in order.
// Messages "allIcons" (an NSArray snapshot), "displayName" (NSString). Read from any thread.
#pragma once

#include "springboard/SBIcon.h"

#include <mutex>
#include <vector>

class SBFolder : public Object {
 public:
  explicit SBFolder(Class cls) : Object(cls) {}
  static Class staticClass();
  static std::shared_ptr<SBFolder> make(const std::string& displayName);

  id allIcons() const;
  id displayName() const { return displayName_; }
  const std::string& name() const { return displayName_->value(); }
  std::vector<SBIconRef> icons() const;

  void addIcon(const SBIconRef& icon);
  bool replaceIcon(const SBIcon* old, const SBIconRef& replacement);  // in the same place
  bool removeIcon(const SBIcon* icon);

 private:
  NSStringRef displayName_;
  mutable std::mutex lock_;
  std::vector<SBIconRef> icons_;
};
using SBFolderRef = std::shared_ptr<SBFolder>;
