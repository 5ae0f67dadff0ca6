// The direct reader of binary property lists: a settings reload reads two of them (the preference
// file, then the keyed archive of its colour), and a libplist tree for each, built, walked into
// values and freed again, was most of the reload's time.
//
// The reader is no second judge of what a list may hold: every case it is not sure to read as
// libplist does, it declines, and libplist reads the list as it always has.
#include "foundation/internal/BinaryPlist.h"

#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace zk::foundation {
namespace {

constexpr std::size_t kHeader = BinaryPlistTrailer::kHeader;

// The layout of one list: its trailer, read once; every object is then read from its offset.
class BinaryPlistReader {
 public:
  BinaryPlistReader(const std::uint8_t* d, std::size_t n) : d_(d), n_(n) {}

  id read() {
    if (!readTrailer()) return nullptr;
    return object(trailer_.top, 0);
  }

 private:
  static bool isWordSize(unsigned size) { return size == 1 || size == 2 || size == 4 || size == 8; }

  bool readTrailer() {
    if (n_ < kHeader || std::memcmp(d_, "bplist00", kHeader) != 0 || !readBinaryPlistTrailer(d_, n_, trailer_))
      return false;
    return isWordSize(trailer_.offsetSize) && isWordSize(trailer_.refSize) && trailer_.tableAt > kHeader;
  }

  // Where object `index` starts, or 0 when that is outside the objects' part of the list.
  std::size_t offsetOf(std::uint64_t index) const {
    if (index >= trailer_.count) return 0;
    const std::uint64_t at = readBigEndian(d_ + trailer_.tableAt + index * trailer_.offsetSize, trailer_.offsetSize);
    return at >= kHeader && at < trailer_.tableAt ? static_cast<std::size_t>(at) : 0;
  }

  // The count of a string, data or collection at `at`, and where its content starts; false when
  // it does not fit before the offset table (`unit` bytes per element).
  bool lengthOf(std::size_t at, std::uint64_t unit, std::uint64_t& length, std::size_t& content) const {
    const auto end = static_cast<std::size_t>(trailer_.tableAt);
    return readObjectLength(d_, at, end, length, content) && length <= (end - content) / unit;
  }

  // Text libplist would hand over as it stands: ASCII without NULs.
  static bool isPlainAscii(const std::uint8_t* p, std::uint64_t length) {
    for (std::uint64_t i = 0; i < length; ++i)
      if (p[i] == 0 || p[i] >= 0x80) return false;
    return true;
  }

  // The key at reference `index`: an ASCII string; false for anything else.
  bool keyAt(std::uint64_t index, std::string& key) const {
    const std::size_t at = offsetOf(index);
    std::uint64_t length = 0;
    std::size_t content = 0;
    if (at == 0 || (d_[at] >> 4) != 0x5 || !lengthOf(at, 1, length, content) || !isPlainAscii(d_ + content, length))
      return false;
    key.assign(reinterpret_cast<const char*>(d_ + content), static_cast<std::size_t>(length));
    return true;
  }

  std::uint64_t refAt(std::size_t content, std::uint64_t k) const {
    return readBigEndian(d_ + content + k * trailer_.refSize, trailer_.refSize);
  }

  id object(std::uint64_t index, int depth) {
    const std::size_t at = offsetOf(index);
    if (at == 0 || depth > kPlistMaxDepth) return nullptr;
    const std::uint8_t marker = d_[at];
    const unsigned info = marker & 0xF;
    const std::size_t room = trailer_.tableAt - at - 1;
    switch (marker >> 4) {
      case 0x0:
        if (info != 0x8 && info != 0x9) return nullptr;
        return NSNumber::withBool(info == 0x9);
      case 0x1: {
        if (info > 3 || room < (1u << info)) return nullptr;
        // Eight bytes are a signed integer in two's complement; fewer, an unsigned one.
        return NSNumber::withInteger(static_cast<std::int64_t>(readBigEndian(d_ + at + 1, 1u << info)));
      }
      case 0x2:
        if (info == 2 && room >= 4)
          return NSNumber::withDouble(std::bit_cast<float>(static_cast<std::uint32_t>(readBigEndian(d_ + at + 1, 4))));
        if (info == 3 && room >= 8) return NSNumber::withDouble(std::bit_cast<double>(readBigEndian(d_ + at + 1, 8)));
        return nullptr;
      case 0x4: {
        std::uint64_t length = 0;
        std::size_t content = 0;
        if (!lengthOf(at, 1, length, content)) return nullptr;
        return NSData::make(std::vector<std::uint8_t>(d_ + content, d_ + content + length));
      }
      case 0x5: {
        std::uint64_t length = 0;
        std::size_t content = 0;
        if (!lengthOf(at, 1, length, content) || !isPlainAscii(d_ + content, length)) return nullptr;
        return NSString::make(std::string(reinterpret_cast<const char*>(d_ + content), static_cast<std::size_t>(length)));
      }
      case 0x8: {
        if (!isWordSize(info + 1) || room < info + 1) return nullptr;
        const std::uint64_t uid = readBigEndian(d_ + at + 1, info + 1);
        if (uid > std::numeric_limits<std::uint32_t>::max()) return nullptr;  // libplist refuses these
        return NSKeyedArchiveUID::make(uid);
      }
      case 0xA:
        return array(at, depth);
      case 0xD:
        return dictionary(at, depth);
      default:
        return nullptr;  // dates, UTF-16 text, sets and the rest: libplist's to read
    }
  }

  id array(std::size_t at, int depth) {
    std::uint64_t length = 0;
    std::size_t content = 0;
    if (!lengthOf(at, trailer_.refSize, length, content)) return nullptr;
    std::vector<id> items;
    items.reserve(static_cast<std::size_t>(length));
    for (std::uint64_t k = 0; k < length; ++k) {
      id item = object(refAt(content, k), depth + 1);
      if (!item) return nullptr;
      items.push_back(std::move(item));
    }
    return NSArray::make(std::move(items));
  }

  id dictionary(std::size_t at, int depth) {
    std::uint64_t length = 0;
    std::size_t content = 0;
    if (!lengthOf(at, 2 * std::uint64_t{trailer_.refSize}, length, content)) return nullptr;
    NSDictionary::Storage entries;
    std::string key;
    for (std::uint64_t k = 0; k < length; ++k) {
      if (!keyAt(refAt(content, k), key)) return nullptr;
      id value = object(refAt(content, length + k), depth + 1);
      if (!value || !entries.try_emplace(std::move(key), std::move(value)).second) return nullptr;
    }
    return NSDictionary::make(std::move(entries));
  }

  const std::uint8_t* d_;
  std::size_t n_;
  BinaryPlistTrailer trailer_;
};

}  // namespace

id readBinaryPlistDirectly(const std::uint8_t* bytes, std::size_t size) { return BinaryPlistReader(bytes, size).read(); }

bool samePropertyList(const Object* a, const Object* b) {
  if (a == nullptr || b == nullptr || a->isa() != b->isa()) return a == b;
  if (auto* s = dynamic_cast<const NSString*>(a)) return s->value() == static_cast<const NSString*>(b)->value();
  if (auto* n = dynamic_cast<const NSNumber*>(a)) {
    auto* m = static_cast<const NSNumber*>(b);
    if (n->kind() != m->kind()) return false;
    if (n->kind() != NSNumber::Kind::Real) return n->longLongValue() == m->longLongValue();
    return std::bit_cast<std::uint64_t>(n->doubleValue()) == std::bit_cast<std::uint64_t>(m->doubleValue());
  }
  if (auto* d = dynamic_cast<const NSData*>(a)) return d->bytes() == static_cast<const NSData*>(b)->bytes();
  if (auto* d = dynamic_cast<const NSDate*>(a))
    return std::bit_cast<std::uint64_t>(d->timeIntervalSinceReferenceDate()) ==
           std::bit_cast<std::uint64_t>(static_cast<const NSDate*>(b)->timeIntervalSinceReferenceDate());
  if (auto* u = dynamic_cast<const NSKeyedArchiveUID*>(a)) return u->value() == static_cast<const NSKeyedArchiveUID*>(b)->value();
  if (auto* x = dynamic_cast<const NSArray*>(a)) {
    const auto& items = x->items();
    const auto& others = static_cast<const NSArray*>(b)->items();
    if (items.size() != others.size()) return false;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (!samePropertyList(items[i].get(), others[i].get())) return false;
    return true;
  }
  if (auto* x = dynamic_cast<const NSDictionary*>(a)) {
    const auto& entries = x->entries();
    const auto& others = static_cast<const NSDictionary*>(b)->entries();
    if (entries.size() != others.size()) return false;
    for (auto i = entries.begin(), j = others.begin(); i != entries.end(); ++i, ++j)
      if (i->first != j->first || !samePropertyList(i->second.get(), j->second.get())) return false;
    return true;
  }
  return false;  // no kind a list holds
}

}  // namespace zk::foundation
