/*
 * Converts between text and the words, numbers and durations of command lines. splitWords and
 * joinWords are a pair: what quoteWord escapes, readEscape must decode, so a change to one side
 * needs the same change to the other. The parsers take the whole text or answer nullopt, and none
 * of them skips blanks.
 */
#include "common/Words.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace zk::device {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads one escape after a backslash at line[i]; advances i past it.
bool readEscape(std::string_view line, std::size_t& i, std::string& out, std::string& error) {
  if (i >= line.size()) {
    error = "a backslash ends the line";
    return false;
  }
  const char c = line[i++];
  switch (c) {
    case 'n': out += '\n'; return true;
    case 't': out += '\t'; return true;
    case 'r': out += '\r'; return true;
    case 'a': out += '\a'; return true;
    case 'b': out += '\b'; return true;
    case 'f': out += '\f'; return true;
    case 'v': out += '\v'; return true;
    case '\\': out += '\\'; return true;
    case '"': out += '"'; return true;
    case '\'': out += '\''; return true;
    case '?': out += '?'; return true;
    case 'x': {
      // Exactly two digits are taken, so text after them is not swallowed: \x41B is 0x41, the
      // letter A, followed by a plain B.
      if (i + 2 > line.size() || hexValue(line[i]) < 0 || hexValue(line[i + 1]) < 0) {
        error = "\\x needs two hex digits";
        return false;
      }
      out += static_cast<char>(hexValue(line[i]) * 16 + hexValue(line[i + 1]));
      i += 2;
      return true;
    }
    default:
      if (c >= '0' && c <= '7') {
        int value = c - '0';
        // Takes up to two more octal digits: \101 goes 1, 1*8+0 = 8, 8*8+1 = 65, the letter A. The
        // largest value that fits a byte is \377 = 255; \400 = 256 is refused below.
        for (int n = 1; n < 3 && i < line.size() && line[i] >= '0' && line[i] <= '7'; ++n) value = value * 8 + (line[i++] - '0');
        if (value > 255) {
          error = "octal escape out of range";
          return false;
        }
        out += static_cast<char>(value);
        return true;
      }
      error = std::string("unknown escape \\") + c;
      return false;
  }
}

// An empty word would vanish between blanks, and a leading '#' would start a comment. A '#'
// further in and a single quote need no quotes, as splitWords reads both as plain text.
bool needsQuoting(std::string_view word) {
  if (word.empty() || word.front() == '#') return true;
  // Unsigned, so that the bytes of UTF-8 text from 0x80 up do not compare as negative and get
  // quoted as control characters.
  for (unsigned char c : word) {
    if (c <= 0x20 || c == 0x7f || c == '"' || c == '\\') return true;
  }
  return false;
}

}  // namespace

// On an error the words are cleared, so a result holds either the whole line or the error. A
// backslash outside quotes is an ordinary character here, unlike in splitShellLine.
SplitResult splitWords(std::string_view line) {
  SplitResult result;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && isSpace(line[i])) ++i;
    if (i >= line.size() || line[i] == '#') break;
    std::string word;
    while (i < line.size() && !isSpace(line[i])) {
      if (line[i] == '"') {
        ++i;
        bool closed = false;
        while (i < line.size()) {
          const char c = line[i++];
          if (c == '"') {
            closed = true;
            break;
          }
          if (c == '\\') {
            if (!readEscape(line, i, word, result.error)) {
              result.words.clear();
              return result;
            }
          } else {
            word += c;
          }
        }
        if (!closed) {
          result.error = "a quoted string is not closed";
          result.words.clear();
          return result;
        }
      } else {
        word += line[i++];
      }
    }
    // Pushed even when empty, which is how "" on a line becomes an empty word.
    result.words.push_back(std::move(word));
  }
  return result;
}

std::string quoteString(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        // The remaining control characters go out with two hex digits, the fixed length readEscape
        // expects; a digit that follows in the text stays separate.
        if (c < 0x20 || c == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

std::string quoteWord(std::string_view word) { return needsQuoting(word) ? quoteString(word) : std::string(word); }

std::string joinWords(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) {
    // quoteWord never gives empty text (an empty word becomes two quotes), so out is empty only
    // before the first word.
    if (!out.empty()) out += ' ';
    out += quoteWord(w);
  }
  return out;
}

std::string lowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::optional<long long> parseInteger(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // std::from_chars takes a minus sign but no plus, so a leading plus is stepped over.
  std::size_t start = text.front() == '+' ? 1 : 0;
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data() + start, text.data() + text.size(), value);
  // The parse must reach the end of the text: "12x" fails, and so do a lone "+" and a number too
  // large for long long.
  if (ec != std::errc() || end != text.data() + text.size() || start == text.size()) return std::nullopt;
  return value;
}

std::optional<double> parseReal(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t start = text.front() == '+' ? 1 : 0;
  double value = 0;
  auto [end, ec] = std::from_chars(text.data() + start, text.data() + text.size(), value, std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size() || start == text.size()) return std::nullopt;
  return value;
}

std::string formatReal(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", value);
  return buf;
}

// Sums number and unit pairs: 1m30s is 1*60 + 30*1 = 90, and 1.5h is 1.5*3600 = 5400. Each number
// needs a unit, so "500" is malformed, and a sign is refused because it is no digit.
std::optional<double> parseDuration(std::string_view text) {
  if (text.empty()) return std::nullopt;
  double total = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t numberStart = i;
    while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) ++i;
    if (i == numberStart) return std::nullopt;
    // The scan above lets several points through; parseReal stops at the second one, so "1.2.3s"
    // is refused here.
    auto number = parseReal(text.substr(numberStart, i - numberStart));
    if (!number) return std::nullopt;
    const std::size_t unitStart = i;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
    const std::string_view unit = text.substr(unitStart, i - unitStart);
    double scale;
    if (unit == "ms") scale = 0.001;
    else if (unit == "s") scale = 1;
    else if (unit == "m") scale = 60;
    else if (unit == "h") scale = 3600;
    else if (unit == "d") scale = 86400;
    else return std::nullopt;
    total += *number * scale;
  }
  // Large numbers can each parse and still overflow to infinity once scaled or added.
  if (!std::isfinite(total)) return std::nullopt;
  return total;
}

}  // namespace zk::device
