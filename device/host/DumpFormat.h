// The form of dump lines, shared by every host so that scenario scripts read them alike:
//   icon com.example.app name="Maps Pro" downloading=yes progress=0.25 label-color=1.000,0.000,0.000,1.000
// an element word, then key=value pairs; strings quoted with C escapes, booleans yes or no,
// fractions with two decimals, colours as r,g,b,a with three decimals or none.
#pragma once

#include "runtime/Runtime.h"

#include <string>
#include <string_view>
#include <vector>

namespace zk::device {

std::string dumpString(std::string_view text);  // "..." escaped
const char* dumpYesNo(bool value);
std::string dumpFixed(double value, int decimals = 2);  // always a '.' as decimal point
std::string dumpColor(const id& color);                 // none unless it is a UIColor
// Items of a list in one string value: "No|Yes".
std::string joinDumpItems(const std::vector<std::string>& items, std::string_view separator = "|");

class DumpLine {
 public:
  explicit DumpLine(std::string_view element) : text_(element) {}
  DumpLine& word(std::string_view bare) {
    text_ += ' ';
    text_ += bare;
    return *this;
  }
  // key=value with the value written as it stands (use the helpers above).
  DumpLine& field(std::string_view key, std::string_view value) {
    text_ += ' ';
    text_ += key;
    text_ += '=';
    text_ += value;
    return *this;
  }
  DumpLine& string(std::string_view key, std::string_view value) { return field(key, dumpString(value)); }
  DumpLine& yesNo(std::string_view key, bool value) { return field(key, dumpYesNo(value)); }
  const std::string& str() const { return text_; }
  operator std::string() const { return text_; }

 private:
  std::string text_;
};

}  // namespace zk::device
