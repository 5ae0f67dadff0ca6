// The settings bundle's side of the preference file that the tweak library reads.
//
// Every change made on a screen follows one protocol: take the whole dictionary (the Configuration
// screen its working copy, every other screen a fresh read), set the changed keys in the kinds the
// file keeps them in, write the whole dictionary back atomically, then post the settings
// notification, on which every running copy of the tweak re-reads the file. Keys the change does
// not touch, known or not, travel through unchanged.
//
// Everything here runs on the Settings app's main thread, synchronously, as a screen loads or the
// user changes a control.
#pragma once

#include "foundation/Values.h"
#include "uikit/UIColor.h"

#include <cstdint>
#include <functional>
#include <string>

// What a screen reading one key takes for an opacity the file does not hold.
inline constexpr float kMissingOpacity = 0.65f;

// The whole file as it is now, for a screen that only reads it; nil when the file is missing,
// unreadable or not a dictionary, which every lookup takes as no file.
NSDictionaryRef readPreferenceFile();

// The whole file as a new mutable dictionary; a new empty one when the file is missing, unreadable
// or not a dictionary.
NSMutableDictionaryRef readPreferences();

// Replaces the file with `prefs` in one step, so a reader never sees a part of it, then posts the
// settings notification. The post follows whatever the write's outcome: after a failed write the
// old file stays and the tweak reads it again. Answers whether the new file is in place; the
// screens show nothing either way.
bool writePreferences(const NSDictionary& prefs);

// One change by a screen that keeps no copy of the file: a fresh read, `change`, the write and
// the post. A writer starting from the file as it is now keeps what others wrote before it.
bool changePreferences(const std::function<void(NSMutableDictionary& prefs)>& change);

// Sets one key in the kind the file keeps it in: a boolean, a 32-bit integer, a single-precision
// real, or the data of a keyed archive of one colour (of nothing for no colour, which reads back
// as no colour).
void setBoolPreference(NSMutableDictionary& prefs, const std::string& key, bool value);
void setIntPreference(NSMutableDictionary& prefs, const std::string& key, std::int32_t value);
void setFloatPreference(NSMutableDictionary& prefs, const std::string& key, float value);
void setColorPreference(NSMutableDictionary& prefs, const std::string& key, const UIColorRef& color);

// One key from a fresh read, for the screens that read single keys. Unlike the loaders these know
// no defaults per key: what the file does not hold in the key's kind is off, 0, kMissingOpacity or
// no colour.
bool readBoolPreference(const std::string& key);
std::int32_t readIntPreference(const std::string& key);
float readOpacityPreference(const std::string& key);
UIColorRef readColorPreference(const std::string& key);
