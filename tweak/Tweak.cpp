#include "Tweak.h"

#include "HookTable.h"
#include "TweakSettings.h"
#include "common/Prefs.h"
#include "foundation/DarwinNotify.h"

// The shared library has the dynamic loader run the initialiser when it is loaded; test programs
// compile the same function without that, and call it once their fake host classes exist.
#if defined(ZK_TWEAK_LOAD_TIME_INITIALISER)
#define ZK_RUN_AT_LOAD __attribute__((constructor))
#else
#define ZK_RUN_AT_LOAD
#endif

ZK_RUN_AT_LOAD void InitializeTweak() {
  // The platform's objects are freed with their last reference, so nothing made here waits for
  // a pool to be drained.
  //
  // The observer comes first and is never removed: even a process in which the master switch
  // kept every hook out follows the settings from now on.
  CFNotificationCenterAddObserver(CFNotificationCenterGetDarwinNotifyCenter(), nullptr,
                                  static_cast<CFNotificationCallback>(&LoadSettings), kSettingsChangedNotification,
                                  nullptr, CFNotificationSuspensionBehaviorCoalesce);
  LoadSettings();
  // The master switch decides here, once: hooks are never installed later, nor removed.
  if (!settings().isEnabled.load()) return;
  installHooks(hookTable());
}
