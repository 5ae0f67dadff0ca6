// Two small replacements of the home screen: the placeholder of a downloading app announces each
// change of its progress inside the process, and an icon view's default-size initialiser is
// passed through unchanged.
#include "Hooks.h"

#include "foundation/NotificationCenter.h"

void (*previousPlaceholderProgressChanged)(Object*, SEL) = nullptr;
id (*previousIconViewInitWithDefaultSize)(Object*, SEL) = nullptr;

namespace {
constexpr const char* kProgressChangedNotification = "zentakProgressChanged";
}  // namespace

void placeholderProgressChanged(Object* self, SEL sel) {
  // The host handles the change first; the announcement follows, delivered synchronously on this
  // thread to whoever observes it.
  callSlot(previousPlaceholderProgressChanged, self, sel);
  NSDictionary::Storage userInfo{{"placeholder", retain(self)}};
  // A placeholder without a bundle identifier is announced all the same, without "bundleID": a
  // dictionary holds no nil, and a reader asking for the key gets nil, which is what the
  // placeholder itself answers.
  if (id bundleID = send<id>(self, "applicationBundleID"_sel)) userInfo.emplace("bundleID", std::move(bundleID));
  NSNotificationCenter::defaultCenter()->postNotificationName(kProgressChangedNotification, nullptr,
                                                              NSDictionary::make(std::move(userInfo)));
}

id iconViewInitWithDefaultSize(Object* self, SEL sel) { return callSlot(previousIconViewInitWithDefaultSize, self, sel); }
