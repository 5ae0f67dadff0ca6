// The Settings app's entries: one property list per row of its own list in
// "/Library/PreferenceLoader/Preferences", each with an `entry` dictionary:
//   bundle        the preference bundle, "/Library/PreferenceBundles/BUNDLE.bundle"
//   label         the row's text
//   cell          the row's kind (PSLinkCell when absent)
//   detail        the class of the bundle's first pane (else the bundle's NSPrincipalClass)
//   icon          a file of the bundle shown beside the label
//   isController  whether the bundle carries code with that pane (true when absent); a bundle
//                 without code shows its specifier list named after it in a plain list pane
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

inline constexpr const char* kPreferenceEntriesPath = "/Library/PreferenceLoader/Preferences";
inline constexpr const char* kPreferenceBundlesPath = "/Library/PreferenceBundles";

struct PreferenceEntry {
  std::string file;  // "ZentakSettings.plist"
  std::string label;
  std::string bundle;
  std::string cell = "PSLinkCell";
  std::optional<std::string> detail;
  std::optional<std::string> icon;
  bool isController = true;

  // "/Library/PreferenceBundles/BUNDLE.bundle"
  std::string bundlePath() const;
};

// Whether a word can name a bundle or a file in a directory: not empty, ".", "..", nor holding
// '/' or a NUL.
bool isPlainFileName(const std::string& name);

// Every readable entry of the device root, in label order (then by file name). An entry file that
// is no property list, has no `entry` dictionary, or lacks a label or a plain bundle name is left
// out and reported on `errors`, each line beginning with `who`.
std::vector<PreferenceEntry> loadPreferenceEntries(std::ostream& errors, const std::string& who);
