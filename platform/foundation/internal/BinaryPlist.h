// Private to the foundation module: the two readers of binary property lists behind PlistParse.
#pragma once

#include "foundation/Values.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zk::foundation {

// libplist builds, frees and writes its trees recursively, and expands a binary list's shared
// objects into copies: deeper or larger lists are refused before it sees them.
inline constexpr int kPlistMaxDepth = 512;
inline constexpr std::uint64_t kPlistMaxNodes = 1u << 20;

inline std::uint64_t readBigEndian(const std::uint8_t* p, unsigned size) {
  std::uint64_t v = 0;
  for (unsigned i = 0; i < size; ++i) v = (v << 8) | p[i];
  return v;
}

// The layout a binary list's 32-byte trailer gives: the sizes of its offsets and references, its
// objects' count, the top object and where the offset table starts.
struct BinaryPlistTrailer {
  static constexpr std::size_t kHeader = 8, kSize = 32;
  unsigned offsetSize = 0, refSize = 0;
  std::uint64_t count = 0, top = 0, tableAt = 0;
  std::size_t end = 0;  // where the trailer starts: objects and table lie before it
};

// The trailer of the `n` bytes at `d`; false when there is none, or when its sizes (1 to 8 bytes),
// its top object or its offset table do not fit the list.
inline bool readBinaryPlistTrailer(const std::uint8_t* d, std::size_t n, BinaryPlistTrailer& t) {
  if (n < BinaryPlistTrailer::kHeader + BinaryPlistTrailer::kSize) return false;
  const std::uint8_t* trailer = d + n - BinaryPlistTrailer::kSize;
  t.offsetSize = trailer[6];
  t.refSize = trailer[7];
  t.count = readBigEndian(trailer + 8, 8);
  t.top = readBigEndian(trailer + 16, 8);
  t.tableAt = readBigEndian(trailer + 24, 8);
  t.end = n - BinaryPlistTrailer::kSize;
  return t.offsetSize >= 1 && t.offsetSize <= 8 && t.refSize >= 1 && t.refSize <= 8 && t.count > 0 && t.top < t.count &&
         t.count <= t.end && t.tableAt <= t.end && (t.end - t.tableAt) / t.offsetSize >= t.count;
}

// The count in the marker of the object at `at` of a binary list (its low four bits, or the
// integer that follows when they are all set) and where the object's content starts; false when
// the count is malformed or its bytes reach `end`.
inline bool readObjectLength(const std::uint8_t* d, std::size_t at, std::size_t end, std::uint64_t& length,
                             std::size_t& content) {
  length = d[at] & 0xF;
  content = at + 1;
  if (length != 0xF) return true;
  if (content >= end || (d[content] >> 4) != 0x1 || (d[content] & 0xF) > 3) return false;
  const unsigned bytes = 1u << (d[content] & 0xF);
  if (end - content - 1 < bytes) return false;
  length = readBigEndian(d + content + 1, bytes);
  content += 1 + bytes;
  return true;
}

// The values of a binary list ("bplist00") read straight from its bytes, without a libplist tree
// in between, for lists of the kinds the platform's writers make of settings and keyed archives:
// booleans, integers, reals, data, ASCII strings, UIDs, arrays and dictionaries with ASCII keys.
// nil for anything else (dates, UTF-16 text, sets, a key met twice, an odd size or offset): the
// caller then reads the list through libplist, which decides. Call it only on a list that passed
// the checks of shared objects, nesting and NULs that every binary list passes first.
id readBinaryPlistDirectly(const std::uint8_t* bytes, std::size_t size);

// PlistParse with every binary list read through libplist, as before the direct reader; kept so
// that tests and the fuzz target can hold the two readers to the same answers.
id PlistParseThroughLibplist(const std::vector<std::uint8_t>& bytes);

// Whether two values read from lists are the same: the same classes, kinds and shape, numbers and
// dates bit for bit. (Comparing their written bytes would not do: libplist's binary writer shares
// equal values by a hash of their addresses, so one value is not always written alike.)
bool samePropertyList(const Object* a, const Object* b);

}  // namespace zk::foundation
