/*
 * Parses and prints dates by a pattern that is split afresh into literal and field tokens on each
 * call. Parsing walks the tokens and the text together, gathers the fields in local variables and
 * hands them to NSCalendar; printing asks NSCalendar for the fields and writes them token by
 * token. Both directions therefore use the calendar's time zone handling. The pattern set by
 * setDateFormat is the only state.
 */
#include "foundation/Calendar.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

// The formatter understands the fixed-width fields the system's patterns use: H HH (hour 0-23),
// h hh (hour 1-12), a (AM/PM), m mm, s ss, d dd, M MM, y yyyy, and literal text (any other
// character that is not a letter, or letters in single quotes). A single letter reads one or two
// digits, a doubled one exactly two (four for yyyy). Parsing is exact: the whole text must
// match. Fields the pattern lacks default to 2000-01-01 00:00:00 in the default time zone.

namespace {

// For a field, width is the length of the run of its letter, so "yyyy" is field 'y' with width 4.
struct Token {
  char field = 0;  // 0: literal
  int width = 0;
  std::string literal;
};

std::vector<Token> tokenize(const std::string& pattern) {
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '\'') {
      const std::size_t end = pattern.find('\'', i + 1);
      // An unclosed quote takes the rest of the pattern as literal text.
      std::string text = pattern.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
      if (text.empty() && end == i + 1) text = "'";  // '' is a quote
      tokens.push_back({0, 0, text});
      i = end == std::string::npos ? pattern.size() : end + 1;
    } else if (std::isalpha(static_cast<unsigned char>(c))) {
      std::size_t j = i;
      while (j < pattern.size() && pattern[j] == c) ++j;
      tokens.push_back({c, static_cast<int>(j - i), {}});
      i = j;
    } else {
      tokens.push_back({0, 0, std::string(1, c)});
      ++i;
    }
  }
  return tokens;
}

bool knownField(char f) { return std::string("HhamsdMy").find(f) != std::string::npos; }

}  // namespace

Class NSDateFormatter::staticClass() {
  static const Class cls = ClassBuilder<NSDateFormatter>("NSDateFormatter", Object::staticClass())
                               .method<&NSDateFormatter::setDateFormat>("setDateFormat:")
                               .method<&NSDateFormatter::dateFormat>("dateFormat")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(NSDateFormatter)

std::shared_ptr<NSDateFormatter> NSDateFormatter::make() { return std::make_shared<NSDateFormatter>(staticClass()); }

void NSDateFormatter::setDateFormat(std::string format) { format_ = std::move(format); }

NSDateRef NSDateFormatter::dateFromString(const std::string& text) const {
  const std::vector<Token> tokens = tokenize(format_);
  // An empty pattern, which is also the state before setDateFormat is called, parses nothing, not
  // even empty text.
  if (tokens.empty()) return nullptr;
  long year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  // The 12-hour value and the AM/PM marker are held apart until the end, because either may come
  // first in the pattern; -1 means not seen.
  long hour12 = -1;
  int pm = -1;
  std::size_t pos = 0;
  for (const Token& t : tokens) {
    if (t.field == 0) {
      // The position never goes beyond the end of the text, as compare requires: it advances only
      // over characters that matched. Text that ends too early compares unequal and fails.
      if (text.compare(pos, t.literal.size(), t.literal) != 0) return nullptr;
      pos += t.literal.size();
      continue;
    }
    // A letter with no known meaning fails the parse, whereas stringFromDate leaves it out of its
    // result.
    if (!knownField(t.field)) return nullptr;
    if (t.field == 'a') {
      const std::string marker = text.substr(pos, 2);
      if (marker == "AM" || marker == "am") pm = 0;
      else if (marker == "PM" || marker == "pm") pm = 1;
      else return nullptr;
      pos += 2;
      continue;
    }
    const int minDigits = t.width == 1 ? 1 : t.width;
    // A single 'y' may take up to four digits. Fixed widths let adjacent fields split without a
    // separator: "HHmm" reads "0930" as 9 and 30.
    const int maxDigits = t.width == 1 ? (t.field == 'y' ? 4 : 2) : t.width;
    long value = 0;
    int digits = 0;
    while (digits < maxDigits && pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
      value = value * 10 + (text[pos] - '0');
      ++pos;
      ++digits;
    }
    if (digits < minDigits) return nullptr;
    switch (t.field) {
      case 'H':
        if (value > 23) return nullptr;
        hour = value;
        break;
      case 'h':
        if (value < 1 || value > 12) return nullptr;
        hour12 = value;
        break;
      case 'm':
        if (value > 59) return nullptr;
        minute = value;
        break;
      case 's':
        if (value > 59) return nullptr;
        second = value;
        break;
      case 'd':
        if (value < 1 || value > 31) return nullptr;
        day = value;
        break;
      case 'M':
        if (value < 1 || value > 12) return nullptr;
        month = value;
        break;
      case 'y':
        // Two-digit years belong to the 2000s, so "99" is 2099.
        year = t.width == 2 ? 2000 + value : value;
        break;
    }
  }
  // Text left over after the last token is a failure.
  if (pos != text.size()) return nullptr;
  // Taking the remainder by 12 turns 12 into 0 before noon is added: 12 AM is 0, 12 PM is 12, 3 PM
  // is 15. Without a marker the hour counts as AM. A 12-hour field overrides 'H', and a marker
  // without one has no effect.
  if (hour12 >= 0) hour = hour12 % 12 + (pm == 1 ? 12 : 0);
  auto components = std::make_shared<NSDateComponents>(NSDateComponents::staticClass());
  components->year = year;
  components->month = month;
  components->day = day;
  components->hour = hour;
  components->minute = minute;
  components->second = second;
  return NSCalendar::currentCalendar()->dateFromComponents(*components);
}

std::string NSDateFormatter::stringFromDate(const NSDate& date) const {
  const auto c = NSCalendar::currentCalendar()->componentsFromDate(
      NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay | NSCalendarUnitHour | NSCalendarUnitMinute |
          NSCalendarUnitSecond,
      date);
  std::string out;
  for (const Token& t : tokenize(format_)) {
    if (t.field == 0) {
      out += t.literal;
      continue;
    }
    long value;
    switch (t.field) {
      case 'H': value = c->hour; break;
      // Hours 0 and 12 both print as 12, and 13 prints as 1.
      case 'h': value = c->hour % 12 == 0 ? 12 : c->hour % 12; break;
      case 'm': value = c->minute; break;
      case 's': value = c->second; break;
      case 'd': value = c->day; break;
      case 'M': value = c->month; break;
      case 'y': value = t.width == 2 ? c->year % 100 : c->year; break;
      // The marker is text, so this continues with the next token and skips the number formatting
      // below.
      case 'a': out += c->hour < 12 ? "AM" : "PM"; continue;
      default: continue;
    }
    char buffer[32];
    // The width is a minimum padded with zeros: 5 prints as "05" for "mm", while a single 'y'
    // still prints all of 2024.
    std::snprintf(buffer, sizeof buffer, "%0*ld", t.width, value);
    out += buffer;
  }
  return out;
}
