// Property-list files and bytes, XML and binary, through libplist. Reading never throws: what is
// not a property list (or, for the dictionary readers, whose root is not a dictionary) gives nil.
// Writing is atomic: a temporary file in the target's directory, flushed, then renamed over the
// target, so another process sees the old file or the new one and never a part.
#pragma once

#include "foundation/Values.h"

#include <string>
#include <vector>

enum class PlistFormat { XML, Binary };

id PlistParse(const std::vector<std::uint8_t>& bytes);  // any root kind; nil on failure
NSDictionaryRef PlistParseDictionary(const std::vector<std::uint8_t>& bytes);
// `path` is a device path ("/var/mobile/..."), resolved under the device root.
NSDictionaryRef PlistReadDictionaryFromFile(const std::string& path);

// Property-list kinds only (dictionary, array, string, data, date, number, UID); nullopt when the
// graph holds anything else.
std::optional<std::vector<std::uint8_t>> PlistSerialize(const id& root, PlistFormat format);

struct WriteResult {
  bool ok;
  std::string error;  // empty when ok
};
// `path` is a device path. The dictionary is written as an XML list.
WriteResult PlistWriteDictionaryAtomically(const NSDictionary& dict, const std::string& path);
