/*
 * Turns lines of text into calls on a Supervisor and prints what comes back. runScript feeds lines
 * to runLine, which splits them into words and hands these to execute; that picks a handler by the
 * first word, and each handler checks its word count and answers a usage failure when it does not
 * fit. Errors travel back as a failed Reply, then as a string, and gain file and line number only
 * in runScript. The last successful dump or library list is kept between commands, and the expect
 * commands search it.
 */
#include "scenario/ScenarioRunner.h"

#include "common/Words.h"
#include "supervisor/DeviceFilesCommands.h"
#include "supervisor/DeviceServicesCommands.h"

#include <filesystem>
#include <optional>
#include <sys/types.h>
#include <sstream>

namespace fs = std::filesystem;

namespace zk::device {

namespace {

// Splits at commas and drops empty items: "A,,B," gives A and B, and an empty text gives an empty
// list.
std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start <= text.size()) {
    auto comma = text.find(',', start);
    // The last item has no comma after it and ends with the text; start then becomes size + 1,
    // which ends the loop.
    if (comma == std::string::npos) comma = text.size();
    if (comma > start) items.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return items;
}

Reply usage(const std::string& form) { return Reply::failure("usage: " + form); }

// Only the exact lower-case words count; anything else is nullopt, which the caller turns into its
// usage message.
std::optional<bool> parseYesNo(const std::string& text) {
  if (text == "yes") return true;
  if (text == "no") return false;
  return std::nullopt;
}

// "mode=0664": permission bits in octal.
std::optional<mode_t> parseMode(const std::string& option) {
  // The prefix takes 5 characters, so a length of 6 to 9 leaves one to four digits.
  if (option.rfind("mode=", 0) != 0 || option.size() == 5 || option.size() > 9) return std::nullopt;
  mode_t mode = 0;
  for (std::size_t i = 5; i < option.size(); ++i) {
    if (option[i] < '0' || option[i] > '7') return std::nullopt;
    // Each digit shifts the earlier ones by three bits: "mode=0664" goes through 0, 6, 54 and 436,
    // which is 0664.
    mode = mode * 8 + static_cast<mode_t>(option[i] - '0');
  }
  if (mode > 07777) return std::nullopt;
  return mode;
}

}  // namespace

// This text is kept by hand beside the chain of verbs in execute(), so a command added there needs
// a line here too.
const char* ScenarioRunner::help() {
  return "commands:\n"
         "  boot HOST | stop HOST | restart HOST | respring\n"
         "  advance DURATION        500ms, 1s, 2m, 1h (virtual time)\n"
         "  time set YYYY-MM-DDTHH:MM:SS | time zone NAME\n"
         "  dump HOST | libraries HOST\n"
         "  expect \"TEXT\" | expect-not \"TEXT\"   against the last dump\n"
         "  prefs set KEY bool|int|real|string VALUE | prefs color KEY R G B A\n"
         "  prefs delete KEY | prefs remove-file | prefs copy FILE\n"
         "  notify NAME             a device-wide notification\n"
         "  library install NAME LIBRARY [OPTIONS] | library remove NAME\n"
         "  file put DEVICEPATH FILE [mode=OCTAL] | file remove DEVICEPATH\n"
         "  web serve URL FILE | web remove URL\n"
         "  scheme install|remove NAME | mail accounts yes|no | share twitter yes|no\n"
         "  device idiom phone|pad | device info [model=M] [version=V] [build=B] [cf=N]\n"
         "  echo TEXT...\n"
         "  send HOST WORDS...      a request to one host\n"
         "  WORDS...                to the running host that takes the first word\n";
}

// Both are held by reference and must outlive the runner.
ScenarioRunner::ScenarioRunner(Supervisor& supervisor, std::ostream& out) : supervisor_(supervisor), out_(out) {}

// An absolute path stays as it is; with the default base directory "a.plist" becomes "./a.plist".
// Only files on the machine running the script go through here, not device paths.
std::string ScenarioRunner::pathOf(const std::string& file) const {
  if (!file.empty() && file.front() == '/') return file;
  return (fs::path(baseDirectory_) / file).string();
}

bool ScenarioRunner::runScript(const std::string& text, const std::string& fileName, std::ostream& err) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before the line runs, so numbers start at 1, and blank and comment lines count too.
    ++number;
    std::string error;
    if (!runLine(line, &error)) {
      // Pushes out what the script has printed so far, so that it comes before the error when both
      // streams go to one terminal.
      out_.flush();
      err << fileName << ":" << number << ": " << error << std::endl;
      return false;
    }
  }
  return true;
}

bool ScenarioRunner::runLine(const std::string& line, std::string* error) {
  SplitResult split = splitWords(line);
  if (!split.ok()) {
    *error = split.error;
    return false;
  }
  // A blank or comment line gives no words and passes. It must stop here, since execute() reads
  // words[0] unchecked.
  if (split.words.empty()) return true;
  Reply reply = execute(split.words);
  // Flushed whether or not the command succeeded, so its output shows before the next one starts.
  out_.flush();
  if (!reply.ok) {
    *error = reply.error;
    return false;
  }
  return true;
}

// Records and prints a host's answer, and returns a bare success because the lines are already
// out. A failed reply leaves the earlier dump in place for later expect lines.
Reply ScenarioRunner::showDump(const std::string& host, Reply reply) {
  if (!reply.ok) return reply;
  lastDumpHost_ = host;
  lastDump_ = reply.lines;
  // Tells an empty dump from none at all: on an empty one expect fails and expect-not passes,
  // while before the first dump both fail.
  haveDump_ = true;
  out_ << "== " << host << "\n";
  for (const auto& l : reply.lines) out_ << "  " << l << "\n";
  return Reply::success();
}

// Looks for the text as a case-sensitive part of a single line, so it cannot span two lines. The
// first line that holds it decides: success for expect, and for expect-not a failure that quotes
// the line.
Reply ScenarioRunner::expect(const std::vector<std::string>& words, bool present) {
  const std::string verb = present ? "expect" : "expect-not";
  if (words.size() != 2) return usage(verb + " \"TEXT\"");
  if (!haveDump_) return Reply::failure(verb + " before any dump");
  const std::string& text = words[1];
  for (const auto& l : lastDump_) {
    if (l.find(text) == std::string::npos) continue;
    if (present) return Reply::success();
    return Reply::failure("expect-not " + quoteString(text) + ": the last dump of " + lastDumpHost_ + " has: " + l);
  }
  if (!present) return Reply::success();
  return Reply::failure("expect " + quoteString(text) + ": no line of the last dump of " + lastDumpHost_ + " contains it");
}

// A missing subcommand becomes the empty string, matches no branch and reaches the general usage
// at the end.
Reply ScenarioRunner::prefs(const std::vector<std::string>& words) {
  const std::string sub = words.size() > 1 ? words[1] : "";
  if (sub == "set") {
    // The count includes both leading words: "prefs set progressBarStyle int 1" is five.
    if (words.size() != 5) return usage("prefs set KEY bool|int|real|string VALUE");
    return prefsSet(words[2], words[3], words[4]);
  }
  if (sub == "color") {
    if (words.size() != 7) return usage("prefs color KEY R G B A");
    // All four numbers are parsed before the colour is written, so a bad one leaves the
    // preferences untouched.
    double c[4];
    for (int i = 0; i < 4; ++i) {
      auto v = parseReal(words[3 + i]);
      if (!v) return Reply::failure("prefs color: not a number: " + quoteWord(words[3 + i]));
      c[i] = *v;
    }
    return prefsColor(words[2], c[0], c[1], c[2], c[3]);
  }
  if (sub == "delete") {
    if (words.size() != 3) return usage("prefs delete KEY");
    return prefsDelete(words[2]);
  }
  if (sub == "remove-file") {
    if (words.size() != 2) return usage("prefs remove-file");
    return prefsRemoveFile();
  }
  if (sub == "copy") {
    if (words.size() != 3) return usage("prefs copy FILE");
    return prefsCopy(pathOf(words[2]));
  }
  return usage("prefs set|color|delete|remove-file|copy ...");
}

// The size is tested first because words[1] exists only when there are at least two words.
Reply ScenarioRunner::time(const std::vector<std::string>& words) {
  if (words.size() == 3 && words[1] == "set") return supervisor_.setTime(words[2]);
  if (words.size() == 3 && words[1] == "zone") return supervisor_.setTimeZone(words[2]);
  return usage("time set YYYY-MM-DDTHH:MM:SS | time zone NAME");
}

Reply ScenarioRunner::library(const std::vector<std::string>& words) {
  const std::string sub = words.size() > 1 ? words[1] : "";
  if (sub == "remove") {
    if (words.size() != 3) return usage("library remove NAME");
    return removeLibrary(words[2]);
  }
  if (sub != "install" || words.size() < 4)
    return usage("library install NAME LIBRARY [bundles=A,B] [executables=A,B] [classes=A,B] [mode=Any] "
                 "[filter-file=FILE] [no-filter-key] | library remove NAME");
  std::string library = words[3];
  // A bare name such as Foo becomes LIBDIR/libFoo.so. Any slash makes it a path, so a library in
  // the base directory is written "./libFoo.so".
  if (library.find('/') == std::string::npos) library = libraryDirectory_ + "/lib" + library + ".so";
  else library = pathOf(library);
  FilterSpec filter;
  // Options may come in any order, and a repeated one replaces the earlier value.
  for (std::size_t i = 4; i < words.size(); ++i) {
    const std::string& option = words[i];
    const auto eq = option.find('=');
    // Without "=" eq is npos and key is the whole option. The npos tests below then send a plain
    // "bundles" to the unknown-option failure, while "bundles=" is accepted as an empty list.
    const std::string key = option.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : option.substr(eq + 1);
    if (key == "bundles" && eq != std::string::npos) filter.bundles = splitList(value);
    else if (key == "executables" && eq != std::string::npos) filter.executables = splitList(value);
    else if (key == "classes" && eq != std::string::npos) filter.classes = splitList(value);
    else if (key == "mode" && eq != std::string::npos) filter.mode = value;
    else if (key == "filter-file" && eq != std::string::npos) filter.copiedFile = pathOf(value);
    else if (option == "no-filter-key") filter.emptyPlist = true;
    else return Reply::failure("library install: unknown option " + quoteWord(option));
  }
  return installLibrary(words[2], library, filter);
}

// The device path is passed on as written; only the source file is resolved against the base
// directory. Without a mode= word the file gets 0644.
Reply ScenarioRunner::file(const std::vector<std::string>& words) {
  const std::string sub = words.size() > 1 ? words[1] : "";
  if (sub == "put" && (words.size() == 4 || words.size() == 5)) {
    mode_t mode = 0644;
    if (words.size() == 5) {
      auto parsed = parseMode(words[4]);
      if (!parsed) return Reply::failure("file put: mode= takes octal permissions, not " + quoteWord(words[4]));
      mode = *parsed;
    }
    return putFile(words[2], pathOf(words[3]), mode);
  }
  if (sub == "remove" && words.size() == 3) return removeFile(words[2]);
  return usage("file put DEVICEPATH FILE [mode=OCTAL] | file remove DEVICEPATH");
}

Reply ScenarioRunner::web(const std::vector<std::string>& words) {
  const std::string sub = words.size() > 1 ? words[1] : "";
  if (sub == "serve" && words.size() == 4) return webServe(words[2], pathOf(words[3]));
  if (sub == "remove" && words.size() == 3) return webRemove(words[2]);
  return usage("web serve URL FILE | web remove URL");
}

// scheme, mail, share and device: the services a host reads when it boots.
Reply ScenarioRunner::service(const std::vector<std::string>& words) {
  const std::string& verb = words[0];
  const std::string sub = words.size() > 1 ? words[1] : "";
  if (verb == "scheme") {
    if (words.size() == 3 && sub == "install") return schemeInstall(words[2]);
    if (words.size() == 3 && sub == "remove") return schemeRemove(words[2]);
    return usage("scheme install NAME | scheme remove NAME");
  }
  if (verb == "mail" || verb == "share") {
    const std::string form = verb == "mail" ? "mail accounts yes|no" : "share twitter yes|no";
    // A wrong word count and a word other than yes or no both end as nullopt, so one test below
    // covers them together with a wrong subcommand.
    const auto present = words.size() == 3 ? parseYesNo(words[2]) : std::nullopt;
    if (!present || sub != (verb == "mail" ? "accounts" : "twitter")) return usage(form);
    return verb == "mail" ? mailAccounts(*present) : shareTwitter(*present);
  }
  // Only device is left here, since execute() sends just four verbs to this method.
  if (words.size() == 3 && sub == "idiom") return deviceIdiom(words[2]);
  // Hands on the words after "device info", such as "model=M" and "cf=N"; with none of them the
  // usage is answered.
  if (words.size() >= 3 && sub == "info") return deviceInfo(std::vector<std::string>(words.begin() + 2, words.end()));
  return usage("device idiom phone|pad | device info [model=M] [version=V] [build=B] [cf=N]");
}

// Needs at least one word. The verbs tested here win over a host command with the same first word;
// such a command can still be reached through send, which names the host.
Reply ScenarioRunner::execute(const std::vector<std::string>& words) {
  const std::string& verb = words[0];
  const std::size_t n = words.size();
  if (verb == "boot") return n == 2 ? supervisor_.boot(words[1]) : usage("boot HOST");
  if (verb == "stop") return n == 2 ? supervisor_.stop(words[1]) : usage("stop HOST");
  if (verb == "restart") return n == 2 ? supervisor_.restart(words[1]) : usage("restart HOST");
  if (verb == "respring") return n == 1 ? supervisor_.respring() : usage("respring");
  if (verb == "prefs") return prefs(words);
  if (verb == "notify") return n == 2 ? supervisor_.notify(words[1]) : usage("notify NAME");
  if (verb == "time") return time(words);
  if (verb == "advance") {
    if (n != 2) return usage("advance DURATION (500ms, 1s, 2m, 1h)");
    auto seconds = parseDuration(words[1]);
    if (!seconds) return Reply::failure("not a duration: " + quoteWord(words[1]) + " (500ms, 1s, 2m, 1h)");
    return supervisor_.advance(*seconds);
  }
  if (verb == "dump") {
    if (n < 2) return usage("dump HOST [WORD...]");
    // Words after the host go along with the request, so a host can be asked for a dump with
    // arguments.
    return showDump(words[1], supervisor_.dump(words[1], std::vector<std::string>(words.begin() + 2, words.end())));
  }
  // Goes through showDump too, so the list replaces the last dump and expect can check it.
  if (verb == "libraries")
    return n == 2 ? showDump(words[1], supervisor_.libraries(words[1])) : usage("libraries HOST");
  if (verb == "expect") return expect(words, true);
  if (verb == "expect-not") return expect(words, false);
  if (verb == "library") return library(words);
  if (verb == "file") return file(words);
  if (verb == "web") return web(words);
  if (verb == "scheme" || verb == "mail" || verb == "share" || verb == "device") return service(words);
  if (verb == "echo") {
    // The words are joined again with single spaces; echo alone prints an empty line.
    std::vector<std::string> rest(words.begin() + 1, words.end());
    std::string text;
    for (const auto& w : rest) text += (text.empty() ? "" : " ") + w;
    out_ << text << "\n";
    return Reply::success();
  }
  // What remains goes to a host, either the one named by send or one the supervisor picks. Its
  // answer is printed without indent and is not kept as the last dump, so expect does not see it.
  Reply reply;
  if (verb == "send") {
    if (n < 3) return usage("send HOST WORDS...");
    reply = supervisor_.send(words[1], std::vector<std::string>(words.begin() + 2, words.end()));
  } else {
    reply = supervisor_.forward(words);
  }
  if (reply.ok) {
    for (const auto& l : reply.lines) out_ << l << "\n";
  }
  // A failure is returned unprinted; runLine takes the message from it.
  return reply;
}

}  // namespace zk::device
