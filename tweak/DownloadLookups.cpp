// The methods the tweak adds to the home screen's views to find the running app download, or the
// installed application, behind what a view shows.
//
// No answer is cached: every call asks the download manager (or the application controller) for
// its list as it is now and walks all of it, in place. When several elements match, the last one
// in the list's order wins. A host class is looked up by name until the process has it, then
// kept, since a registered class never goes; a class missing from the process (and every missing
// object on the way) simply gives nil. These run on the main thread and, for the icon view's
// currentDownload, on a global queue as well, so the classes kept are atomic.
//
// Each overlay tick makes five of these walks over every running download, once a second for
// every downloading icon: an element costs its two messages and one comparison of texts, with no
// copy of the list and no allocation.
#include "Hooks.h"

#include "foundation/Values.h"

#include <atomic>
#include <string_view>
#include <vector>

namespace {

// A host class by name, kept once found.
template <const char* Name>
Class hostClass() {
  static std::atomic<Class> kept{nullptr};
  Class cls = kept.load(std::memory_order_acquire);
  if (cls == nullptr) {
    cls = objc_getClass(Name);
    if (cls != nullptr) kept.store(cls, std::memory_order_release);
  }
  return cls;
}
constexpr char kDownloadManager[] = "SSDownloadManager";
constexpr char kApplicationController[] = "SBApplicationController";
constexpr char kDownloadingIcon[] = "SBDownloadingIcon";
constexpr char kCorneredView[] = "_SBAnimatableCorneredView";
constexpr char kFolderIconImageView[] = "SBFolderIconImageView";
constexpr char kIconView[] = "SBIconView";

// The elements of an array the host answered, in place; empty for nil or anything else. The
// caller holds `list` for as long as it reads them.
const std::vector<id>& elementsOf(const id& list) {
  static const std::vector<id> none;
  const auto* array = dynamic_cast<const NSArray*>(list.get());
  return array != nullptr ? array->items() : none;
}

// The text of a string object, in place; null for nil or anything else. A plain string, what the
// host answers, is known by its class without a cast.
const std::string* textOf(const id& object) {
  if (!object) return nullptr;
  if (object_getClass(object.get()) == NSString::staticClass())
    return &static_cast<const NSString*>(object.get())->value();
  const auto* text = dynamic_cast<const NSString*>(object.get());
  return text != nullptr ? &text->value() : nullptr;
}

// Exact, case-sensitive equality of two texts; a missing text on either side never matches.
bool sameIdentifier(const std::string* a, const std::string* b) { return a != nullptr && b != nullptr && *a == *b; }

// The icon's identifier, as the string object the icon answered: the caller holds it while
// comparing against its text.
id identifierOfIcon(const id& icon) { return send<id>(icon, "applicationBundleID"_sel); }

id softwareDownloads() {
  return send<id>(send<id>(hostClass<kDownloadManager>(), "softwareDownloadManager"_sel), "downloads"_sel);
}

// The last element of `list` whose identifier, as `identifierOf` gives it, is `identifier`'s
// text. `compare` false walks the list without comparing anything, so nothing matches.
template <class IdentifierOf>
id lastMatching(const id& list, const id& identifier, bool compare, IdentifierOf identifierOf) {
  const std::string* wanted = textOf(identifier);
  id found;
  for (const id& element : elementsOf(list)) {
    const id elementIdentifier = identifierOf(element);
    if (compare && sameIdentifier(textOf(elementIdentifier), wanted)) found = element;
  }
  return found;
}

// The last running software download for the app `identifier`.
id lastDownloadFor(const id& identifier, bool compare = true) {
  return lastMatching(softwareDownloads(), identifier, compare, [](const id& download) {
    return send<id>(send<id>(download, "metadata"_sel), "bundleIdentifier"_sel);
  });
}

id lastApplicationFor(const id& identifier, bool compare = true) {
  const Class controller = hostClass<kApplicationController>();
  const id applications = send<id>(send<id>(controller, "sharedInstance"_sel), "allApplications"_sel);
  return lastMatching(applications, identifier, compare,
                      [](const id& application) { return send<id>(application, "bundleIdentifier"_sel); });
}

bool isDownloadingIcon(const id& icon) { return isKindOfClass(icon, hostClass<kDownloadingIcon>()); }

bool isCorneredView(Object* view) { return isKindOfClass(view, hostClass<kCorneredView>()); }

}  // namespace

id progressViewCurrentIconView(Object* self, SEL) {
  const id grandparent = send<id>(send<id>(self, "superview"_sel), "superview"_sel);
  return isKindOfClass(grandparent, hostClass<kIconView>()) ? grandparent : nullptr;
}

id progressViewCurrentDownload(Object* self, SEL) {
  const id superview = send<id>(self, "superview"_sel);
  if (isKindOfClass(superview, hostClass<kFolderIconImageView>())) {
    // Over a folder's icon: the progress view follows the folder's last downloading icon.
    const id folder = send<id>(send<id>(superview, "_folderIcon"_sel), "folder"_sel);
    const id icons = send<id>(folder, "allIcons"_sel);
    id downloadingIcon;
    for (const id& icon : elementsOf(icons)) {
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
  const id icons = send<id>(send<id>(self, "folder"_sel), "allIcons"_sel);
  id downloadingIcon;
  for (const id& icon : elementsOf(icons)) {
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
