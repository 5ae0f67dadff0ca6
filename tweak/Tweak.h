// The tweak library's entry point.
#pragma once

// Runs once in every process the library is loaded into, on the loading thread, before any hook
// can be called: registers the observer of the settings notification (whatever the settings
// say), loads the settings, and only if `isEnabled` is then on installs the hook table. The
// library itself runs it at load; tests call it directly.
void InitializeTweak();
