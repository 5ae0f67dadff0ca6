// zentak-device: the simulated device's command line.
//   zentak-device run [--root DIR] [--fresh] [--bare] [--real-time] SCRIPT...
//   zentak-device demo [--root DIR] [--fresh] [--bare] [--virtual-time | --real-time]
//   zentak-device shell [--root DIR] [--fresh] [--bare] [--real-time]
// The shell takes scenario commands one a line, and its own: help, exit and quit.
#include "common/Files.h"
#include "common/Words.h"
#include "runtime/ClassBuilder.h"
#include "scenario/Demo.h"
#include "scenario/ScenarioRunner.h"
#include "supervisor/DeviceLayout.h"
#include "supervisor/Supervisor.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace zk::device;
namespace fs = std::filesystem;

namespace {

// Printed to standard error whenever parse gives nothing, after which main ends with status 2;
// failures once the arguments are accepted end with status 1.
constexpr const char* kUsage =
    "usage: zentak-device run [--root DIR] [--fresh] [--bare] [--real-time] SCRIPT...\n"
    "       zentak-device demo [--root DIR] [--fresh] [--bare] [--virtual-time | --real-time]\n"
    "       zentak-device shell [--root DIR] [--fresh] [--bare] [--real-time]\n"
    "  --root DIR      the device root (default: device-root in the build directory)\n"
    "  --fresh         clear the device root first (only one zentak-device made)\n"
    "  --bare          do not copy the build's layout (Zentak.dylib, its filter, the packages) into the root\n"
    "  --real-time     run on the machine's clock (run and shell use virtual time by default; the demo's\n"
    "                  figures then follow the machine and can differ from run to run)\n"
    "  --virtual-time  run the demo as fast as it goes (by default it runs on the virtual clock at the\n"
    "                  pace of the real one, and prints the same every time)\n";

// The command line as parse leaves it. An empty root means defaultDeviceRoot(), and scripts is
// filled for run alone, in the order given, which is the order they are run in.
struct Options {
  std::string command;
  std::string root;
  bool fresh = false;
  bool bare = false;
  // Paced: virtual time at the wall clock's pace, the demo's own default.
  enum class Time { Virtual, Paced, Real } time = Time::Virtual;
  std::vector<std::string> scripts;
};

// The runtime at work, for a build that has no host with a part in the demo.
class Greeter : public Object {
 public:
  explicit Greeter(Class cls) : Object(cls) {}
  static Class staticClass() {
    // The static makes the class at the first call and hands back the same one after that. Later
    // code finds the class and its method through the strings given here, so they must match the
    // ones used in runRuntimeDemo.
    static const Class cls = ClassBuilder<Greeter>("Greeter", Object::staticClass())
                                 .method<&Greeter::greeting>("greeting")
                                 .done();
    return cls;
  }
  std::string greeting() const { return "hello from the host"; }
};

// MSHookMessageEx fills this with the implementation it replaces. It is null until then, so
// hookedGreeting, which calls straight through it, must not run before the hook is in place.
std::string (*g_originalGreeting)(Object*, SEL) = nullptr;
std::string hookedGreeting(Object* self, SEL sel) { return g_originalGreeting(self, sel) + ", and from the hook"; }

// Shows one method before and after a hook. The same object answers both sends, first "hello from
// the host", then "hello from the host, and from the hook": the hook acts on the class, so an
// instance made earlier is affected too.
int runRuntimeDemo() {
  std::printf("No host app is built yet; this is the object runtime on its own.\n");
  Class cls = Greeter::staticClass();
  std::printf("class found by name: %s (superclass %s)\n", class_getName(objc_getClass("Greeter")),
              class_getName(class_getSuperclass(cls)));
  id greeter = send<id>(send<id>(cls, "alloc"_sel), "init"_sel);
  std::printf("before the hook: %s\n", send<std::string>(greeter, "greeting"_sel).c_str());
  MSHookMessageEx(cls, "greeting"_sel, &hookedGreeting, &g_originalGreeting);
  std::printf("after the hook:  %s\n", send<std::string>(greeter, "greeting"_sel).c_str());
  return 0;
}

constexpr const char* kShellHelp =
    "  help                    this list\n"
    "  exit, quit              end the shell (as the end of input does); running hosts are stopped\n";

enum class ShellWord { None, Help, End };

// The shell's own words, alone on their line; everything else is a scenario command.
ShellWord shellWord(const std::string& line) {
  const SplitResult split = splitWords(line);
  // A line that does not split, a blank one or one of several words is left to the scenario
  // runner. So "help" alone lists the commands, while "help me" is passed on and gets the runner's
  // own answer.
  if (!split.ok() || split.words.size() != 1) return ShellWord::None;
  const std::string& w = split.words[0];
  if (w == "help") return ShellWord::Help;
  if (w == "exit" || w == "quit") return ShellWord::End;
  return ShellWord::None;
}

std::optional<Options> parse(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  Options o;
  o.command = argv[1];
  if (o.command != "run" && o.command != "demo" && o.command != "shell") return std::nullopt;
  // Set before the flags are read, so that --real-time or --virtual-time can still replace it.
  // When both are given to demo, the later one wins.
  if (o.command == "demo") o.time = Options::Time::Paced;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--root") {
      // The bound is tested first because argv[argc] is a null pointer. Refusing a leading '-'
      // keeps "--root --fresh" from taking the flag as a directory; a directory whose name does
      // start with '-' can be given as ./-name.
      if (i + 1 == argc || argv[i + 1][0] == '\0' || argv[i + 1][0] == '-') {
        std::cerr << "zentak-device: --root needs a directory\n";
        return std::nullopt;
      }
      // The increment also consumes the directory, so the loop does not look at it again as an
      // argument.
      o.root = argv[++i];
    } else if (arg == "--fresh") o.fresh = true;
    else if (arg == "--bare") o.bare = true;
    else if (arg == "--real-time") o.time = Options::Time::Real;
    else if (arg == "--virtual-time" && o.command == "demo") o.time = Options::Time::Virtual;
    else if (o.command == "run" && !arg.empty() && arg.front() != '-') o.scripts.push_back(arg);
    else {
      std::cerr << "zentak-device: unexpected argument " << arg << "\n";
      return std::nullopt;
    }
  }
  // Reached after all flags were accepted, so no message of its own is printed and the user sees
  // just the usage text.
  if (o.command == "run" && o.scripts.empty()) return std::nullopt;
  return o;
}

// A directory opens as a stream on Linux and reads as nothing: it would pass as an empty script.
std::optional<std::string> readScript(const std::string& path, std::string* error) {
  std::error_code ec;
  // The error_code form does not throw. A path that cannot be examined, such as a missing one,
  // counts as no directory here and is then reported by the failed open below.
  if (fs::is_directory(path, ec)) {
    *error = path + " is a directory, not a script";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  // An empty file inserts no characters and so sets the fail bit of `text`, but str() still gives
  // an empty string: an empty script is a script, not an error.
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  auto options = parse(argc, argv);
  if (!options) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string binDir = executableDirectory();
  // The libraries are looked up beside the executable's directory: with /b/bin as binDir, libDir
  // is /b/lib.
  const std::string libDir = fs::path(binDir).parent_path().string() + "/lib";
  const std::string hostExecutable = binDir + "/zentak-host";

  const std::string demo = demoScript(builtHostApps(libDir));
  // An empty demo text means there are no host apps to show. This comes before the root is
  // prepared, so the runtime demo touches no device root and ignores --root and --fresh.
  if (options->command == "demo" && demo.empty()) return runRuntimeDemo();

  std::string root = options->root.empty() ? defaultDeviceRoot() : options->root;
  std::string error;
  // The root goes in by pointer, so everything below uses the string as this call leaves it. The
  // second option is the reverse of --bare: true asks for the build's layout to be copied.
  if (!prepareDeviceRoot(&root, LayoutOptions{options->fresh, !options->bare}, &error)) {
    std::cerr << "zentak-device: " << error << "\n";
    return 1;
  }

  // Each call makes its own supervisor and runner, so scripts of one run share the device root but
  // neither of these objects. The runner holds on to the supervisor and is declared after it, so
  // it is destroyed first.
  auto runOne = [&](const std::string& text, const std::string& name, const std::string& baseDir) {
    Supervisor supervisor(root, hostExecutable, options->time != Options::Time::Real);
    supervisor.setPaced(options->time == Options::Time::Paced);
    ScenarioRunner runner(supervisor, std::cout);
    runner.setBaseDirectory(baseDir);
    runner.setLibraryDirectory(libDir);
    return runner.runScript(text, name, std::cerr);
  };

  if (options->command == "demo") return runOne(demo, "demo", ".") ? 0 : 1;

  if (options->command == "run") {
    // Scripts are read one at a time, just before they run. With a, b and c, an unreadable b is
    // noticed after a has run, and c is then never started.
    for (const std::string& script : options->scripts) {
      auto text = readScript(script, &error);
      if (!text) {
        std::cerr << "zentak-device: " << error << "\n";
        return 1;
      }
      // A bare file name has no parent path, so "a.txt" gets "." as its base directory, while
      // "tests/a.txt" gets "tests".
      const std::string dir = fs::path(script).parent_path().string();
      if (!runOne(*text, script, dir.empty() ? "." : dir)) return 1;
    }
    return 0;
  }

  // shell
  Supervisor supervisor(root, hostExecutable, options->time != Options::Time::Real);
  // Unlike runOne, one supervisor and one runner serve the whole session, so what one line sets up
  // is there for the next.
  ScenarioRunner runner(supervisor, std::cout);
  runner.setLibraryDirectory(libDir);
  // The prompt appears just for a terminal; with piped input the output holds nothing but the
  // answers.
  const bool interactive = ::isatty(STDIN_FILENO);
  bool allPassed = true;
  std::string line;
  int number = 0;
  while (true) {
    if (interactive) {
      std::cout << "zentak> " << std::flush;
    }
    if (!std::getline(std::cin, line)) break;
    // Counted before the line is looked at, so blank lines and help count too and the number in an
    // error matches the line of the input.
    ++number;
    const ShellWord word = shellWord(line);
    if (word == ShellWord::End) break;
    if (word == ShellWord::Help) {
      std::cout << ScenarioRunner::help() << kShellHelp << std::flush;
      continue;
    }
    // A failed line does not end the shell. It is remembered in allPassed, so the exit status is 1
    // even when later lines succeed.
    if (!runner.runLine(line, &error)) {
      std::cerr << "<stdin>:" << number << ": " << error << std::endl;
      allPassed = false;
    }
  }
  return allPassed ? 0 : 1;
}
