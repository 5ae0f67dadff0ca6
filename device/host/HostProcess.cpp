/*
 * Runs one host app from its options to its end. start() sets up the device root, clock and time
 * zone, loads the app and the injected libraries, starts the app and opens the control socket;
 * serve() then answers requests until "quit" or a failed accept. Whether clock_ is set divides the
 * two modes: in virtual time the main thread itself reads the socket, while in real time it runs
 * the main run loop and a control thread hands it each request. Either way execute() runs on the
 * main thread.
 */
#include "host/HostProcess.h"

#include "common/DeviceServices.h"
#include "common/DeviceShell.h"
#include "common/DeviceWeb.h"
#include "common/Files.h"
#include "common/Words.h"
#include "foundation/Bundle.h"
#include "foundation/Calendar.h"
#include "foundation/DarwinNotify.h"
#include "foundation/DeviceFiles.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/URL.h"
#include "uikit/UIApplication.h"
#include "uikit/UIDevice.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <future>
#include <iostream>
#include <mutex>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace zk::device {

namespace {

// What the platform posts in a process when the clock or the time zone changes under it.
constexpr const char* kSignificantTimeChange = "UIApplicationSignificantTimeChangeNotification";
constexpr const char* kTimeZoneChange = "NSSystemTimeZoneDidChangeNotification";

void postInProcess(const char* name) { NSNotificationCenter::defaultCenter()->postNotificationName(name, nullptr); }

// A file the platform refused (a preference file that is a FIFO, one of a gigabyte ...) reads as
// missing and the code that read it stays silent: the host says it once, naming the file and why,
// so a user who sees defaults knows where to look. Every prefix set stays alive and reachable, as
// a reporter on another thread may still hold the one before.
std::atomic<const std::string*> g_refusalPrefix{nullptr};

void nameRefusalsAfter(const std::string& hostName) {
  static std::mutex mutex;
  static auto* const kept = new std::vector<std::unique_ptr<const std::string>>;  // never destroyed
  std::lock_guard lock(mutex);
  kept->push_back(std::make_unique<const std::string>("zentak-host " + hostName + ": "));
  // The release store pairs with the acquire load in reportRefusalOnStderr, so a thread that sees
  // the new pointer also sees the finished string.
  g_refusalPrefix.store(kept->back().get(), std::memory_order_release);
}

void reportRefusalOnStderr(const std::string& hostPath, const std::string& problem) {
  static std::mutex mutex;
  static std::set<std::string> reported;
  const std::string file = devicePathOf(hostPath);
  // Guards the set of reported problems and also keeps the messages of two threads from mixing.
  std::lock_guard lock(mutex);
  if (!reported.insert(file + "\n" + problem).second) return;  // read again at every notification
  const std::string* prefix = g_refusalPrefix.load(std::memory_order_acquire);
  std::cerr << (prefix ? *prefix : std::string()) << "refused " << file << ": " << problem << "; read as missing" << std::endl;
}

}  // namespace

std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, std::string* error) {
  HostOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Steps i onto the option's value. At the end of the arguments it answers null, the condition
    // fails, and the option falls through to the "unexpected argument" error.
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) return nullptr;
      return &args[++i];
    };
    const std::string* v = nullptr;
    if (arg == "--root" && (v = value())) {
      options.root = *v;
    } else if (arg == "--host" && (v = value())) {
      options.hostName = *v;
    } else if (arg == "--ready-fd" && (v = value())) {
      auto fd = parseInteger(*v);
      // The upper bound also makes the narrowing to int below lossless.
      if (!fd || *fd < 0 || *fd > 1 << 20) {
        *error = "--ready-fd takes a descriptor number";
        return std::nullopt;
      }
      options.readyFd = static_cast<int>(*fd);
    } else if (arg == "--virtual-time" && (v = value())) {
      auto t = parseReal(*v);
      if (!t) {
        *error = "--virtual-time takes seconds since 2001-01-01";
        return std::nullopt;
      }
      options.virtualTime = *t;
    } else if (arg == "--time-zone" && (v = value())) {
      options.timeZone = *v;
    } else if (arg == "--boots" && (v = value())) {
      auto boots = parseInteger(*v);
      if (!boots || *boots < 1) {
        *error = "--boots takes a count from 1";
        return std::nullopt;
      }
      options.boots = static_cast<long>(*boots);
    } else {
      *error = "unexpected argument " + quoteWord(arg);
      return std::nullopt;
    }
  }
  // Checked after the loop, so a missing --root is caught as well as a relative one.
  if (options.root.empty() || options.root.front() != '/') {
    *error = "--root takes an absolute directory";
    return std::nullopt;
  }
  if (!isValidHostName(options.hostName)) {
    *error = "--host takes a host name (a-z, 0-9, '-', '_')";
    return std::nullopt;
  }
  return options;
}

HostProcess::HostProcess(HostOptions options) : options_(std::move(options)) {}

HostProcess::~HostProcess() {
  if (listenFd_ >= 0) ::close(listenFd_);
}

// The device's services as the root holds them at this boot: the command runner and the web in
// place of the machine's, the schemes other apps answer, the device's idiom, model and system.
void HostProcess::useDeviceServices() {
  // Called from start() before the libraries are loaded and the app starts, so both find the
  // device's services in place.
  DeviceShell::install();
  setURLReader(&readDeviceURL);
  const DeviceServices services = loadDeviceServices();
  auto application = UIApplication::sharedApplication();
  for (const auto& scheme : services.schemes) application->declareURLScheme(scheme);
  for (const auto& scheme : services.removedSchemes) application->removeURLScheme(scheme);
  auto device = UIDevice::currentDevice();
  device->setUserInterfaceIdiom(services.idiom == DeviceIdiom::Pad ? UIUserInterfaceIdiomPad : UIUserInterfaceIdiomPhone);
  device->setModel(services.modelName());
  device->setSystemVersion(services.version);
}

// Writes one line, "ready" or "error ...", and closes the descriptor, so a reader of a pipe meets
// its end. Setting it to -1 makes a second call do nothing.
void HostProcess::reportReady(const std::string& error) {
  if (options_.readyFd < 0) return;
  const std::string line = error.empty() ? "ready\n" : "error " + error + "\n";
  [[maybe_unused]] ssize_t n = ::write(options_.readyFd, line.data(), line.size());
  ::close(options_.readyFd);
  options_.readyFd = -1;
}

// The order matters: the root comes first because device paths resolve against it, the clock and
// zone before any app code can read the time, and the libraries after the host's classes are
// registered but before the app starts. On failure *error is set and run() ends the process.
bool HostProcess::start(std::string* error) {
  // Set once per root: the platform keeps every root it was given alive.
  if (DeviceRoot::get() != options_.root) DeviceRoot::set(options_.root);
  nameRefusalsAfter(options_.hostName);
  setRefusedFileReporter(&reportRefusalOnStderr);
  if (options_.virtualTime) clock_ = useVirtualClock(*options_.virtualTime);
  if (!options_.timeZone.empty() && !NSTimeZone::setDefaultTimeZone(options_.timeZone)) {
    *error = "unknown time zone " + quoteWord(options_.timeZone);
    return false;
  }
  // The thread that calls start() becomes the main thread, so serve() must be called on the same
  // one.
  setMainThreadToCurrent();
  NSRunLoop::mainRunLoop();

  // The name becomes part of a library path and a socket path below. It is checked here too
  // because the options need not come from parseHostOptions.
  if (!isValidHostName(options_.hostName)) {
    *error = "not a host name: " + quoteWord(options_.hostName);
    return false;
  }
  // Only this host's module is loaded, so the process has this host's classes and no other's.
  app_ = makeHostApp(options_.hostName);
  // Null unless the app is registered in the process already. Otherwise dlopen runs the module's
  // initialisers, which register the factory, and the second makeHostApp finds it.
  if (!app_) {
    const std::string module = executableDirectory() + "/../lib/libzk_host_" + options_.hostName + ".so";
    if (::access(module.c_str(), F_OK) != 0) {
      *error = "no host named " + options_.hostName;
      return false;
    }
    // RTLD_NOW makes an unresolved symbol fail here, with a message, and not at its first call.
    // RTLD_GLOBAL lets libraries loaded later bind to the module's symbols.
    if (::dlopen(module.c_str(), RTLD_NOW | RTLD_GLOBAL) == nullptr) {
      const char* why = ::dlerror();
      *error = "cannot load the host " + options_.hostName + ": " + (why ? why : "dlopen failed");
      return false;
    }
    app_ = makeHostApp(options_.hostName);
  }
  if (!app_) {
    *error = "the module of " + options_.hostName + " registers no host of that name";
    return false;
  }
  if (app_->name() != options_.hostName) {
    *error = "the host registered as " + options_.hostName + " calls itself " + app_->name();
    return false;
  }
  // execute() keeps the control words for itself, so a host command of the same name would never
  // reach the app.
  for (const std::string& word : app_->commandWords()) {
    const auto& reserved = controlWords();
    if (std::find(reserved.begin(), reserved.end(), word) != reserved.end()) {
      *error = "the host " + options_.hostName + " claims the control word " + word;
      return false;
    }
  }

  NSBundle::setMainBundle(NSBundle::make(app_->bundleIdentifier(), app_->bundlePath()));
  useDeviceServices();
  app_->registerClasses();
  DarwinNotify::startListening();

  LoadTarget target;
  target.bundleIdentifiers.push_back(app_->bundleIdentifier());
  for (auto& framework : app_->frameworkBundleIdentifiers()) target.bundleIdentifiers.push_back(framework);
  target.executableName = app_->executableName();
  // Without a resolved directory the host runs with no injected libraries, and the "libraries"
  // request answers no lines.
  if (auto dir = DeviceRoot::resolve(kDynamicLibrariesPath)) {
    libraries_ = loadInjectedLibraries(*dir, target, std::cerr, "zentak-host " + options_.hostName + ": loader");
    std::cerr.flush();
  }

  app_->start();
  // In virtual time nothing runs the main queue between commands, so what start() queued is run
  // now. In real time the main run loop does it once serve() begins.
  if (clock_) settle();
  // Opened last, so no client can connect before the app has started.
  return openControlSocket(error);
}

bool HostProcess::openControlSocket(std::string* error) {
  auto path = DeviceRoot::resolve(controlSocketDevicePath(options_.hostName));
  if (!path) {
    *error = "the device root cannot hold the control socket";
    return false;
  }
  if (!makeControlDirectory(error)) return false;
  socketPath_ = *path;
  struct stat st;
  // lstat looks at the path itself, so a symbolic link there counts as being in the way and is not
  // followed.
  if (::lstat(socketPath_.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) {
      *error = socketPath_ + " is in the way of the control socket";
      return false;
    }
    std::string ignored;
    // Connecting tells a live host from a leftover socket file: if something accepts, this start
    // fails; if not, the file is removed so that the new socket can take its path.
    const int other = connectUnixSocket(socketPath_, &ignored);
    if (other >= 0) {
      ::close(other);
      *error = options_.hostName + " is already running on this device root";
      return false;
    }
    ::unlink(socketPath_.c_str());  // left by a host that ended without cleaning up
  }
  listenFd_ = listenUnixSocket(socketPath_, error);
  return listenFd_ >= 0;
}

bool HostProcess::settle() {
  if (!clock_) {
    // Real time: the main run loop runs by itself; hand over what has arrived.
    return DarwinNotify::deliverPending() > 0;
  }
  bool ran = false;
  // Delivering a notification can queue blocks and a block can post notifications, so both are
  // repeated until a round does neither. The bound keeps two that trigger each other from holding
  // the host forever.
  for (int round = 0; round < 10000; ++round) {
    const int delivered = DarwinNotify::deliverPending();
    const bool queued = NSRunLoop::mainRunLoop().runUntilIdle();
    if (delivered == 0 && !queued) break;
    ran = true;
  }
  return ran;
}

// Control requests match on their verb and word count, and what is left goes to the app. A control
// word with the wrong shape, such as "settle now", passes the tests and is caught near the end as
// malformed.
Reply HostProcess::execute(const std::vector<std::string>& words) {
  if (words.empty()) return Reply::failure("empty request");
  const std::string& verb = words[0];
  // An exception becomes a failed reply. If it left execute() in real time, the promise in
  // serveConnection would not be set and the control thread would not get its reply.
  try {
    if (verb == "info" && words.size() == 1) {
      std::string commands;
      for (auto& w : app_->commandWords()) commands += (commands.empty() ? "" : ",") + w;
      return Reply::success({"name=" + app_->name(), "bundle=" + app_->bundleIdentifier(),
                             "executable=" + app_->executableName(),
                             std::string("home-screen=") + (app_->isHomeScreen() ? "yes" : "no"),
                             "commands=" + commands});
    }
    if (verb == "settle" && words.size() == 1) return Reply::success({settle() ? "ran=yes" : "ran=no"});
    if (verb == "advance" && words.size() == 3 && words[1] == "until") {
      // Real time: the supervisor has waited; this runs what fell due up to that moment of the
      // uptime first, where a request queued on the main queue would otherwise run before it.
      auto until = parseReal(words[2]);
      if (!until) return Reply::failure("advance until takes an uptime in seconds");
      if (clock_) return Reply::failure("this host runs in virtual time");
      // The request names a moment, not a span, so time spent on the way is not added: until
      // 120.5, read at an uptime of 120.2, runs for 0.3 seconds.
      NSRunLoop::mainRunLoop().runFor(*until - Clock::current().uptime());
      settle();
      return Reply::success();
    }
    if (verb == "advance" && words.size() == 2) {
      auto seconds = parseReal(words[1]);
      if (!seconds || *seconds < 0) return Reply::failure("advance takes a number of seconds");
      if (!clock_) return Reply::failure("this host runs in real time");
      NSRunLoop::mainRunLoop().runFor(*seconds);
      settle();
      return Reply::success();
    }
    if (verb == "time" && words.size() == 3 && words[1] == "set") {
      auto seconds = parseReal(words[2]);
      if (!seconds) return Reply::failure("time set takes seconds since 2001-01-01");
      if (!clock_) return Reply::failure("this host runs in real time");
      // The clock moves before the notification is posted, so observers that read the time get the
      // new one; settle() then runs what they queued.
      clock_->set(*seconds);
      postInProcess(kSignificantTimeChange);
      settle();
      return Reply::success({"now=" + formatReal(clock_->now())});
    }
    if (verb == "time" && words.size() == 3 && words[1] == "zone") {
      // Allowed in both modes, unlike "time set", because it does not touch clock_.
      if (!NSTimeZone::setDefaultTimeZone(words[2])) return Reply::failure("unknown time zone " + quoteWord(words[2]));
      postInProcess(kTimeZoneChange);
      postInProcess(kSignificantTimeChange);
      settle();
      return Reply::success();
    }
    if (verb == "dump") {
      Reply shown = app_->dumpWithOptions(std::vector<std::string>(words.begin() + 1, words.end()));
      if (!shown.ok) return shown;
      // The heading line is added only to a dump that succeeded; a failure goes back as the app
      // gave it.
      std::vector<std::string> lines = {"host " + app_->name() + " boots=" + std::to_string(options_.boots)};
      for (auto& line : shown.lines) lines.push_back(std::move(line));
      return Reply::success(std::move(lines));
    }
    if (verb == "libraries" && words.size() == 1) {
      std::vector<std::string> lines;
      for (const auto& record : libraries_) lines.push_back(record.describe());
      return Reply::success(std::move(lines));
    }
    if (verb == "quit" && words.size() == 1) {
      app_->stop();
      // Only marks the end: serveConnection looks at it after sending the reply, so the client
      // still gets its answer.
      quitting_ = true;
      return Reply::success();
    }
    const auto& reserved = controlWords();
    if (std::find(reserved.begin(), reserved.end(), verb) != reserved.end())
      return Reply::failure("malformed " + verb + " request");
    return app_->handleCommand(words);
  } catch (const std::exception& e) {
    return Reply::failure(std::string("the host failed: ") + e.what());
  }
}

// Answers false only when the host is quitting; true tells the caller to accept the next client. A
// malformed request gets a failure reply and the connection stays open.
bool HostProcess::serveConnection(int fd, bool onMainThread) {
  Channel channel(fd);
  if (!peerIsSameUser(fd)) return true;  // another user has no business here
  while (true) {
    std::string malformed;
    auto request = channel.readRequest(&malformed);
    if (!request) return true;  // the client went away; wait for the next one
    Reply reply;
    if (!malformed.empty()) {
      reply = Reply::failure("malformed request: " + malformed);
    } else if (onMainThread) {
      reply = execute(*request);
    } else {
      std::promise<Reply> promise;
      auto future = promise.get_future();
      // The block refers to locals of this loop, which holds because this thread waits in
      // future.get() until the reply is set. The wait also means quitting_, written in execute(),
      // is visible to the check below.
      dispatch_async(dispatch_get_main_queue(), [this, &promise, &request] { promise.set_value(execute(*request)); });
      NSRunLoop::mainRunLoop().wake();
      reply = future.get();
    }
    const bool sent = channel.sendReply(reply);
    if (quitting_) return false;
    if (!sent) return true;
  }
}

// Serves one connection at a time and blocks in between, which suits virtual time: nothing falls
// due until a request moves the clock.
void HostProcess::serveOnMainThread() {
  while (true) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      // Both errors concern a single call or client, so the listening socket is still usable;
      // other errors end the service.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      std::cerr << "zentak-host " << options_.hostName << ": accept: " << std::strerror(errno) << "\n";
      return;
    }
    if (!serveConnection(fd, true)) return;
  }
}

void HostProcess::serveFromControlThread() {
  std::thread control([this] {
    while (true) {
      const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        break;
      }
      if (!serveConnection(fd, false)) break;
    }
    // Reached on every way out of the loop, a failed accept included. Without it run() below would
    // not return and the thread would not be joined.
    NSRunLoop::mainRunLoop().stop();
  });
  NSRunLoop::mainRunLoop().run();
  control.join();
}

void HostProcess::serve() {
  if (clock_) serveOnMainThread();
  else serveFromControlThread();
  ::unlink(socketPath_.c_str());
}

// Readiness is reported after start() has opened the socket, so whoever waits for "ready" can
// connect at once. A failed start is reported both on stderr and to that reader, and gives exit
// status 1.
int HostProcess::run() {
  std::string error;
  if (!start(&error)) {
    std::cerr << "zentak-host " << options_.hostName << ": " << error << "\n";
    reportReady(error);
    return 1;
  }
  reportReady({});
  serve();
  return 0;
}

}  // namespace zk::device
