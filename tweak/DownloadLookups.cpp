// The methods the tweak adds to the home screen's views to find the running app download, or the
// installed application, behind what a view shows.
//
// Nothing is cached: every call asks the download manager (or the application controller) for its
// list as it is now and walks all of it. When several elements match, the last one in the list's
// order wins. Host classes are found by name at each call, so a class missing from the process
// (and every missing object on the way) simply gives nil. These run on the main thread and, for
// the icon view's currentDownload, on a global queue as well; they keep no state.
#include "Hooks.h"

#include "foundation/Values.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// The elements of an array the host answered; empty for nil or anything else.
std::vector<id> elementsOf(const id& list) {
  const auto array = std::dynamic_pointer_cast<NSArray>(list);
  return array ? array->items() : std::vector<id>{};
}

// Exact, case-sensitive equality of two texts; a missing text on either side never matches.
bool sameIdentifier(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  return a && b && *a == *b;
}

std::optional<std::string> identifierOfIcon(const id& icon) {
  return stringOf(send<id>(icon, "applicationBundleID"_sel));
}

std::optional<std::string> identifierOfDownload(const id& download) {
  return stringOf(send<id>(send<id>(download, "metadata"_sel), "bundleIdentifier"_sel));
}

id softwareDownloads() {
  const Class manager = objc_getClass("SSDownloadManager");
  return send<id>(send<id>(manager, "softwareDownloadManager"_sel), "downloads"_sel);
}

// The last running software download for the app `identifier`. `compare` false walks the list
// without comparing anything, so nothing matches.
id lastDownloadFor(const std::optional<std::string>& identifier, bool compare = true) {
  id found;
  for (const id& download : elementsOf(softwareDownloads())) {
    if (compare && sameIdentifier(identifierOfDownload(download), identifier)) found = download;
  }
  return found;
}

id lastApplicationFor(const std::optional<std::string>& identifier, bool compare = true) {
  const Class controller = objc_getClass("SBApplicationController");
  const id applications = send<id>(send<id>(controller, "sharedInstance"_sel), "allApplications"_sel);
  id found;
  for (const id& application : elementsOf(applications)) {
    if (compare && sameIdentifier(identifier, stringOf(send<id>(application, "bundleIdentifier"_sel))))
      found = application;
  }
  return found;
}

bool isDownloadingIcon(const id& icon) { return isKindOfClass(icon, objc_getClass("SBDownloadingIcon")); }

bool isCorneredView(Object* view) { return isKindOfClass(view, objc_getClass("_SBAnimatableCorneredView")); }

}  // namespace

id progressViewCurrentIconView(Object* self, SEL) {
  const id grandparent = send<id>(send<id>(self, "superview"_sel), "superview"_sel);
  return isKindOfClass(grandparent, objc_getClass("SBIconView")) ? grandparent : nullptr;
}

id progressViewCurrentDownload(Object* self, SEL) {
  const id superview = send<id>(self, "superview"_sel);
  if (isKindOfClass(superview, objc_getClass("SBFolderIconImageView"))) {
    // Over a folder's icon: the progress view follows the folder's last downloading icon.
    const id folder = send<id>(send<id>(superview, "_folderIcon"_sel), "folder"_sel);
    id downloadingIcon;
    for (const id& icon : elementsOf(send<id>(folder, "allIcons"_sel))) {
      if (isDownloadingIcon(icon)) downloadingIcon = icon;
    }
    return lastDownloadFor(identifierOfIcon(downloadingIcon), !isCorneredView(self));
  }
  const id iconView = send<id>(self, "currentIconView"_sel);
  return lastDownloadFor(identifierOfIcon(send<id>(iconView, "icon"_sel)));
}

id iconViewCurrentDownload(Object* self, SEL) {
  return lastDownloadFor(identifierOfIcon(send<id>(self, "icon"_sel)));
}

id iconViewCurrentApplication(Object* self, SEL) {
  return lastApplicationFor(identifierOfIcon(send<id>(self, "icon"_sel)));
}

id folderIconViewCurrentDownload(Object* self, SEL) {
  // Unlike the progress view on a folder's icon, the folder's own view follows its first
  // downloading icon.
  id downloadingIcon;
  for (const id& icon : elementsOf(send<id>(send<id>(self, "folder"_sel), "allIcons"_sel))) {
    if (isDownloadingIcon(icon)) {
      downloadingIcon = icon;
      break;
    }
  }
  return lastDownloadFor(identifierOfIcon(downloadingIcon), !isCorneredView(self));
}

id folderIconViewCurrentApplication(Object* self, SEL) {
  // The folder view's own icon, not the icons inside the folder.
  return lastApplicationFor(identifierOfIcon(send<id>(self, "icon"_sel)), !isCorneredView(self));
}
