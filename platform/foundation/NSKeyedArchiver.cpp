/*
 * Flattens a graph of objects into one numbered table and serialises it as a binary property list.
 * Impl::encode gives each new object a UID, fills in its fields and recurses into its children;
 * built-in types are handled there, others by the coder registered for their class. Such a coder
 * calls back through the public encode methods, which write into the innermost open dictionary. A
 * single failure flag makes the whole archive come out as nil.
 */
#include "foundation/KeyedArchive.h"

#include "foundation/PropertyList.h"
#include "foundation/internal/ArchiveCoders.h"

#include <map>
#include <mutex>

namespace zk::foundation {

// Hold this around each use of archiveCoders, which does no locking itself.
std::mutex& archiveCoderLock() {
  static std::mutex lock;
  return lock;
}

std::map<std::string, ArchiveCoder>& archiveCoders() {
  // Allocated and never freed, so the table still exists while static objects are being destroyed
  // at exit.
  static auto* coders = new std::map<std::string, ArchiveCoder>;
  return *coders;
}

// Walks up from the class itself, so the nearest registered ancestor supplies the coder and its
// name. A copy is returned, which lets the coder run with the lock released; it may encode further
// objects and come back here, and the mutex is not recursive.
std::optional<std::pair<std::string, ArchiveCoder>> coderForClass(Class cls) {
  std::lock_guard guard(archiveCoderLock());
  for (Class c = cls; c != nullptr; c = class_getSuperclass(c)) {
    auto it = archiveCoders().find(class_getName(c));
    if (it != archiveCoders().end()) return *it;
  }
  return std::nullopt;
}

std::optional<ArchiveCoder> coderNamed(const std::string& className) {
  std::lock_guard guard(archiveCoderLock());
  auto it = archiveCoders().find(className);
  if (it == archiveCoders().end()) return std::nullopt;
  return it->second;
}

// Keeps a coder's keys apart from the archive's own: "$class" is stored as "$$class" and cannot
// overwrite the real class entry.
std::string escapeArchiveKey(const std::string& key) { return !key.empty() && key[0] == '$' ? "$" + key : key; }

}  // namespace zk::foundation

using namespace zk::foundation;

void registerArchiveCoder(const std::string& className, ArchiveCoder coder) {
  std::lock_guard guard(archiveCoderLock());
  // Registering the same name again replaces the earlier coder.
  archiveCoders()[className] = std::move(coder);
}

// The archive being built: "$objects" grows as objects are met; an object met again is referred
// to by the UID it got the first time, so shared objects stay shared (and a cycle is written as
// the platform writes it).
struct NSKeyedArchiver::Impl {
  std::vector<id> objects{NSStr("$null")};
  // Keyed by address, so sharing is recognised by identity, not by equal contents.
  std::map<const Object*, std::uint64_t> uids;
  std::map<std::string, std::uint64_t> classUids;
  std::vector<NSMutableDictionaryRef> open;  // the object dictionaries being filled, innermost last
  // Once set it stays set, and later encode calls return 0 at once.
  bool failed = false;

  std::uint64_t add(id obj) {
    objects.push_back(std::move(obj));
    // A UID is an index into the table; with "$null" at 0, the first object added gets 1.
    return objects.size() - 1;
  }

  // The class dictionary is written once per class name and shared by its instances. The chain
  // must not be empty, as its first entry is the name.
  std::uint64_t classUid(const std::vector<std::string>& chain) {
    auto it = classUids.find(chain.front());
    if (it != classUids.end()) return it->second;
    std::vector<id> names;
    for (const auto& n : chain) names.push_back(NSStr(n));
    const std::uint64_t uid = add(NSDictionary::make({{"$classname", NSStr(chain.front())}, {"$classes", NSArray::make(std::move(names))}}));
    classUids[chain.front()] = uid;
    return uid;
  }

  id uidRef(std::uint64_t uid) { return NSKeyedArchiveUID::make(uid); }

  // Encodes `obj` and answers its UID (0 for nil).
  std::uint64_t encode(const id& obj) {
    if (!obj) return 0;
    if (failed) return 0;
    auto known = uids.find(obj.get());
    if (known != uids.end()) return known->second;
    const Object* o = obj.get();
    // Strings, numbers and data are kept in "$objects" as they are.
    if (dynamic_cast<const NSString*>(o) || dynamic_cast<const NSNumber*>(o) || dynamic_cast<const NSData*>(o)) {
      const std::uint64_t uid = add(obj);
      uids[o] = uid;
      return uid;
    }
    auto fields = NSMutableDictionary::make();
    // The still empty dictionary takes its place and UID before any child is encoded, so a child
    // that refers back finds the UID instead of recursing forever. An array holding one string
    // gets UID 1, the string 2 and the array's class 3.
    const std::uint64_t uid = add(fields);
    uids[o] = uid;
    std::vector<std::string> chain;
    if (auto* date = dynamic_cast<const NSDate*>(o)) {
      fields->setObject(NSNumber::withDouble(date->timeIntervalSinceReferenceDate()), "NS.time");
      chain = {"NSDate", "NSObject"};
    } else if (auto* array = dynamic_cast<const NSArray*>(o)) {
      std::vector<id> refs;
      for (const id& item : array->items()) refs.push_back(uidRef(encode(item)));
      fields->setObject(NSArray::make(std::move(refs)), "NS.objects");
      chain = dynamic_cast<const NSMutableArray*>(o) ? std::vector<std::string>{"NSMutableArray", "NSArray", "NSObject"}
                                                     : std::vector<std::string>{"NSArray", "NSObject"};
    } else if (auto* dict = dynamic_cast<const NSDictionary*>(o)) {
      std::vector<id> keys, values;
      for (const auto& [k, v] : dict->entries()) {
        // Keys and values are added in step: entry i of "NS.keys" belongs to entry i of
        // "NS.objects".
        keys.push_back(uidRef(encode(NSStr(k))));
        values.push_back(uidRef(encode(v)));
      }
      fields->setObject(NSArray::make(std::move(keys)), "NS.keys");
      fields->setObject(NSArray::make(std::move(values)), "NS.objects");
      chain = dynamic_cast<const NSMutableDictionary*>(o)
                  ? std::vector<std::string>{"NSMutableDictionary", "NSDictionary", "NSObject"}
                  : std::vector<std::string>{"NSDictionary", "NSObject"};
    } else if (auto coder = coderForClass(o->isa())) {
      // A coder with no chain is recorded under the name it was registered with, which keeps the
      // chain non-empty for classUid.
      chain = coder->second.classChain.empty() ? std::vector<std::string>{coder->first} : coder->second.classChain;
      if (!coder->second.encode) {
        failed = true;
        return 0;
      }
      // The push and pop must stay paired around the coder call, so that fields written by a
      // nested object go to its own dictionary and later ones to this one again.
      open.push_back(fields);
      NSKeyedArchiver out(*this);
      coder->second.encode(*o, out);
      open.pop_back();
    } else {
      failed = true;  // not something this archiver can code
      return 0;
    }
    // Set directly, not through set, which would escape the leading "$".
    fields->setObject(uidRef(classUid(chain)), "$class");
    return uid;
  }

  void set(const std::string& key, id value) {
    if (open.empty()) return;
    open.back()->setObject(std::move(value), escapeArchiveKey(key));
  }
};

NSDataRef NSKeyedArchiver::archivedDataWithRootObject(const id& root) {
  Impl impl;
  // A nil root is not a failure: its UID is 0 and the table holds only "$null".
  const std::uint64_t rootUid = impl.encode(root);
  if (impl.failed) return nullptr;
  auto archive = NSDictionary::make({
      {"$archiver", NSStr("NSKeyedArchiver")},
      {"$version", NSNumber::withInteger(100000)},
      {"$top", NSDictionary::make({{"root", NSKeyedArchiveUID::make(rootUid)}})},
      {"$objects", NSArray::make(std::move(impl.objects))},
  });
  auto bytes = PlistSerialize(archive, PlistFormat::Binary);
  if (!bytes) return nullptr;
  return NSData::make(std::move(*bytes));
}

void NSKeyedArchiver::encodeObject(const id& obj, const std::string& key) {
  // The nested encode finishes, and closes any dictionary it opened, before set runs, so the
  // reference lands in the caller's dictionary.
  impl_.set(key, NSKeyedArchiveUID::make(impl_.encode(obj)));
}
// Scalars and bytes are stored in the open dictionary as plain values; only encodeObject adds to
// the table and writes a UID.
void NSKeyedArchiver::encodeBool(bool value, const std::string& key) { impl_.set(key, NSNumber::withBool(value)); }
void NSKeyedArchiver::encodeInt(std::int64_t value, const std::string& key) { impl_.set(key, NSNumber::withInteger(value)); }
void NSKeyedArchiver::encodeFloat(float value, const std::string& key) { impl_.set(key, NSNumber::withDouble(value)); }
void NSKeyedArchiver::encodeDouble(double value, const std::string& key) { impl_.set(key, NSNumber::withDouble(value)); }
void NSKeyedArchiver::encodeBytes(const std::vector<std::uint8_t>& bytes, const std::string& key) {
  impl_.set(key, NSData::make(bytes));
}
