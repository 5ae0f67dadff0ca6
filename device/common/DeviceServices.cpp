/*
 * Keeps the device's profile in one property list and translates between that file and a plain
 * struct. Loading begins with the struct's defaults and replaces a value only when the file holds
 * one of the right kind, so a damaged entry costs that entry alone. Saving writes the whole
 * struct, so a caller that changes one setting loads, edits and saves. Both scheme lists are kept
 * lower case and free of duplicates by the helpers at the top.
 */
#include "common/DeviceServices.h"

#include "common/Control.h"
#include "common/Words.h"
#include "foundation/PropertyList.h"

#include <algorithm>
#include <cctype>

namespace zk::device {

namespace {

// std::remove only moves the kept items forward and returns the new end; the outer erase drops the
// rest. An absent item leaves the list as it was.
void erase(std::vector<std::string>& list, const std::string& item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

void insert(std::vector<std::string>& list, const std::string& item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

NSArrayRef stringArray(const std::vector<std::string>& items) {
  std::vector<id> out;
  for (const auto& s : items) out.push_back(NSStr(s));
  return NSArray::make(std::move(out));
}

// A bad item is skipped rather than failing the list: "Foo", "foo" and "1x" give just "foo", as
// the second is a duplicate and the third begins with a digit. A missing key or a value that is no
// array gives an empty list.
std::vector<std::string> schemeList(const NSDictionary& file, const std::string& key) {
  std::vector<std::string> out;
  if (auto list = file.objectForKeyAs<NSArray>(key)) {
    for (const id& item : list->items()) {
      auto name = stringOf(item);
      if (name && isURLSchemeName(*name)) insert(out, lowerCase(*name));
    }
  }
  return out;
}

// The kind is checked because a plain number is an NSNumber too; anything but a true boolean
// leaves the default in place.
void readBool(const NSDictionary& file, const std::string& key, bool& into) {
  auto n = file.objectForKeyAs<NSNumber>(key);
  if (n && n->kind() == NSNumber::Kind::Boolean) into = n->boolValue();
}

void readString(const NSDictionary& file, const std::string& key, std::string& into) {
  if (auto s = stringOf(file.objectForKey(key))) into = *s;
}

}  // namespace

void DeviceServices::installScheme(const std::string& scheme) {
  // Both lists are changed together so that a scheme never stands in both after the call.
  erase(removedSchemes, lowerCase(scheme));
  insert(schemes, lowerCase(scheme));
}

void DeviceServices::removeScheme(const std::string& scheme) {
  erase(schemes, lowerCase(scheme));
  insert(removedSchemes, lowerCase(scheme));
}

std::string DeviceServices::modelName() const {
  std::string letters;
  for (char c : model) {
    // The cast matters: isalpha is undefined for a negative char. "iPad4,1" stops at '4' and
    // leaves "iPad".
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    letters += c;
  }
  if (letters == "iPod") return "iPod touch";
  if (letters == "iPhone" || letters == "iPad") return letters;
  return idiom == DeviceIdiom::Pad ? "iPad" : "iPhone";
}

DeviceServices loadDeviceServices() {
  DeviceServices services;
  NSDictionaryRef file = PlistReadDictionaryFromFile(kDeviceServicesPath);
  if (!file) return services;
  services.schemes = schemeList(*file, "schemes");
  services.removedSchemes = schemeList(*file, "removedSchemes");
  readBool(*file, "canSendMail", services.canSendMail);
  readBool(*file, "hasTwitter", services.hasTwitter);
  if (auto idiom = stringOf(file->objectForKey("idiom")); idiom && parseIdiom(*idiom)) services.idiom = *parseIdiom(*idiom);
  readString(*file, "model", services.model);
  readString(*file, "version", services.version);
  readString(*file, "build", services.build);
  // A boolean would otherwise convert to 1 or 0 and pass as a version.
  if (auto cf = file->objectForKeyAs<NSNumber>("cfVersion"); cf && cf->kind() != NSNumber::Kind::Boolean)
    services.cfVersion = cf->doubleValue();
  return services;
}

bool saveDeviceServices(const DeviceServices& services, std::string* error) {
  // The directory has to exist before the list can be written into it.
  if (!makeControlDirectory(error)) return false;
  NSDictionary::Storage file = {
      {"schemes", stringArray(services.schemes)},
      {"removedSchemes", stringArray(services.removedSchemes)},
      {"canSendMail", NSNumber::withBool(services.canSendMail)},
      {"hasTwitter", NSNumber::withBool(services.hasTwitter)},
      {"idiom", NSStr(idiomName(services.idiom))},
      {"model", NSStr(services.model)},
      {"version", NSStr(services.version)},
      {"build", NSStr(services.build)},
      {"cfVersion", NSNumber::withDouble(services.cfVersion)},
  };
  WriteResult result = PlistWriteDictionaryAtomically(*NSDictionary::make(std::move(file)), kDeviceServicesPath);
  if (!result.ok && error) *error = "cannot write the device services: " + result.error;
  return result.ok;
}

bool isURLSchemeName(const std::string& name) {
  // The empty test comes first because name[0] is read in the same condition.
  if (name.empty() || name.size() > 64 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '+' || c == '-' || c == '.';
  });
}

const char* idiomName(DeviceIdiom idiom) { return idiom == DeviceIdiom::Pad ? "pad" : "phone"; }

std::optional<DeviceIdiom> parseIdiom(const std::string& text) {
  if (text == "phone") return DeviceIdiom::Phone;
  if (text == "pad") return DeviceIdiom::Pad;
  return std::nullopt;
}

}  // namespace zk::device
