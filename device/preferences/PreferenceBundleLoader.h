// Opening an entry of the Settings app: its bundle's code is loaded with dlopen (the first time;
// it stays for the life of the process), held to the injection loader's rule that nobody but
// this user may be able to change what is run, and the entry's first pane is made by class name.
//
// The bundle's Info.plist and its executable (CFBundleExecutable) must each pass the check, with
// every directory from "/" down to them (loader/CheckedFile.h), and the code loaded is the file
// checked, by its descriptor. The pane class is the entry's `detail`, else the Info.plist's
// NSPrincipalClass, and must be a view controller class once the code is loaded. The pane is made with alloc and init
// and, where it answers the setter, given the bundle (setBundle:). An entry that is no controller
// (isController false) loads no code: its pane is a plain PSListController showing the bundle's
// specifier list named after the bundle.
#pragma once

#include "preferences/PreferenceEntry.h"
#include "uikit/UIViewController.h"

#include <string>

namespace zk::device {

// The class that opening the entry makes: `detail`, else the bundle's NSPrincipalClass, else "".
std::string paneClassName(const PreferenceEntry& entry);

// The entry's pane, ready to push; nil with *error saying what went wrong (the bundle, its
// files, its code or its pane class).
UIViewControllerRef openPreferenceEntry(const PreferenceEntry& entry, std::string* error);

}  // namespace zk::device
