// The device-wide (Darwin) notification centre, in the platform's own call shapes. A post reaches
// every process of the same simulated device that observes the name, the posting one included,
// and carries only the name: object, user info, suspension behaviour and deliver-immediately are
// accepted and, as on the platform, have no effect on this centre. Callbacks run on the main
// thread's run loop; posts that arrive before a pending delivery has run may merge into one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct __CFNotificationCenter;
using CFNotificationCenterRef = __CFNotificationCenter*;
using CFStringRef = const char*;
using CFDictionaryRef = const void*;
using CFIndex = long;

enum CFNotificationSuspensionBehavior : CFIndex {
  CFNotificationSuspensionBehaviorDrop = 1,
  CFNotificationSuspensionBehaviorCoalesce = 2,
  CFNotificationSuspensionBehaviorHold = 3,
  CFNotificationSuspensionBehaviorDeliverImmediately = 4,
};

using CFNotificationCallback = void (*)(CFNotificationCenterRef center, void* observer, CFStringRef name,
                                        const void* object, CFDictionaryRef userInfo);

CFNotificationCenterRef CFNotificationCenterGetDarwinNotifyCenter();
void CFNotificationCenterAddObserver(CFNotificationCenterRef center, const void* observer,
                                     CFNotificationCallback callback, CFStringRef name, const void* object,
                                     CFNotificationSuspensionBehavior suspensionBehavior);
void CFNotificationCenterRemoveEveryObserver(CFNotificationCenterRef center, const void* observer);
void CFNotificationCenterPostNotification(CFNotificationCenterRef center, CFStringRef name, const void* object,
                                          CFDictionaryRef userInfo, bool deliverImmediately);

namespace DarwinNotify {
// The simulated device's side: every process of a device root meets in one directory under it
// (owner-only). A host starts listening once its device root is set and its main run loop exists;
// adding an observer starts it too when the root is set. Without a root, posts reach only this
// process.
void startListening();
void stopListening();
// Runs the deliveries already received on the calling (main) thread; the run loop does this too.
// Answers how many callbacks ran.
int deliverPending();

// Called with the name of every notification this process posts, on the posting thread, once
// the post has gone out: how a host tells what it posted itself, which the deliveries cannot
// (they carry no sender). One listener per process; an empty function removes it.
void setPostListener(std::function<void(const std::string& name)> listener);
}  // namespace DarwinNotify
