// A tiny host app for the device's own tests, built once per name (testboard, testclock,
// testother) with its identity given by the build. It keeps a log that injected test libraries
// write to through the runtime, a repeating timer, and shows the preference file in its dump. It
// uses the device's services as a bundle would: runs commands, reads URLs, asks which schemes
// open, and shows what the device told it at boot.
#include "common/DeviceServices.h"
#include "common/DeviceShell.h"
#include "foundation/Calendar.h"
#include "foundation/DarwinNotify.h"
#include "foundation/KeyedArchive.h"
#include "foundation/PropertyList.h"
#include "foundation/RunLoop.h"
#include "foundation/Shell.h"
#include "foundation/URL.h"
#include "host/DumpFormat.h"
#include "host/HostApp.h"
#include "runtime/ClassBuilder.h"
#include "uikit/UIApplication.h"
#include "uikit/UIColor.h"
#include "uikit/UIDevice.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

using namespace zk::device;

namespace {

// Guards g_log, which append: fills through appendLog and dump() reads. Code that touches the log
// should go through this lock.
std::mutex g_logLock;
std::vector<std::string> g_log;
bool g_started = false;  // main thread only

// The line is taken by value and moved in, so a caller's temporary is not copied while the lock is
// held.
void appendLog(std::string line) {
  std::lock_guard guard(g_logLock);
  g_log.push_back(std::move(line));
}

// Host classes an injected library reaches by name: the log, and a class only this host has.
class TestHostLog : public Object {
 public:
  using Object::Object;
  static void append(Class, id text) { appendLog(stringOf(text).value_or("(not a string)")); }
  // Tells an injected library whether start() has run yet: one loaded before it sees false.
  static bool hasStarted(Class) { return g_started; }
  static Class staticClass() {
    static const Class cls = ClassBuilder<TestHostLog>("TestHostLog", Object::staticClass())
                                 .classMethod<&TestHostLog::append>("append:")
                                 .classMethod<&TestHostLog::hasStarted>("hasStarted")
                                 .done();
    return cls;
  }
};
ZK_REGISTER_CLASS(TestHostLog)

class TestHostMarker : public Object {
 public:
  using Object::Object;
  // The class has no methods of its own. Its name comes from the build, so each host carries a
  // different one, and a filter's Classes rule can tell the hosts apart by it.
  static Class staticClass() {
    static const Class cls = ClassBuilder<TestHostMarker>(ZK_TESTHOST_CLASS, Object::staticClass()).done();
    return cls;
  }
};
ZK_REGISTER_CLASS(TestHostMarker)

std::string localTime(NSTimeInterval seconds) {
  auto date = NSDate::withTimeIntervalSinceReferenceDate(seconds);
  auto c = NSCalendar::currentCalendar()->componentsFromDate(
      NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay | NSCalendarUnitHour | NSCalendarUnitMinute |
          NSCalendarUnitSecond,
      *date);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04ld-%02ld-%02ldT%02ld:%02ld:%02ld", c->year, c->month, c->day, c->hour, c->minute,
                c->second);
  return buf;
}

// Tries the types in turn and prints the kind with the value, so the integer 1 and the boolean
// true stay distinct in the dump. Data is first tried as an archived colour and otherwise shown by
// its length alone.
std::string describeValue(const id& value) {
  if (auto n = std::dynamic_pointer_cast<NSNumber>(value)) {
    switch (n->kind()) {
      case NSNumber::Kind::Boolean: return std::string("kind=bool value=") + dumpYesNo(n->boolValue());
      case NSNumber::Kind::Integer: return "kind=int value=" + std::to_string(n->longLongValue());
      case NSNumber::Kind::Real: return "kind=real value=" + dumpFixed(n->doubleValue(), 3);
    }
  }
  if (auto s = stringOf(value)) return "kind=string value=" + dumpString(*s);
  if (auto d = std::dynamic_pointer_cast<NSData>(value)) {
    id decoded = NSKeyedUnarchiver::unarchiveObjectWithData(*d);
    // A cast of a null pointer gives null, so data that does not decode falls to the length line
    // just as data holding some other object does.
    if (auto color = std::dynamic_pointer_cast<UIColor>(decoded)) return "kind=color value=" + dumpColor(color);
    return "kind=data length=" + std::to_string(d->length());
  }
  return "kind=other";
}

// One class serves every host name: the identity comes from build macros, while commands change
// the small state below and dump() shows it. Answers from device services are collected in
// results_ and appear in the next dump, not in the command's own reply.
class TestHostApp : public HostApp {
 public:
  std::string name() const override { return ZK_TESTHOST_NAME; }
  std::string bundleIdentifier() const override { return ZK_TESTHOST_BUNDLE; }
  std::string executableName() const override { return ZK_TESTHOST_EXECUTABLE; }
  std::vector<std::string> frameworkBundleIdentifiers() const override { return {ZK_TESTHOST_FRAMEWORK}; }
  bool isHomeScreen() const override { return ZK_TESTHOST_HOME; }
  std::vector<std::string> commandWords() const override { return {ZK_TESTHOST_WORD}; }

  void start() override {
    // The flag is set before the line is logged, so whoever sees "host started" in the log also
    // finds hasStarted true.
    g_started = true;
    appendLog("host started");
  }

  CommandResult handleCommand(const std::vector<std::string>& all) override {
    // "board post NAME" through routing, "post NAME" through send.
    std::vector<std::string> words = all;
    // Only one leading word is dropped, and the copy in words leaves the caller's vector alone.
    // The emptiness test must come first; an empty command then matches nothing and ends as
    // unknown.
    if (!words.empty() && words[0] == ZK_TESTHOST_WORD) words.erase(words.begin());
    if (words.size() == 2 && words[0] == "post") {
      CFNotificationCenterPostNotification(CFNotificationCenterGetDarwinNotifyCenter(), words[1].c_str(), nullptr,
                                           nullptr, true);
      return CommandResult::success();
    }
    if (words.size() == 3 && words[0] == "timer" && words[1] == "start") {
      const double interval = std::atof(words[2].c_str());
      // atof gives 0 for text that is not a number, so "timer start abc" is refused here. Writing
      // the test as a negation also refuses NaN, which interval <= 0 would let through.
      if (!(interval > 0)) return CommandResult::failure("timer start takes a positive interval");
      // The old timer is stopped before it is replaced, otherwise both would go on adding to
      // ticks_. The count itself carries on from its earlier value.
      if (timer_) timer_->invalidate();
      // The block holds a plain this, so the timer must not fire after the app object is gone.
      timer_ = NSTimer::scheduledTimerWithTimeInterval(interval, true, [this](NSTimer&) { ++ticks_; });
      return CommandResult::success();
    }
    if (words.size() == 2 && words[0] == "timer" && words[1] == "stop") {
      if (timer_) timer_->invalidate();
      timer_.reset();
      return CommandResult::success();
    }
    // What the device answers, kept for the next dump.
    if (words.size() == 2 && words[0] == "shell") {
      shell().system(words[1]);
      return CommandResult::success();
    }
    if (words.size() == 2 && words[0] == "shell-output") {
      auto output = shell().readOutput(words[1]);
      // "output none" means no output was returned at all. Output that is present but empty skips
      // the loop and adds no line.
      if (!output) results_.push_back("output none");
      std::size_t start = 0;
      // Each line of output becomes one result. For "a\nb" the first round finds the newline at 1
      // and moves start to 2; the second finds none, takes "b" and sets start to the size, which
      // ends the loop. A final newline adds no empty line.
      while (output && start < output->size()) {
        const auto newline = output->find('\n', start);
        // Without a newline the count wraps to a very large number, and substr cuts it to what is
        // left of the string.
        results_.push_back("output " + output->substr(start, newline - start));
        start = newline == std::string::npos ? output->size() : newline + 1;
      }
      return CommandResult::success();
    }
    if (words.size() == 2 && words[0] == "url") {
      auto url = NSURL::URLWithString(words[1]);
      // A URL that does not parse and one that cannot be fetched both leave data null, so the dump
      // shows "failed" for either.
      auto data = url ? dataWithContentsOfURL(*url) : nullptr;
      DumpLine line("url");
      line.word(words[1]);
      if (data) line.field("bytes", std::to_string(data->length())).string("text", std::string(data->bytes().begin(), data->bytes().end()));
      else line.word("failed");
      results_.push_back(line);
      return CommandResult::success();
    }
    if (words.size() == 2 && words[0] == "can-open") {
      results_.push_back(DumpLine("can-open").word(words[1]).word(dumpYesNo(UIApplication::sharedApplication()->canOpenScheme(words[1]))));
      return CommandResult::success();
    }
    if (words.size() == 1 && words[0] == "ping") return CommandResult::success({std::string(ZK_TESTHOST_NAME) + " pong"});
    if (words.size() == 1 && words[0] == "fail") return CommandResult::failure("asked to fail");
    // Abort ends the process by a signal without running destructors, so no reply is returned from
    // here.
    if (words.size() == 1 && words[0] == "crash") std::abort();
    return CommandResult::failure("testhost: unknown command");
  }

  // Most lines describe the present state and can be printed again, but the results are handed
  // over once. Tests compare this text, so the order and spelling of the lines matter.
  std::vector<std::string> dump() override {
    std::vector<std::string> lines;
    lines.push_back(DumpLine("clock")
                        .string("zone", NSTimeZone::defaultTimeZoneName())
                        .string("now", localTime(Clock::current().now())));
    auto device = UIDevice::currentDevice();
    lines.push_back(DumpLine("device")
                        .field("idiom", device->userInterfaceIdiom() == UIUserInterfaceIdiomPad ? "pad" : "phone")
                        .string("model", device->model())
                        .string("version", device->systemVersion()));
    // Loaded afresh for each dump, so nothing is remembered here between dumps.
    const DeviceServices services = loadDeviceServices();
    lines.push_back(DumpLine("services")
                        .yesNo("mail", services.canSendMail)
                        .yesNo("twitter", services.hasTwitter)
                        .string("product", services.model)
                        .string("build", services.build)
                        .field("cf", dumpFixed(services.cfVersion)));
    if (auto runner = DeviceShell::installed())
      for (auto& line : runner->takeDumpLines()) lines.push_back(std::move(line));
    for (auto& line : results_) lines.push_back(std::move(line));
    // The strings were moved from but still occupy the vector; without the clear, the next dump
    // would list them again.
    results_.clear();
    lines.push_back(DumpLine("timer").field("ticks", std::to_string(ticks_)));
    {
      // The inner block releases the lock before the preference file is read, so a library can log
      // during that work.
      std::lock_guard guard(g_logLock);
      // Numbering starts at 1, and the log is not emptied, so an entry keeps its number from one
      // dump to the next.
      for (std::size_t i = 0; i < g_log.size(); ++i)
        lines.push_back(DumpLine("log").word(std::to_string(i + 1)).str() + " " + dumpString(g_log[i]));
    }
    // A null result gives "prefs none", while a file holding an empty dictionary gives no
    // preference lines at all.
    NSDictionaryRef prefs = PlistReadDictionaryFromFile("/var/mobile/Library/Preferences/com.pellworth.Zentak.plist");
    if (!prefs) {
      lines.push_back("prefs none");
    } else {
      for (const auto& [key, value] : prefs->entries()) lines.push_back("pref " + key + " " + describeValue(value));
    }
    return lines;
  }

 private:
  NSTimerRef timer_;
  // Counts timer firings over the life of the app; neither stopping nor restarting the timer sets
  // it back.
  int ticks_ = 0;
  std::vector<std::string> results_;  // what the device answered since the last dump
};

}  // namespace

ZK_REGISTER_HOST_APP(ZK_TESTHOST_NAME, TestHostApp)
