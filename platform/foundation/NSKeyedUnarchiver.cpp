/*
 * Turns keyed-archive bytes back into objects. The static entry point checks the archive's header
 * and hands the root UID to one Impl, which decodes the object table recursively: it builds the
 * basic value classes itself and passes others to a registered coder. That coder reads its fields
 * by key through an NSKeyedUnarchiver over the same Impl, and decodeObject leads back into
 * Impl::decode, so cache, cycle check and damage flag cover the whole graph.
 */
#include "foundation/KeyedArchive.h"

#include "foundation/PropertyList.h"
#include "foundation/internal/ArchiveCoders.h"

#include <cmath>
#include <limits>
#include <map>
#include <set>

using namespace zk::foundation;

namespace {

constexpr int kMaxDepth = 256;

std::optional<std::uint64_t> uidOf(const id& value) {
  if (auto uid = std::dynamic_pointer_cast<NSKeyedArchiveUID>(value)) return uid->value();
  return std::nullopt;
}

}  // namespace

// Decoding walks the object graph from "$top"/"root". Any fault (a UID out of range, a cycle, a
// field of the wrong kind in a collection, nesting beyond reason) marks the archive damaged, and
// the whole decode answers nil.
struct NSKeyedUnarchiver::Impl {
  NSArrayRef objects;
  // Finished results by UID, nil ones included, so two references to one UID get the same object.
  std::map<std::uint64_t, id> decoded;
  // The UIDs on the current path from the root; the size of the set is the nesting depth.
  std::set<std::uint64_t> inProgress;
  std::vector<NSDictionaryRef> open;  // the object dictionaries being read, innermost last
  bool damaged = false;

  id fail() {
    damaged = true;
    return nullptr;
  }

  id decode(std::uint64_t uid) {
    if (damaged) return nullptr;
    if (uid == 0) return nullptr;
    if (uid >= objects->count()) return fail();
    if (auto it = decoded.find(uid); it != decoded.end()) return it->second;
    // An array at UID 3 that lists UID 3 finds itself in progress here and fails instead of
    // recursing without end.
    if (inProgress.count(uid) || inProgress.size() >= kMaxDepth) return fail();
    inProgress.insert(uid);
    id result = decodeFresh(objects->objectAtIndex(uid));
    inProgress.erase(uid);
    if (damaged) return nullptr;
    decoded[uid] = result;
    return result;
  }

  id decodeFresh(const id& entry) {
    if (std::dynamic_pointer_cast<NSString>(entry) || std::dynamic_pointer_cast<NSNumber>(entry) ||
        std::dynamic_pointer_cast<NSData>(entry))
      return entry;
    auto fields = std::dynamic_pointer_cast<NSDictionary>(entry);
    if (!fields) return fail();
    const auto classUid = uidOf(fields->objectForKey("$class"));
    if (!classUid || *classUid == 0 || *classUid >= objects->count()) return fail();
    auto classDict = objects->objectAtIndex(*classUid);
    auto cls = std::dynamic_pointer_cast<NSDictionary>(classDict);
    if (!cls) return fail();
    const auto className = stringOf(cls->objectForKey("$classname"));
    if (!className) return fail();
    // The object's own class name is tried first, then its class chain, so an unknown subclass is
    // decoded as the first listed class that is known.
    std::vector<std::string> names{*className};
    if (auto chain = cls->objectForKeyAs<NSArray>("$classes"))
      for (const id& n : chain->items())
        if (auto s = stringOf(n)) names.push_back(*s);
    for (const std::string& name : names) {
      if (auto builtin = decodeBuiltin(name, *fields); builtin || damaged) return builtin;
      if (auto coder = coderNamed(name)) {
        // A coder without a decode function ends the search: the object is nil and no later name
        // is tried.
        if (!coder->decode) return nullptr;
        // Nested objects push and pop their own dictionary, so once decodeObject returns, the
        // coder sees its own fields again.
        open.push_back(fields);
        NSKeyedUnarchiver in(*this);
        id obj = coder->decode(in);
        open.pop_back();
        return obj;
      }
    }
    return nullptr;  // a class nobody here can decode: that object is nil
  }

  // An empty list gives an empty vector. nullopt means a missing list, an element that is not a
  // UID, or one that decodes to nil; decodeBuiltin turns it into damage, so an object of unknown
  // class is fatal inside a collection but merely nil as a coder's field.
  std::optional<std::vector<id>> decodeRefs(const NSDictionary& fields, const std::string& key) {
    auto refs = fields.objectForKeyAs<NSArray>(key);
    if (!refs) return std::nullopt;
    std::vector<id> items;
    for (const id& r : refs->items()) {
      const auto uid = uidOf(r);
      if (!uid) return std::nullopt;
      id item = decode(*uid);
      if (damaged || !item) return std::nullopt;  // collections hold no nil
      items.push_back(std::move(item));
    }
    return items;
  }

  // nil without damage when `name` is not a built-in class.
  id decodeBuiltin(const std::string& name, const NSDictionary& fields) {
    if (name == "NSArray" || name == "NSMutableArray") {
      auto items = decodeRefs(fields, "NS.objects");
      if (!items) return fail();
      if (name == "NSMutableArray") return NSMutableArray::make(std::move(*items));
      return NSArray::make(std::move(*items));
    }
    if (name == "NSDictionary" || name == "NSMutableDictionary") {
      auto keys = decodeRefs(fields, "NS.keys");
      auto values = keys ? decodeRefs(fields, "NS.objects") : std::nullopt;
      if (!keys || !values || keys->size() != values->size()) return fail();
      NSDictionary::Storage entries;
      for (std::size_t i = 0; i < keys->size(); ++i) {
        // Keys and values pair by position. With keys a, a and values 1, 2, the entry for a ends
        // as 2.
        const auto key = stringOf((*keys)[i]);
        if (!key) return fail();
        entries[*key] = (*values)[i];
      }
      if (name == "NSMutableDictionary") return NSMutableDictionary::make(std::move(entries));
      return NSDictionary::make(std::move(entries));
    }
    if (name == "NSDate") {
      auto time = fields.objectForKeyAs<NSNumber>("NS.time");
      if (!time) return fail();
      return NSDate::withTimeIntervalSinceReferenceDate(time->doubleValue());
    }
    if (name == "NSString" || name == "NSMutableString") {
      auto text = fields.objectForKey("NS.string");
      if (!std::dynamic_pointer_cast<NSString>(text)) return fail();
      return text;
    }
    if (name == "NSData" || name == "NSMutableData") {
      auto bytes = fields.objectForKey("NS.data");
      if (!std::dynamic_pointer_cast<NSData>(bytes)) return fail();
      return bytes;
    }
    return nullptr;
  }

  id field(const std::string& key) const {
    if (open.empty()) return nullptr;
    return open.back()->objectForKey(escapeArchiveKey(key));
  }
};

id NSKeyedUnarchiver::unarchiveObjectWithData(const NSData& data) {
  auto archive = PlistParseDictionary(data.bytes());
  if (!archive) return nullptr;
  if (stringOf(archive->objectForKey("$archiver")) != "NSKeyedArchiver") return nullptr;
  auto version = archive->objectForKeyAs<NSNumber>("$version");
  if (!version || version->kind() != NSNumber::Kind::Integer) return nullptr;
  auto top = archive->objectForKeyAs<NSDictionary>("$top");
  Impl impl;
  impl.objects = archive->objectForKeyAs<NSArray>("$objects");
  if (!top || !impl.objects || impl.objects->count() == 0) return nullptr;
  // Entry 0 must be the null marker, which lets decode answer nil for UID 0 without a lookup.
  if (stringOf(impl.objects->objectAtIndex(0)) != "$null") return nullptr;
  const auto root = uidOf(top->objectForKey("root"));
  if (!root) return nullptr;
  id result = impl.decode(*root);
  // A coder may have built an object in spite of a fault below it, so the flag decides, not the
  // result.
  return impl.damaged ? nullptr : result;
}

// Tests the raw field: a key holding UID 0 is present here, yet decodeObject gives nil for it.
bool NSKeyedUnarchiver::containsValueForKey(const std::string& key) const { return impl_.field(key) != nullptr; }

// A missing field or one that is not a UID gives nil without damage; a UID out of range damages
// the whole decode.
id NSKeyedUnarchiver::decodeObject(const std::string& key) {
  const auto uid = uidOf(impl_.field(key));
  if (!uid) return nullptr;
  return impl_.decode(*uid);
}

bool NSKeyedUnarchiver::decodeBool(const std::string& key) const {
  auto n = std::dynamic_pointer_cast<NSNumber>(impl_.field(key));
  return n && n->boolValue();
}

// A missing or non-numeric field reads as 0, and a real loses its fraction: 2.9 gives 2.
std::int64_t NSKeyedUnarchiver::decodeInt(const std::string& key) const {
  auto n = std::dynamic_pointer_cast<NSNumber>(impl_.field(key));
  return n ? n->longLongValue() : 0;
}

float NSKeyedUnarchiver::decodeFloat(const std::string& key) const {
  auto n = std::dynamic_pointer_cast<NSNumber>(impl_.field(key));
  return n ? n->floatValue() : 0.0f;
}

double NSKeyedUnarchiver::decodeDouble(const std::string& key) const {
  auto n = std::dynamic_pointer_cast<NSNumber>(impl_.field(key));
  return n ? n->doubleValue() : 0.0;
}

// nullopt means no inline data under the key; data of length zero gives an empty vector.
std::optional<std::vector<std::uint8_t>> NSKeyedUnarchiver::decodeBytes(const std::string& key) const {
  auto d = std::dynamic_pointer_cast<NSData>(impl_.field(key));
  if (!d) return std::nullopt;
  return d->bytes();
}
