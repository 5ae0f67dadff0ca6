// Icons of the home screen. Every icon answers "applicationBundleID" (NSString; nil for an icon
// that stands for no app, such as a folder's) and "displayName" (NSString). An icon never changes
// once made; the home screen swaps icons instead, so any thread may read one.
//
//   SBIcon
//     SBLeafIcon             an icon for one app
//       SBApplicationIcon    an installed app: "application"
//       SBDownloadingIcon    an app being downloaded: "appPlaceholder"
//     SBFolderIcon           a folder: "folder"
#pragma once

#include "foundation/Values.h"

#include <optional>
#include <string>

class SBIcon : public Object {
 public:
  explicit SBIcon(Class cls) : Object(cls) {}
  static Class staticClass();

  id applicationBundleID() const { return bundleIdentifier_; }
  id displayName() const { return displayName_; }
  std::optional<std::string> bundleID() const { return stringOf(bundleIdentifier_); }
  std::string displayNameText() const { return displayName_ ? displayName_->value() : std::string(); }

 protected:
  void setIdentity(const std::optional<std::string>& bundleIdentifier, const std::string& displayName);

 private:
  NSStringRef bundleIdentifier_;
  NSStringRef displayName_;
};
using SBIconRef = std::shared_ptr<SBIcon>;

class SBLeafIcon : public SBIcon {
 public:
  explicit SBLeafIcon(Class cls) : SBIcon(cls) {}
  static Class staticClass();
};
