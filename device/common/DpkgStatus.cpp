/*
 * Turns the text of a package database into records and those records into a column listing.
 * Parsing is strict: one malformed line or stanza rejects the whole text, so a caller never gets a
 * partial list. The status words are decoded by flagsOf in both halves, first to validate a stanza
 * and then to fill the row's flags and decide whether it is shown. Formatting needs two passes,
 * since no row can be padded until the widest value of each column is known.
 */
#include "common/DpkgStatus.h"

#include <algorithm>
#include <array>
#include <map>

namespace zk::device {

namespace {

struct StatusFlags {
  char want, state, error;
  bool listed;
};

// Runs of spaces and tabs count as one separator, so no empty words come out.
std::vector<std::string> fieldsOf(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

// "install ok installed" gives 'i', 'i', ' ': the first three columns of a row.
std::optional<StatusFlags> flagsOf(const std::string& status) {
  static const std::map<std::string, char> wants = {
      {"unknown", 'u'}, {"install", 'i'}, {"hold", 'h'}, {"deinstall", 'r'}, {"purge", 'p'}};
  static const std::map<std::string, char> errors = {{"ok", ' '}, {"reinstreq", 'R'}};
  static const std::map<std::string, char> states = {
      {"not-installed", 'n'}, {"config-files", 'c'}, {"half-installed", 'H'}, {"unpacked", 'U'},
      {"half-configured", 'F'}, {"triggers-awaited", 'W'}, {"triggers-pending", 't'}, {"installed", 'i'}};
  const auto words = fieldsOf(status);
  if (words.size() != 3) return std::nullopt;
  const auto want = wants.find(words[0]);
  const auto error = errors.find(words[1]);
  const auto state = states.find(words[2]);
  if (want == wants.end() || error == errors.end() || state == states.end()) return std::nullopt;
  // "purge ok not-installed" is left out, while "deinstall ok config-files" stays and shows as
  // "rc".
  const bool forgotten = state->second == 'n' && (want->second == 'u' || want->second == 'p');
  return StatusFlags{want->second, state->second, error->second, !forgotten};
}

// The result is a view into the caller's text and lives no longer than it. '\r' is dropped only at
// the end, where a line ending can leave it.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

void pad(std::string& out, std::string_view text, std::size_t width) {
  out += text;
  // The comparison guards the unsigned subtraction, which would wrap for a text longer than its
  // column; such a text is written uncut.
  out.append(width > text.size() ? width - text.size() : 0, ' ');
}

}  // namespace

std::optional<std::vector<DpkgPackage>> parseDpkgStatus(std::string_view text) {
  std::vector<DpkgPackage> packages;
  DpkgPackage current;
  bool inStanza = false;
  std::string lastField;
  // Closes the stanza being read. Outside one it does nothing, so repeated blank lines and an
  // empty file are accepted.
  auto finish = [&]() -> bool {
    if (!inStanza) return true;
    if (current.name.empty() || !flagsOf(current.status)) return false;
    packages.push_back(std::move(current));
    current = {};
    inStanza = false;
    // Cleared so that an indented line right after a blank one is refused instead of continuing
    // the previous package.
    lastField.clear();
    return true;
  };
  std::size_t pos = 0;
  // With <=, a text ending in a newline gives one last empty line, which closes the stanza. pos
  // then passes the size and the loop ends.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (trimmed(line).empty()) {
      if (!finish()) return std::nullopt;
      continue;
    }
    if (line.front() == ' ' || line.front() == '\t') {
      if (lastField.empty()) return std::nullopt;  // a continuation of nothing
      continue;  // the long description and other continued fields are not listed
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    lastField = std::string(line.substr(0, colon));
    // Only the first colon splits, so "Version: 1:2.0" keeps its value "1:2.0".
    const std::string value(trimmed(line.substr(colon + 1)));
    inStanza = true;
    // Other field names are accepted and ignored; a repeated field keeps its last value.
    if (lastField == "Package") current.name = value;
    else if (lastField == "Status") current.status = value;
    else if (lastField == "Version") current.version = value;
    else if (lastField == "Architecture") current.architecture = value;
    else if (lastField == "Description") current.description = value;
  }
  // Closes the last stanza when the text has no final newline.
  if (!finish()) return std::nullopt;
  return packages;
}

std::string formatDpkgList(std::vector<DpkgPackage> packages) {
  // A stable sort keeps packages of the same name in file order.
  std::stable_sort(packages.begin(), packages.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  // Each width starts at its heading's length, so short values can't make a column narrower than
  // its title.
  std::array<std::size_t, 4> widths = {4, 7, 12, 11};  // Name, Version, Architecture, Description
  // The rows point into packages, which must not be resized or reordered from here on.
  std::vector<std::pair<StatusFlags, const DpkgPackage*>> rows;
  for (const auto& p : packages) {
    const auto flags = flagsOf(p.status);
    if (!flags || !flags->listed) continue;
    rows.emplace_back(*flags, &p);
    widths[0] = std::max(widths[0], p.name.size());
    widths[1] = std::max(widths[1], p.version.size());
    widths[2] = std::max(widths[2], p.architecture.size());
    widths[3] = std::max(widths[3], p.description.size());
  }
  std::string out =
      "Desired=Unknown/Install/Remove/Purge/Hold\n"
      "| Status=Not/Inst/Conf-files/Unpacked/halF-conf/Half-inst/trig-aWait/Trig-pend\n"
      "|/ Err?=(none)/Reinst-required (Status,Err: uppercase=bad)\n"
      "||/ ";
  pad(out, "Name", widths[0] + 1);
  pad(out, "Version", widths[1] + 1);
  pad(out, "Architecture", widths[2] + 1);
  out += "Description\n+++";
  // Each rule is a dash and then the width in '=' signs: width 4 gives "-====". The dash lines up
  // with the gap between columns.
  for (std::size_t w : widths) out += "-" + std::string(w, '=');
  out += '\n';
  for (const auto& [flags, p] : rows) {
    out += flags.want;
    out += flags.state;
    out += flags.error;
    out += ' ';
    pad(out, p->name, widths[0] + 1);
    pad(out, p->version, widths[1] + 1);
    pad(out, p->architecture, widths[2] + 1);
    // The last column isn't padded, so its width serves only the rule.
    out += p->description;
    out += '\n';
  }
  return out;
}

}  // namespace zk::device
