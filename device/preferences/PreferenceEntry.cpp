/*
 * Turns the property lists behind the Settings rows into sorted PreferenceEntry values.
 * loadPreferenceEntries gathers the file names and hands each to readEntry, which either returns
 * an entry or gives a reason; a rejected file costs one error line and the others still load. Only
 * the label and the bundle name are required.
 */
#include "preferences/PreferenceEntry.h"

#include "foundation/DeviceFiles.h"
#include "foundation/PropertyList.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::optional<std::string> stringEntry(const NSDictionary& entry, const char* key) { return stringOf(entry.objectForKey(key)); }

std::optional<PreferenceEntry> readEntry(const std::string& file, std::string* why) {
  auto contents = PlistReadDictionaryFromFile(std::string(kPreferenceEntriesPath) + "/" + file);
  if (!contents) {
    *why = "not a property list dictionary";
    return std::nullopt;
  }
  auto entry = contents->objectForKeyAs<NSDictionary>("entry");
  if (!entry) {
    *why = "no entry dictionary";
    return std::nullopt;
  }
  PreferenceEntry out;
  out.file = file;
  auto label = stringEntry(*entry, "label");
  auto bundle = stringEntry(*entry, "bundle");
  if (!label || label->empty()) {
    *why = "the entry has no label";
    return std::nullopt;
  }
  if (!bundle || !isPlainFileName(*bundle)) {
    *why = "the entry names no bundle";
    return std::nullopt;
  }
  out.label = *label;
  out.bundle = *bundle;
  // An empty cell counts as absent, so the struct's default kind stays in place.
  if (auto cell = stringEntry(*entry, "cell"); cell && !cell->empty()) out.cell = *cell;
  out.detail = stringEntry(*entry, "detail");
  out.icon = stringEntry(*entry, "icon");
  if (auto flag = entry->objectForKeyAs<NSNumber>("isController")) out.isController = flag->boolValue();
  return out;
}

}  // namespace

std::string PreferenceEntry::bundlePath() const { return std::string(kPreferenceBundlesPath) + "/" + bundle + ".bundle"; }

// bundlePath joins the name into a path as it stands, so a slash would lead elsewhere: "../x"
// would give "/Library/PreferenceBundles/../x.bundle".
bool isPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::vector<PreferenceEntry> loadPreferenceEntries(std::ostream& errors, const std::string& who) {
  std::vector<PreferenceEntry> entries;
  auto directory = DeviceRoot::resolve(kPreferenceEntriesPath);
  std::error_code ec;
  // A device without the entries directory is no error: the list is empty and nothing is reported.
  if (!directory || !fs::is_directory(*directory, ec)) return entries;
  std::vector<std::string> files;
  for (fs::directory_iterator it(*directory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.front() != '.' && name.ends_with(".plist") && it->is_regular_file(ec)) files.push_back(name);
  }
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    std::string why;
    if (auto entry = readEntry(file, &why)) entries.push_back(std::move(*entry));
    else errors << who << ": leaving out the entry " << file << ": " << why << "\n";
  }
  // The files are already in name order and a stable sort keeps that order among equal labels:
  // a.plist and b.plist, both labelled "Clock", stay a, then b.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const PreferenceEntry& a, const PreferenceEntry& b) { return a.label < b.label; });
  errors.flush();
  return entries;
}
