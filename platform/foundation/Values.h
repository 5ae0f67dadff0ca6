// Property-list values and the other small value objects of the platform. Each is a runtime
// class (so kind-of tests work on them and a host can return them from a message) and keeps its
// kind: a boolean is not an integer, an integer is not a real.
#pragma once

#include "runtime/ClassBuilder.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NSString : public Object {
 public:
  NSString(Class cls, std::string value = {});
  static Class staticClass();
  static std::shared_ptr<NSString> make(std::string value);
  const std::string& value() const { return value_; }
  bool isEqualToString(const NSString* other) const { return other && other->value_ == value_; }

 private:
  std::string value_;
};
using NSStringRef = std::shared_ptr<NSString>;

// A string object from text, and back: nil (or an object that is not a string) gives nullopt.
NSStringRef NSStr(std::string value);
std::optional<std::string> stringOf(const id& obj);

// A number keeps the kind it was made with. Its readers follow the platform's rules: boolValue is
// "not zero"; intValue takes the value as a 32-bit signed integer, a fraction dropped towards zero,
// NaN as 0 and a value out of range (real or integer) as INT32_MIN or INT32_MAX, as the device's
// processor converts; a boolean reads as 0 or 1; longLongValue likewise in 64 bits; floatValue
// rounds to single precision (infinite beyond its range).
class NSNumber : public Object {
 public:
  enum class Kind { Boolean, Integer, Real };
  NSNumber(Class cls, Kind kind = Kind::Integer, std::int64_t integer = 0, double real = 0);
  static Class staticClass();
  static std::shared_ptr<NSNumber> withBool(bool value);
  static std::shared_ptr<NSNumber> withInteger(std::int64_t value);
  static std::shared_ptr<NSNumber> withDouble(double value);

  Kind kind() const { return kind_; }
  bool boolValue() const;
  std::int32_t intValue() const;
  std::int64_t longLongValue() const;
  float floatValue() const;
  double doubleValue() const;

 private:
  Kind kind_;
  std::int64_t integer_;
  double real_;
};
using NSNumberRef = std::shared_ptr<NSNumber>;

class NSData : public Object {
 public:
  NSData(Class cls, std::vector<std::uint8_t> bytes = {});
  static Class staticClass();
  static std::shared_ptr<NSData> make(std::vector<std::uint8_t> bytes);
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::size_t length() const { return bytes_.size(); }

 private:
  std::vector<std::uint8_t> bytes_;
};
using NSDataRef = std::shared_ptr<NSData>;

// A point in time: seconds since the platform's reference date, 2001-01-01 00:00:00 UTC.
class NSDate : public Object {
 public:
  static constexpr double kUnixEpochOffset = 978307200.0;  // 1970 to 2001, in seconds
  NSDate(Class cls, double sinceReferenceDate = 0);
  static Class staticClass();
  static std::shared_ptr<NSDate> date();  // now, by the process's clock
  static std::shared_ptr<NSDate> withTimeIntervalSinceReferenceDate(double seconds);
  static std::shared_ptr<NSDate> withTimeIntervalSince1970(double seconds);
  double timeIntervalSinceReferenceDate() const { return seconds_; }
  double timeIntervalSince1970() const { return seconds_ + kUnixEpochOffset; }
  double timeIntervalSinceDate(const NSDate& other) const { return seconds_ - other.seconds_; }
  double timeIntervalSinceNow() const;  // by the process's clock

 private:
  double seconds_;
};
using NSDateRef = std::shared_ptr<NSDate>;

// A keyed archive's object reference, kept as its own kind in property lists.
class NSKeyedArchiveUID : public Object {
 public:
  NSKeyedArchiveUID(Class cls, std::uint64_t value = 0);
  static Class staticClass();
  static std::shared_ptr<NSKeyedArchiveUID> make(std::uint64_t value);
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_;
};

class NSArray : public Object {
 public:
  NSArray(Class cls, std::vector<id> items = {});
  static Class staticClass();
  static std::shared_ptr<NSArray> make(std::vector<id> items);
  std::size_t count() const { return items_.size(); }
  id objectAtIndex(std::size_t index) const;  // nil when out of range
  const std::vector<id>& items() const { return items_; }

 protected:
  std::vector<id> items_;
};
using NSArrayRef = std::shared_ptr<NSArray>;

class NSMutableArray : public NSArray {
 public:
  using NSArray::NSArray;
  static Class staticClass();
  static std::shared_ptr<NSMutableArray> make(std::vector<id> items = {});
  void addObject(id obj);
  void removeObjectAtIndex(std::size_t index);
  void removeAllObjects();
  std::vector<id>& mutableItems() { return items_; }
};
using NSMutableArrayRef = std::shared_ptr<NSMutableArray>;

// String keys, any object as value (user-info dictionaries hold host objects too).
class NSDictionary : public Object {
 public:
  using Storage = std::map<std::string, id>;
  NSDictionary(Class cls, Storage entries = {});
  static Class staticClass();
  static std::shared_ptr<NSDictionary> make(Storage entries);
  id objectForKey(const std::string& key) const;  // nil when absent
  template <class T>
  std::shared_ptr<T> objectForKeyAs(const std::string& key) const {
    return std::dynamic_pointer_cast<T>(objectForKey(key));
  }
  std::size_t count() const { return entries_.size(); }
  const Storage& entries() const { return entries_; }

 protected:
  Storage entries_;
};
using NSDictionaryRef = std::shared_ptr<NSDictionary>;

class NSMutableDictionary : public NSDictionary {
 public:
  using NSDictionary::NSDictionary;
  static Class staticClass();
  static std::shared_ptr<NSMutableDictionary> make(Storage entries = {});
  static std::shared_ptr<NSMutableDictionary> copyOf(const NSDictionary* other);  // empty for nil
  void setObject(id value, const std::string& key);  // nil removes the key
  void removeObjectForKey(const std::string& key);
};
using NSMutableDictionaryRef = std::shared_ptr<NSMutableDictionary>;
