// Words of a command line, as scenario scripts, the shell and the control sockets write them:
// whitespace separates words; a double-quoted part may hold spaces and C escapes; a word that
// begins with '#' starts a comment that runs to the end of the line. Quoted parts join the
// unquoted text around them, so developer="Pellworth Labs" is one word: developer=Pellworth Labs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk::device {

struct SplitResult {
  std::vector<std::string> words;
  std::string error;  // empty when the line was well formed
  bool ok() const { return error.empty(); }
};

// Escapes understood inside quotes: \n \t \r \0 \a \b \f \v \\ \" \' \? , \xHH (exactly two hex
// digits) and \ooo (one to three octal digits).
SplitResult splitWords(std::string_view line);

// The word as it would be written on a line: unchanged when it needs no quoting, else quoted and
// escaped so that splitWords gives it back.
std::string quoteWord(std::string_view word);
std::string joinWords(const std::vector<std::string>& words);

// "..." with backslash, quote and control characters escaped; the form of strings in dump lines.
std::string quoteString(std::string_view text);

// The text with ASCII letters in lower case (URL schemes and hosts compare so).
std::string lowerCase(std::string_view text);

// A duration such as 500ms, 1s, 2m, 1.5h or 1m30s, in seconds; nullopt when malformed. Units:
// ms, s, m, h, d.
std::optional<double> parseDuration(std::string_view text);

// Whole decimal numbers, and decimal reals written the C locale's way; nullopt for anything else.
std::optional<long long> parseInteger(std::string_view text);
std::optional<double> parseReal(std::string_view text);
// A real to 17 significant digits, which parseReal reads back as the very same double: the form
// of times and spans on the control channel.
std::string formatReal(double value);

}  // namespace zk::device
