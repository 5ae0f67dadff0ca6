/*
 * Holds a URL as its written text and picks it apart anew on each request for a part. One factory
 * accepts only text that is already well escaped, the other builds a file URL by escaping a path.
 * The host and path getters share one splitting step, cut at the delimiters while the text is
 * still escaped, and decode percent escapes last.
 */
#include "foundation/URL.h"

#include <cctype>
#include <cstdio>

namespace {

bool isSchemeChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; }

// Characters a URL may hold as written (RFC 3986's unreserved, reserved and the percent sign).
bool isUrlChar(char c) {
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Decodes once, left to right: "%2541" becomes "%41" and stays so. A percent sign without two hex
// digits after it is copied as it stands.
std::string percentDecode(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && isHex(s[i + 1]) && isHex(s[i + 2])) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Where the scheme ends (the colon), or npos for a URL without one.
std::size_t schemeEnd(const std::string& text) {
  // A scheme must begin with a letter, and any character outside the scheme set before the colon
  // means there is none, as in "a/b:c".
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return std::string::npos;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == ':') return i;
    if (!isSchemeChar(text[i])) return std::string::npos;
  }
  return std::string::npos;
}

// The authority ("user@host:port") of a hierarchical URL, and where the path starts.
struct Parts {
  std::string authority;
  std::size_t pathStart;
  bool hasAuthority;
};

Parts split(const std::string& text) {
  const std::size_t colon = schemeEnd(text);
  std::size_t start = colon == std::string::npos ? 0 : colon + 1;
  if (text.compare(start, 2, "//") == 0) {
    const std::size_t end = text.find_first_of("/?#", start + 2);
    const std::size_t stop = end == std::string::npos ? text.size() : end;
    return {text.substr(start + 2, stop - start - 2), stop, true};
  }
  return {"", start, false};
}

}  // namespace

NSURL::NSURL(Class cls, std::string text) : Object(cls), text_(std::move(text)) {}

Class NSURL::staticClass() {
  static const Class cls = ClassBuilder<NSURL>("NSURL", Object::staticClass())
                               .method<&NSURL::absoluteString>("absoluteString")
                               .method<&NSURL::scheme>("scheme")
                               .method<&NSURL::host>("host")
                               .method<&NSURL::path>("path")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(NSURL)

std::shared_ptr<NSURL> NSURL::URLWithString(const std::string& text) {
  if (text.empty()) return nullptr;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!isUrlChar(text[i])) return nullptr;
    // Both digits must be present, so "100%" and "%4" give null.
    if (text[i] == '%' && (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))) return nullptr;
  }
  return std::make_shared<NSURL>(staticClass(), text);
}

std::shared_ptr<NSURL> NSURL::fileURLWithPath(const std::string& devicePath) {
  std::string encoded = "file://";
  if (devicePath.empty() || devicePath.front() != '/') encoded += '/';
  for (unsigned char c : devicePath) {
    if (std::isalnum(c) || std::string_view("-._~/!$&'()*+,;=:@").find(static_cast<char>(c)) != std::string_view::npos) {
      encoded += static_cast<char>(c);
    } else {
      char buffer[4];
      std::snprintf(buffer, sizeof buffer, "%%%02X", c);
      encoded += buffer;
    }
  }
  return std::make_shared<NSURL>(staticClass(), encoded);
}

std::string NSURL::scheme() const {
  const std::size_t colon = schemeEnd(text_);
  return colon == std::string::npos ? "" : text_.substr(0, colon);
}

std::string NSURL::host() const {
  const Parts p = split(text_);
  if (!p.hasAuthority) return "";
  std::string h = p.authority;
  // The last '@' ends the user part, so "u@v@h" gives "h".
  if (const std::size_t at = h.rfind('@'); at != std::string::npos) h = h.substr(at + 1);
  if (!h.empty() && h.front() == '[') {
    // A bracketed IPv6 address holds colons of its own, so it is taken before the port is cut:
    // "[::1]:80" gives "::1".
    const std::size_t close = h.find(']');
    return percentDecode(h.substr(1, close == std::string::npos ? std::string::npos : close - 1));
  }
  if (const std::size_t colon = h.find(':'); colon != std::string::npos) h = h.substr(0, colon);
  return percentDecode(h);
}

std::string NSURL::path() const {
  const Parts p = split(text_);
  // The cut comes before decoding, so an escaped "%3F" stays in the path as '?' instead of
  // starting a query.
  const std::size_t end = text_.find_first_of("?#", p.pathStart);
  return percentDecode(text_.substr(p.pathStart, end == std::string::npos ? std::string::npos : end - p.pathStart));
}
