/*
 * Splits one command line into words and refuses whatever a shell would do more with than pass on.
 * A single pass moves an index over the line, and each word is gathered from plain, escaped and
 * quoted pieces until an unquoted blank. The first construct that is not plain ends the pass.
 */
#include "common/ShellLine.h"

namespace zk::device {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Characters that, unquoted, make the shell do more than pass a word on.
bool isSpecial(char c) {
  return std::string_view("|&;<>()$`*?[]{}~!").find(c) != std::string_view::npos;
}

// A refusal carries no words, so a caller cannot run the part of the line that was read before it.
ShellWords refuse(std::string why) { return ShellWords{{}, std::move(why)}; }

}  // namespace

ShellWords splitShellLine(std::string_view line) {
  ShellWords result;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i >= line.size() || line[i] == '#') break;
    std::string word;
    // Set only while no word is complete: X=1 is refused, but in "echo a=b" the '=' is ordinary
    // text, and a quoted or escaped '=' never sets it.
    bool assignment = false;  // an unquoted '=' in the first word: the shell sets a variable
    while (i < line.size() && !isBlank(line[i])) {
      const char c = line[i++];
      if (c == '\0') return refuse("a NUL byte");
      if (c == '\n' || c == '\r') return refuse("more than one line");
      if (c == '\\') {
        if (i >= line.size()) return refuse("a backslash ends the line");
        if (line[i] == '\n' || line[i] == '\0') return refuse("an escaped line break or NUL");
        word += line[i++];
      } else if (c == '\'') {
        const auto close = line.find('\'', i);
        if (close == std::string_view::npos) return refuse("a single quote is not closed");
        const std::string_view quoted = line.substr(i, close - i);
        if (quoted.find('\0') != std::string_view::npos) return refuse("a NUL byte");
        word += quoted;
        i = close + 1;
      } else if (c == '"') {
        bool closed = false;
        while (i < line.size()) {
          const char q = line[i++];
          if (q == '"') {
            closed = true;
            break;
          }
          if (q == '$' || q == '`') return refuse("an expansion inside double quotes");
          if (q == '\0') return refuse("a NUL byte");
          if (q == '\\' && i < line.size() && std::string_view("\"\\$`").find(line[i]) != std::string_view::npos) {
            word += line[i++];
          } else if (q == '\\' && i < line.size() && line[i] == '\n') {
            return refuse("an escaped line break");
          } else {
            word += q;
          }
        }
        if (!closed) return refuse("a double quote is not closed");
      } else if (isSpecial(c)) {
        return refuse(std::string("the shell character ") + c);
      } else {
        if (c == '=' && result.words.empty()) assignment = true;
        word += c;
      }
    }
    if (assignment) return refuse("a variable assignment");
    result.words.push_back(std::move(word));
  }
  return result;
}

}  // namespace zk::device
