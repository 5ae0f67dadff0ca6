#include "foundation/PropertyList.h"

#include "foundation/DeviceFiles.h"
#include "foundation/internal/BinaryPlist.h"

#include <plist/plist.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>
#include <locale.h>
#include <string_view>

// libplist 2.2 (Debian's) has traps that the reader and writer work around here:
// - integers are unsigned 64-bit nodes, so a negative value travels as its two's complement;
// - XML integers are read with base 0, so "010" would be octal where the platform reads decimal,
//   and a value beyond 64 bits wraps: every XML <integer> is rewritten as plain decimal first;
// - XML reals go through the C library's locale-dependent conversions, so libplist runs under the
//   "C" locale of this thread;
// - XML CF$UID dictionaries are not turned back into UIDs: the conversion below does that;
// - a string or key holding a NUL character makes its getters assert: such binary lists are
//   refused before libplist reads them;
// - dates are whole seconds plus microseconds as two 32-bit values, the microseconds without the
//   sign of a negative date.

using zk::foundation::readBigEndian;

namespace {

constexpr int kMaxDepth = zk::foundation::kPlistMaxDepth;
constexpr std::uint64_t kMaxNodes = zk::foundation::kPlistMaxNodes;

// Runs libplist with the "C" locale on this thread only, whatever the process's locale is.
class CLocaleScope {
 public:
  CLocaleScope() : c_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0))) {
    if (c_) previous_ = uselocale(c_);
  }
  ~CLocaleScope() {
    if (c_) {
      uselocale(previous_);
      freelocale(c_);
    }
  }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t c_;
  locale_t previous_ = static_cast<locale_t>(0);
};

struct PlistNode {
  plist_t node = nullptr;
  PlistNode() = default;
  explicit PlistNode(plist_t n) : node(n) {}
  ~PlistNode() {
    if (node) plist_free(node);
  }
  PlistNode(const PlistNode&) = delete;
  PlistNode& operator=(const PlistNode&) = delete;
  plist_t release() { return std::exchange(node, nullptr); }
};

// ---- XML integers -------------------------------------------------------------------------

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The platform's reading of an <integer>: optional sign, then decimal digits (leading zeros are
// decimal) or 0x and hex digits. A value beyond 64 signed bits becomes the nearest end.
std::optional<std::string> canonicalInteger(std::string_view text) {
  while (!text.empty() && isXmlSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isXmlSpace(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  unsigned base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  constexpr unsigned __int128 kLimit = static_cast<unsigned __int128>(1) << 64;
  unsigned __int128 magnitude = 0;
  for (char c : text) {
    unsigned digit;
    if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
    else if (base == 16 && c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
    else if (base == 16 && c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
    else return std::nullopt;
    if (digit >= base) return std::nullopt;
    if (magnitude < kLimit) magnitude = magnitude * base + digit;
  }
  const unsigned __int128 maxPositive = static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    if (magnitude > maxPositive + 1) magnitude = maxPositive + 1;
    if (magnitude == 0) return std::string("0");
    return "-" + std::to_string(static_cast<std::uint64_t>(magnitude));
  }
  if (magnitude > maxPositive) magnitude = maxPositive;
  return std::to_string(static_cast<std::uint64_t>(magnitude));
}

// Copies the document, rewriting the text of every <integer> element; markup that cannot hide an
// element (comments, CDATA, processing instructions, the document type) is copied untouched.
// nullopt for an integer the platform would not read, or containers nested too deep.
std::optional<std::string> normaliseXmlIntegers(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  std::size_t i = 0;
  int nesting = 0;
  auto isContainer = [](std::string_view tag) {
    for (std::string_view name : {"array", "dict"})
      if (tag.starts_with(name) && (tag.size() == name.size() || tag[name.size()] == '>' || isXmlSpace(tag[name.size()])))
        return true;
    return false;
  };
  auto copyThrough = [&](std::string_view terminator) -> bool {
    const std::size_t end = in.find(terminator, i);
    if (end == std::string_view::npos) return false;
    out.append(in.substr(i, end + terminator.size() - i));
    i = end + terminator.size();
    return true;
  };
  while (i < in.size()) {
    const std::size_t lt = in.find('<', i);
    if (lt == std::string_view::npos) {
      out.append(in.substr(i));
      break;
    }
    out.append(in.substr(i, lt - i));
    i = lt;
    const std::string_view rest = in.substr(i);
    if (rest.starts_with("<!--")) {
      if (!copyThrough("-->")) return std::nullopt;
    } else if (rest.starts_with("<![CDATA[")) {
      if (!copyThrough("]]>")) return std::nullopt;
    } else if (rest.starts_with("<?")) {
      if (!copyThrough("?>")) return std::nullopt;
    } else if (rest.starts_with("<!")) {
      int depth = 0;  // a document type may hold an internal subset in brackets
      std::size_t j = i;
      for (; j < in.size(); ++j) {
        if (in[j] == '[') ++depth;
        else if (in[j] == ']') --depth;
        else if (in[j] == '>' && depth <= 0) break;
      }
      if (j == in.size()) return std::nullopt;
      out.append(in.substr(i, j + 1 - i));
      i = j + 1;
    } else if (rest.starts_with("<integer") && rest.size() > 8 && (rest[8] == '>' || isXmlSpace(rest[8]) || rest[8] == '/')) {
      const std::size_t close = in.find('>', i);
      if (close == std::string_view::npos || in[close - 1] == '/') return std::nullopt;  // <integer/> holds nothing
      const std::size_t contentStart = close + 1;
      const std::size_t end = in.find('<', contentStart);
      if (end == std::string_view::npos || !in.substr(end).starts_with("</integer")) return std::nullopt;
      const auto value = canonicalInteger(in.substr(contentStart, end - contentStart));
      if (!value) return std::nullopt;
      out.append("<integer>").append(*value);
      i = end;  // the end tag is copied as ordinary markup
    } else {
      const std::size_t close = in.find('>', i);
      if (close == std::string_view::npos) return std::nullopt;
      const std::string_view tag = in.substr(i + 1, close - i);
      if (tag.starts_with('/') && isContainer(tag.substr(1))) {
        --nesting;
      } else if (isContainer(tag) && in[close - 1] != '/' && ++nesting > kMaxDepth) {
        return std::nullopt;
      }
      out.append(in.substr(i, close + 1 - i));
      i = close + 1;
    }
  }
  return out;
}

// ---- binary strings -------------------------------------------------------------------------

// libplist 2.2 asserts, and so stops the process, when it hands out a string or key that holds a
// NUL character. A binary list whose strings hold one is refused before libplist reads it; so is
// one whose offset table this walk cannot follow (libplist would refuse it too).
bool binaryStringsAreSafe(const std::uint8_t* d, std::size_t n) {
  zk::foundation::BinaryPlistTrailer trailer;
  if (!zk::foundation::readBinaryPlistTrailer(d, n, trailer)) return false;
  constexpr std::size_t kHeader = zk::foundation::BinaryPlistTrailer::kHeader;
  const auto [offsetSize, refSize, count, top, tableAt, end] = trailer;
  // Each object's children (the references of an array, set or dictionary), all in one list:
  // object i's are refs[first[i]] to refs[first[i + 1]].
  std::vector<std::uint64_t> refs;
  std::vector<std::size_t> first(static_cast<std::size_t>(count) + 1, 0);
  for (std::uint64_t i = 0; i < count; ++i) {
    first[static_cast<std::size_t>(i)] = refs.size();
    first[static_cast<std::size_t>(i) + 1] = refs.size();
    const std::uint64_t at = readBigEndian(d + tableAt + i * offsetSize, offsetSize);
    if (at < kHeader || at >= end) return false;
    const unsigned type = d[at] >> 4;
    if (type != 0x5 && type != 0x6 && type != 0xA && type != 0xC && type != 0xD) continue;
    std::uint64_t length = 0;
    std::size_t p = 0;
    if (!zk::foundation::readObjectLength(d, static_cast<std::size_t>(at), end, length, p)) return false;
    if (type == 0x5 || type == 0x6) {  // ASCII and UTF-16 strings
      const std::uint64_t unit = type == 0x5 ? 1 : 2;
      if (length > (end - p) / unit) return false;
      for (std::uint64_t k = 0; k < length; ++k) {
        const std::uint8_t* c = d + p + k * unit;
        if (c[0] == 0 && (unit == 1 || c[1] == 0)) return false;
      }
      continue;
    }
    const std::uint64_t held = type == 0xD ? 2 * length : length;
    if (length > end || held > (end - p) / refSize) return false;
    for (std::uint64_t k = 0; k < held; ++k) {
      const std::uint64_t ref = readBigEndian(d + p + k * refSize, refSize);
      if (ref >= count) return false;
      refs.push_back(ref);
    }
    first[static_cast<std::size_t>(i) + 1] = refs.size();
  }
  auto childrenOf = [&](std::uint64_t object) {
    const std::size_t o = static_cast<std::size_t>(object);
    return std::span<const std::uint64_t>(refs.data() + first[o], first[o + 1] - first[o]);
  };
  // Depth and size of the tree libplist would build from the top object, each object counted as
  // often as it is referred to; a cycle is refused.
  enum : std::uint8_t { kUnseen, kOpen, kDone };
  std::vector<std::uint8_t> state(static_cast<std::size_t>(count), kUnseen);
  std::vector<std::uint64_t> size(static_cast<std::size_t>(count), 0);
  std::vector<int> depth(static_cast<std::size_t>(count), 0);
  std::vector<std::pair<std::uint64_t, std::size_t>> stack{{top, 0}};
  state[static_cast<std::size_t>(top)] = kOpen;
  while (!stack.empty()) {
    auto& [object, next] = stack.back();
    const auto kids = childrenOf(object);
    if (next < kids.size()) {
      const std::uint64_t child = kids[next++];
      auto& s = state[static_cast<std::size_t>(child)];
      if (s == kOpen || stack.size() > static_cast<std::size_t>(kMaxDepth)) return false;
      if (s == kUnseen) {
        s = kOpen;
        stack.push_back({child, 0});
      }
      continue;
    }
    std::uint64_t total = 1;
    int deepest = 0;
    for (std::uint64_t child : kids) {
      total += size[static_cast<std::size_t>(child)];
      deepest = std::max(deepest, depth[static_cast<std::size_t>(child)]);
      if (total > kMaxNodes) return false;
    }
    size[static_cast<std::size_t>(object)] = total;
    depth[static_cast<std::size_t>(object)] = deepest + 1;
    if (deepest + 1 > kMaxDepth) return false;
    state[static_cast<std::size_t>(object)] = kDone;
    stack.pop_back();
  }
  return true;
}

// ---- libplist nodes to values ---------------------------------------------------------------

std::string takeString(char* text) {
  std::string s = text ? text : "";
  std::free(text);  // libplist 2.2 has no plist_mem_free; its strings come from malloc
  return s;
}

id fromNode(plist_t node, bool fromXml, int depth) {
  if (node == nullptr || depth > kMaxDepth) return nullptr;
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      std::uint8_t v = 0;
      plist_get_bool_val(node, &v);
      return NSNumber::withBool(v != 0);
    }
    case PLIST_UINT: {
      std::uint64_t v = 0;
      plist_get_uint_val(node, &v);
      return NSNumber::withInteger(static_cast<std::int64_t>(v));  // two's complement back to signed
    }
    case PLIST_REAL: {
      double v = 0;
      plist_get_real_val(node, &v);
      return NSNumber::withDouble(v);
    }
    case PLIST_STRING: {
      std::uint64_t length = 0;
      const char* v = plist_get_string_ptr(node, &length);  // the copying getter asserts on a NUL
      return NSString::make(v ? std::string(v, std::strlen(v)) : std::string());
    }
    case PLIST_DATA: {
      std::uint64_t length = 0;
      const auto* v = reinterpret_cast<const std::uint8_t*>(plist_get_data_ptr(node, &length));  // no copy of its own
      return NSData::make(std::vector<std::uint8_t>(v, v + (v ? length : 0)));
    }
    case PLIST_DATE: {
      std::int32_t sec = 0, usec = 0;
      plist_get_date_val(node, &sec, &usec);
      const double fraction = static_cast<double>(usec) / 1e6;
      return NSDate::withTimeIntervalSinceReferenceDate(sec < 0 ? sec - fraction : sec + fraction);
    }
    case PLIST_UID: {
      std::uint64_t v = 0;
      plist_get_uid_val(node, &v);
      return NSKeyedArchiveUID::make(v);
    }
    case PLIST_ARRAY: {
      std::vector<id> items;
      const std::uint32_t n = plist_array_get_size(node);
      items.reserve(n);
      for (std::uint32_t k = 0; k < n; ++k) {
        id item = fromNode(plist_array_get_item(node, k), fromXml, depth + 1);
        if (!item) return nullptr;
        items.push_back(std::move(item));
      }
      return NSArray::make(std::move(items));
    }
    case PLIST_DICT: {
      // The XML form of a keyed archive's UID: a dictionary whose only key is CF$UID.
      if (fromXml && plist_dict_get_size(node) == 1) {
        plist_t uid = plist_dict_get_item(node, "CF$UID");
        if (uid && plist_get_node_type(uid) == PLIST_UINT) {
          std::uint64_t v = 0;
          plist_get_uint_val(uid, &v);
          return NSKeyedArchiveUID::make(v);
        }
      }
      NSDictionary::Storage entries;
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      if (!it) return nullptr;
      bool ok = true;
      for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, it, &key, &value);
        if (!value) {
          std::free(key);
          break;
        }
        std::string k = takeString(key);
        id v = fromNode(value, fromXml, depth + 1);
        if (!v) {
          ok = false;
          break;
        }
        entries[std::move(k)] = std::move(v);
      }
      std::free(it);
      if (!ok) return nullptr;
      return NSDictionary::make(std::move(entries));
    }
    default:
      return nullptr;
  }
}

// ---- values to libplist nodes ---------------------------------------------------------------

// A string a list can hold: UTF-8 (no overlong forms, no surrogates, nothing beyond U+10FFFF)
// without NUL characters. libplist writes other bytes into a list that cannot be read back.
bool isWritableText(const std::string& s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned c = p[i];
    if (c == 0) return false;
    if (c < 0x80) {
      ++i;
      continue;
    }
    unsigned length, lowest;
    std::uint32_t cp;
    if ((c & 0xE0) == 0xC0) length = 2, lowest = 0x80, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) length = 3, lowest = 0x800, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) length = 4, lowest = 0x10000, cp = c & 0x07;
    else return false;
    if (n - i < length) return false;
    for (unsigned k = 1; k < length; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

plist_t toNode(const Object* o, int depth, std::uint64_t& budget) {
  if (!o || depth > kMaxDepth || budget == 0) return nullptr;
  --budget;
  if (auto* s = dynamic_cast<const NSString*>(o)) {
    return isWritableText(s->value()) ? plist_new_string(s->value().c_str()) : nullptr;
  }
  if (auto* n = dynamic_cast<const NSNumber*>(o)) {
    switch (n->kind()) {
      case NSNumber::Kind::Boolean: return plist_new_bool(n->boolValue() ? 1 : 0);
      case NSNumber::Kind::Integer: return plist_new_uint(static_cast<std::uint64_t>(n->longLongValue()));
      case NSNumber::Kind::Real: return plist_new_real(n->doubleValue());
    }
  }
  if (auto* d = dynamic_cast<const NSData*>(o)) {
    return plist_new_data(reinterpret_cast<const char*>(d->bytes().data()), d->bytes().size());
  }
  if (auto* d = dynamic_cast<const NSDate*>(o)) {
    const double t = d->timeIntervalSinceReferenceDate();
    if (!std::isfinite(t)) return nullptr;
    double whole = std::trunc(t);
    if (whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max())
      return nullptr;  // beyond what libplist's date can hold (about 1933 to 2069)
    auto usec = static_cast<std::int32_t>(std::llround(std::fabs(t - whole) * 1e6));
    if (usec >= 1000000) {
      usec = 0;
      whole += t < 0 ? -1 : 1;
    }
    // libplist adds the microseconds to the seconds, so a negative date carries negative ones.
    return plist_new_date(static_cast<std::int32_t>(whole), t < 0 ? -usec : usec);
  }
  if (auto* u = dynamic_cast<const NSKeyedArchiveUID*>(o)) return plist_new_uid(u->value());
  if (auto* a = dynamic_cast<const NSArray*>(o)) {
    PlistNode array(plist_new_array());
    for (const id& item : a->items()) {
      plist_t child = toNode(item.get(), depth + 1, budget);
      if (!child) return nullptr;
      plist_array_append_item(array.node, child);
    }
    return array.release();
  }
  if (auto* d = dynamic_cast<const NSDictionary*>(o)) {
    PlistNode dict(plist_new_dict());
    for (const auto& [key, value] : d->entries()) {
      if (!isWritableText(key)) return nullptr;
      plist_t child = toNode(value.get(), depth + 1, budget);
      if (!child) return nullptr;
      plist_dict_set_item(dict.node, key.c_str(), child);
    }
    return dict.release();
  }
  return nullptr;
}

// `direct`: binary lists the direct reader takes are read without libplist.
id parse(const std::vector<std::uint8_t>& bytes, bool direct) {
  if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max()) return nullptr;
  const char* data = reinterpret_cast<const char*>(bytes.data());
  const auto length = static_cast<std::uint32_t>(bytes.size());
  PlistNode root;
  if (plist_is_binary(data, length)) {
    if (!binaryStringsAreSafe(bytes.data(), bytes.size())) return nullptr;
    if (direct)
      if (id value = zk::foundation::readBinaryPlistDirectly(bytes.data(), bytes.size())) return value;
    plist_from_bin(data, length, &root.node);
    return fromNode(root.node, false, 0);
  }
  CLocaleScope cLocale;  // XML reals are read with the C library's conversions
  const auto xml = normaliseXmlIntegers(std::string_view(data, length));
  if (!xml || xml->empty() || xml->size() > std::numeric_limits<std::uint32_t>::max()) return nullptr;
  plist_from_xml(xml->data(), static_cast<std::uint32_t>(xml->size()), &root.node);
  return fromNode(root.node, true, 0);
}

}  // namespace

id PlistParse(const std::vector<std::uint8_t>& bytes) { return parse(bytes, true); }

id zk::foundation::PlistParseThroughLibplist(const std::vector<std::uint8_t>& bytes) { return parse(bytes, false); }

NSDictionaryRef PlistParseDictionary(const std::vector<std::uint8_t>& bytes) {
  return std::dynamic_pointer_cast<NSDictionary>(PlistParse(bytes));
}

NSDictionaryRef PlistReadDictionaryFromFile(const std::string& path) {
  const auto bytes = NSFileManager::defaultManager()->contentsAtPath(path, kPropertyListFileLimit);
  if (!bytes) return nullptr;
  return PlistParseDictionary(*bytes);
}

namespace {

std::optional<std::vector<std::uint8_t>> serialize(const Object* root, PlistFormat format) {
  CLocaleScope cLocale;
  std::uint64_t budget = kMaxNodes;  // a graph that shares values is written out in full
  PlistNode node(toNode(root, 0, budget));
  if (!node.node) return std::nullopt;
  char* out = nullptr;
  std::uint32_t length = 0;
  if (format == PlistFormat::XML) plist_to_xml(node.node, &out, &length);
  else plist_to_bin(node.node, &out, &length);
  if (!out) return std::nullopt;
  std::vector<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(out), reinterpret_cast<std::uint8_t*>(out) + length);
  if (format == PlistFormat::XML) plist_to_xml_free(out);
  else plist_to_bin_free(out);
  return bytes;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> PlistSerialize(const id& root, PlistFormat format) {
  return serialize(root.get(), format);
}

WriteResult PlistWriteDictionaryAtomically(const NSDictionary& dict, const std::string& path) {
  const auto bytes = serialize(&dict, PlistFormat::XML);
  if (!bytes) return {false, "the dictionary holds something that is not a property-list value"};
  std::string error;
  if (!NSFileManager::defaultManager()->writeAtomically(path, *bytes, &error)) return {false, error};
  return {true, {}};
}
