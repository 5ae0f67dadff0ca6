// The settings bundle's mirror of the 19 settings: the tweak's fields, with the same names, types,
// lookups and defaults, filled from the Configuration screen's working copy of the file. One
// mirror serves the whole Settings app process and keeps its values between visits to the screen.
//
// Plain values: the Configuration screen, its only writer and reader, lives on the main thread.
#pragma once

#include "common/SettingsTable.h"
#include "foundation/Values.h"

using SettingsMirror = SettingsFields<PlainSetting>;

// Every field is zero, off or none until the first load.
const SettingsMirror& settingsMirror();

// Overwrites every field from `prefs`, in the table's order, as the tweak's loader does; an empty
// dictionary gives every default.
void loadSettingsMirror(const NSDictionary& prefs);

// The Configuration screen's load: a fresh read of the file (a new empty dictionary when it is
// missing or not a dictionary) fills the mirror and is handed back as the screen's working copy.
// Nothing is posted.
NSMutableDictionaryRef readPreferencesIntoMirror();
