// The tweak's in-memory copy of the preference file, one per process.
//
// LoadSettings is the only writer: once when the library loads, then at every settings
// notification. Hooks read the fields on the main thread and the information alert's per-second
// step reads them on a global queue, so every field is atomic: each load writes each field whole
// in one store, and a reader sees either the old or the new value of a field (fields of one load
// and of the next may mix, which no reader depends on).
//
// alertColor is a SharedRef: a reader's load() hands it a strong reference of its own, so
// replacing the colour never frees one a reader is still using; the previous colour goes when its
// last holder lets go of it. (Not std::atomic<std::shared_ptr>: in the standard library this
// builds with, its load() drops its internal lock with relaxed ordering, so the pointer it read
// races with the next store's write.)
#pragma once

#include "common/SettingsTable.h"
#include "foundation/DarwinNotify.h"
#include "uikit/UIColor.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

// A strong reference that one thread replaces while others read it. The lock is held only to copy
// or swap the reference, never while an object is freed or used.
template <class T>
class SharedRef {
 public:
  std::shared_ptr<T> load() const {
    std::lock_guard<std::mutex> hold(lock_);
    return value_;
  }
  void store(std::shared_ptr<T> value) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      value_.swap(value);
    }
    // `value` now holds the previous object; it is released here, outside the lock.
  }

 private:
  mutable std::mutex lock_;
  std::shared_ptr<T> value_;
};

// How the tweak keeps a setting: atomics, and a SharedRef for the colour.
template <class T>
struct AtomicSettingOf {
  using type = std::atomic<T>;
};
template <>
struct AtomicSettingOf<UIColorRef> {
  using type = SharedRef<UIColor>;
};
template <class T>
using AtomicSetting = typename AtomicSettingOf<T>::type;

// The 19 fields of the settings table (common/SettingsTable.h), each named after its key.
struct TweakSettings : SettingsFields<AtomicSetting> {
  TweakSettings();  // every default, as without a file
};

// The process's settings. Never destroyed, so a queued block that runs while the process exits
// still reads valid fields.
TweakSettings& settings();

// Reads the preference file into settings(); every field is written at every run, so a key that
// has left the file returns to its default.
void LoadSettings();
// The same, in the shape of a device-wide notification observer; the arguments are ignored.
void LoadSettings(CFNotificationCenterRef center, void* observer, CFStringRef name, const void* object,
                  CFDictionaryRef userInfo);
