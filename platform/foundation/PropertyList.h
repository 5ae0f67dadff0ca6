// Property-list files and bytes, XML and binary, through libplist (binary lists of the kinds the
// writers make are read straight into values, to the same result). Reading never throws: what is
// not a property list (or, for the dictionary readers, whose root is not a dictionary) gives nil.
// Writing is atomic: a temporary file in the target's directory, flushed, then renamed over the
// target, so another process sees the old file or the new one and never a part.
#pragma once

#include "foundation/Values.h"

#include <string>
#include <vector>

enum class PlistFormat { XML, Binary };

// Any root kind; nil on failure. Lists nested deeper than 512, binary lists whose shared objects
// would expand past a million values, and binary strings holding a NUL are refused.
id PlistParse(const std::vector<std::uint8_t>& bytes);
NSDictionaryRef PlistParseDictionary(const std::vector<std::uint8_t>& bytes);
// `path` is a device path ("/var/mobile/..."), resolved under the device root. A file that is not
// a regular one, or larger than kPropertyListFileLimit, reads as missing (see DeviceFiles.h).
NSDictionaryRef PlistReadDictionaryFromFile(const std::string& path);

// Property-list kinds only (dictionary, array, string, data, date, number, UID); nullopt when the
// graph holds anything else, a string or key that is not UTF-8 or holds a NUL, a date outside
// about 1933 to 2069 (what libplist can hold), or nesting deeper than 512. XML keeps dates to the
// second, as the platform writes them; binary to the microsecond.
std::optional<std::vector<std::uint8_t>> PlistSerialize(const id& root, PlistFormat format);

struct WriteResult {
  bool ok;
  std::string error;  // empty when ok
};
// `path` is a device path. The dictionary is written as an XML list.
WriteResult PlistWriteDictionaryAtomically(const NSDictionary& dict, const std::string& path);
