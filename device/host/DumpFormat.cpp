/*
 * Formats the values that dump lines are made of, so that equal values give equal text.
 */
#include "host/DumpFormat.h"

#include "common/Words.h"
#include "uikit/UIColor.h"

#include <charconv>
#include <cmath>

namespace zk::device {

std::string dumpString(std::string_view text) { return quoteString(text); }

const char* dumpYesNo(bool value) { return value ? "yes" : "no"; }

std::string dumpFixed(double value, int decimals) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
  // -0.00 reads as a fault where the value is simply zero.
  const double scale = std::pow(10.0, decimals);
  // With two decimals, -0.004 scales to -0.4 and rounds to zero, so it prints as 0.00.
  if (std::round(value * scale) == 0) value = 0;
  char buf[64];
  // std::to_chars ignores the locale, which keeps the point a '.'. A number too long for the
  // buffer, such as 1e70, gives "?".
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return "?";
  return std::string(buf, end);
}

std::string dumpColor(const id& color) {
  auto c = std::dynamic_pointer_cast<UIColor>(color);
  return c ? c->describe() : "none";
}

std::string joinDumpItems(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += separator;
    out += items[i];
  }
  return out;
}

}  // namespace zk::device
