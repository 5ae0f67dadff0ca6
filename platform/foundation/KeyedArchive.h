// Keyed archives in the platform's layout: "$archiver" "NSKeyedArchiver", "$version" 100000,
// "$top" {"root": UID}, "$objects" with "$null" at index 0 (UID 0 is nil), each object a dictionary
// with "$class" naming a class dictionary ("$classname", "$classes"); keys beginning with "$" are
// escaped with one more "$". The archiver writes binary lists, as a device does; the unarchiver
// reads binary and XML and accepts UIDs in either form. A damaged archive, a UID out of range or a
// cycle decodes to nil, never a crash.
#pragma once

#include "foundation/Values.h"

#include <functional>
#include <string>
#include <vector>

class NSKeyedArchiver;
class NSKeyedUnarchiver;

// How a class takes part in archiving. Property-list values (strings, numbers, data, dates, arrays,
// dictionaries) are built in; other classes register a coder under their class name.
struct ArchiveCoder {
  std::vector<std::string> classChain;  // e.g. {"UIColor", "NSObject"}, written as "$classes"
  std::function<void(const Object& obj, NSKeyedArchiver& out)> encode;
  std::function<id(NSKeyedUnarchiver& in)> decode;  // nil when the fields do not make an object
};
void registerArchiveCoder(const std::string& className, ArchiveCoder coder);

class NSKeyedArchiver {
 public:
  static NSDataRef archivedDataWithRootObject(const id& root);  // nil when something cannot be coded

  void encodeObject(const id& obj, const std::string& key);
  void encodeBool(bool value, const std::string& key);
  void encodeInt(std::int64_t value, const std::string& key);
  void encodeFloat(float value, const std::string& key);  // a single-precision real in the list
  void encodeDouble(double value, const std::string& key);
  void encodeBytes(const std::vector<std::uint8_t>& bytes, const std::string& key);

  struct Impl;
  explicit NSKeyedArchiver(Impl& impl) : impl_(impl) {}

 private:
  Impl& impl_;
};

class NSKeyedUnarchiver {
 public:
  static id unarchiveObjectWithData(const NSData& data);

  bool containsValueForKey(const std::string& key) const;
  id decodeObject(const std::string& key);
  bool decodeBool(const std::string& key) const;
  std::int64_t decodeInt(const std::string& key) const;
  float decodeFloat(const std::string& key) const;
  double decodeDouble(const std::string& key) const;
  std::optional<std::vector<std::uint8_t>> decodeBytes(const std::string& key) const;

  struct Impl;
  explicit NSKeyedUnarchiver(Impl& impl) : impl_(impl) {}

 private:
  Impl& impl_;
};
