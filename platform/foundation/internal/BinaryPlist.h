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

}  // namespace zk::foundation
