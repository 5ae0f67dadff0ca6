/*
 * Boots a host inside the test binary and drives it through execute(), which takes the words of a
 * request and returns its reply, so no socket client or second thread is needed. The fake app
 * counts timer ticks, hand-backs and time changes, and its dump line shows what each request set
 * going. Time is virtual and moves when a request asks for it, which makes the counts exact.
 * Device services and web bodies are put in the root before start(), since the host takes them up
 * as it boots. The option parser is tested on its own, without a host.
 */
#include "host/HostProcess.h"

#include "FakeHost.h"
#include "common/DeviceServices.h"
#include "common/DeviceShell.h"
#include "common/DeviceWeb.h"
#include "foundation/DeviceFiles.h"
#include "foundation/PropertyList.h"
#include "foundation/RunLoop.h"
#include "foundation/Shell.h"
#include "foundation/URL.h"
#include "uikit/UIApplication.h"
#include "uikit/UIDevice.h"

#include "DeviceRootTest.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace zk::device;
namespace fs = std::filesystem;

// The name must match the default in options(): it is how the host finds the app without a module.
ZK_REGISTER_HOST_APP("fakehost", FakeHostApp)

namespace {

class HostProcessTest : public DeviceRootTest {
 protected:
  // A fixed start time and zone keep the dump lines the same on each machine and at any hour.
  HostOptions options(const std::string& name = "fakehost") {
    HostOptions o;
    o.root = root_;
    o.hostName = name;
    o.virtualTime = 1000.0;
    o.timeZone = "UTC";
    return o;
  }
  // The app's own line, after the host process's first.
  static std::string dumpOf(HostProcess& host) {
    // If the dump fails or does not have exactly two lines, the error comes back in parentheses.
    // That matches no expected line, so the failed comparison prints the reason.
    Reply r = host.execute({"dump"});
    return r.ok && r.lines.size() == 2 ? r.lines[1] : "(" + r.error + ")";
  }
};

TEST_F(HostProcessTest, AnswersItsControlWordsAndHandsTheRestToTheApp) {
  HostProcess host(options());
  std::string error;
  ASSERT_TRUE(host.start(&error)) << error;
  // The socket's directory is open to its owner alone, which keeps other users of the machine from
  // reaching the host.
  EXPECT_EQ(fs::status(fs::path(host.socketPath()).parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);

  Reply info = host.execute({"info"});
  ASSERT_TRUE(info.ok);
  EXPECT_EQ(info.lines, (std::vector<std::string>{"name=fakehost", "bundle=com.example.fake", "executable=Fake",
                                                   "home-screen=no", "commands=fake"}));
  EXPECT_EQ(host.execute({"dump"}).lines.at(0), "host fakehost boots=1");
  EXPECT_EQ(dumpOf(host), "fake started=yes ticks=0 handed=0 time-changes=0 zone=\"UTC\"");
  // A host that takes no words after "dump" says so, rather than dumping without them.
  Reply withWords = host.execute({"dump", "views"});
  EXPECT_FALSE(withWords.ok);
  EXPECT_EQ(withWords.error, "the dump of fakehost takes no options");

  EXPECT_TRUE(host.execute({"fake", "timer"}).ok);
  // From 1000 the one-second timer is due at 1001 and 1002, and next at 1003. Advancing by 2.5
  // stops at 1002.5, so there are exactly 2 ticks.
  EXPECT_TRUE(host.execute({"advance", "2.5"}).ok);
  EXPECT_EQ(Clock::current().now(), 1002.5);
  EXPECT_EQ(dumpOf(host), "fake started=yes ticks=2 handed=0 time-changes=0 zone=\"UTC\"");

  Reply set = host.execute({"time", "set", "5000"});
  ASSERT_TRUE(set.ok);
  EXPECT_EQ(set.lines, std::vector<std::string>{"now=5000"});
  EXPECT_TRUE(host.execute({"time", "zone", "Europe/Paris"}).ok);
  // A refused zone must neither replace the current one nor notify the app: the count below is 2,
  // one for the date and one for Paris.
  EXPECT_FALSE(host.execute({"time", "zone", "Nowhere/Else"}).ok);
  // The timer keeps its interval across the jump of the date; the app heard of both changes.
  EXPECT_EQ(dumpOf(host), "fake started=yes ticks=2 handed=0 time-changes=2 zone=\"Europe/Paris\"");

  EXPECT_TRUE(host.execute({"fake", "later"}).ok);
  // The work passes through the global queue and back to the main one. Settling waits for both
  // steps, so handed goes from 0 to 1 without a race, and a second settle finds nothing left to
  // run.
  Reply settle = host.execute({"settle"});
  EXPECT_EQ(settle.lines, std::vector<std::string>{"ran=yes"});
  EXPECT_EQ(dumpOf(host), "fake started=yes ticks=2 handed=1 time-changes=2 zone=\"Europe/Paris\"");
  EXPECT_EQ(host.execute({"settle"}).lines, std::vector<std::string>{"ran=no"});

  EXPECT_TRUE(host.execute({"libraries"}).ok);
  // The exception stays within its request: the host answers with the message and goes on to serve
  // the next ones.
  EXPECT_EQ(host.execute({"fake", "throw"}).error, "the host failed: boom");
  EXPECT_EQ(host.execute({"fake", "what"}).error, "fake: unknown command");
  EXPECT_EQ(host.execute({"advance"}).error, "malformed advance request");
  EXPECT_FALSE(host.execute({"advance", "-1"}).ok);
  EXPECT_FALSE(host.execute({"time", "set", "noon"}).ok);
  // A request without any words must be refused before its first word is looked at.
  EXPECT_FALSE(host.execute({}).ok);
  EXPECT_TRUE(host.execute({"quit"}).ok);
}

TEST_F(HostProcessTest, AHostThatIsNotThereDoesNotStart) {
  HostProcess host(options("nosuchhost"));
  std::string error;
  EXPECT_FALSE(host.start(&error));
  EXPECT_EQ(error, "no host named nosuchhost");
}

TEST_F(HostProcessTest, ASecondHostOfTheSameNameOnTheSameRootIsRefused) {
  // The first host has to stay alive through the second start, as it is the running one that
  // causes the refusal.
  HostProcess first(options());
  std::string error;
  ASSERT_TRUE(first.start(&error)) << error;
  HostProcess second(options());
  EXPECT_FALSE(second.start(&error));
  EXPECT_EQ(error, "fakehost is already running on this device root");
}

// What the device root holds when the host boots is what the process's platform answers.
TEST_F(HostProcessTest, BootsWithTheDeviceServicesOfTheRoot) {
  DeviceServices services;
  // These values differ from the defaults (a phone on 8.1), so the checks below cannot pass on a
  // host that ignored the file.
  services.idiom = DeviceIdiom::Pad;
  services.model = "iPad4,1";
  services.version = "7.1.2";
  services.installScheme("cydia");
  services.removeScheme("sms");
  std::string error;
  ASSERT_TRUE(saveDeviceServices(services, &error)) << error;
  const std::string served = root_ + "/issues.plist";
  std::ofstream(served) << "served bytes";
  ASSERT_TRUE(serveWebFile("https://example.com/issues.plist", served, &error)) << error;

  HostOptions o = options();
  // The boot count is handed in by whoever starts the host and is shown as given in the first dump
  // line.
  o.boots = 3;
  HostProcess host(o);
  ASSERT_TRUE(host.start(&error)) << error;
  EXPECT_EQ(host.execute({"dump"}).lines.at(0), "host fakehost boots=3");

  auto device = UIDevice::currentDevice();
  EXPECT_EQ(device->userInterfaceIdiom(), UIUserInterfaceIdiomPad);
  // The name is derived from the product type "iPad4,1" rather than stored.
  EXPECT_EQ(device->model(), "iPad");
  EXPECT_EQ(device->systemVersion(), "7.1.2");
  auto application = UIApplication::sharedApplication();
  // cydia opens because the root's file installs it and sms does not because the file removes it.
  // http is in neither list, so it shows that the platform's own schemes remain.
  EXPECT_TRUE(application->canOpenScheme("cydia"));
  EXPECT_FALSE(application->canOpenScheme("sms"));
  EXPECT_TRUE(application->canOpenScheme("http"));

  // The web answers what is served and nothing else; no command reaches the machine's shell.
  auto data = dataWithContentsOfURL(*NSURL::URLWithString("https://example.com/issues.plist"));
  ASSERT_TRUE(data);
  EXPECT_EQ(std::string(data->bytes().begin(), data->bytes().end()), "served bytes");
  EXPECT_FALSE(dataWithContentsOfURL(*NSURL::URLWithString("https://example.com/other")));
  ASSERT_TRUE(DeviceShell::installed());
  EXPECT_EQ(&shell(), DeviceShell::installed().get());
  // A Unix machine's shell would run "true" and return 0, so this status shows that the command
  // did not get there.
  EXPECT_EQ(shell().system("true"), kCommandNotFound);
}

// A bad file costs the user a line on the host's standard error, once, naming the file and why;
// the code that read it (the tweak) saw a missing file and said nothing.
TEST_F(HostProcessTest, NamesARefusedPreferenceFileOrFilterOnceOnItsStandardError) {
  const std::string preferences = "/var/mobile/Library/Preferences/com.pellworth.Zentak.plist";
  const std::string libraries = root_ + kDynamicLibrariesPath;
  fs::create_directories(root_ + "/var/mobile/Library/Preferences");
  fs::create_directories(libraries);
  // Opening a pipe for reading waits until someone writes to it, so a reader that did not check
  // the kind of file first would hang here instead of failing.
  ASSERT_EQ(::mkfifo((root_ + preferences).c_str(), 0644), 0);
  // The text is no loadable library, but the loader gives up at the filter beside it and does not
  // get that far.
  std::ofstream(libraries + "/Tweak.dylib") << "never loaded";
  ASSERT_EQ(::mkfifo((libraries + "/Tweak.plist").c_str(), 0644), 0);

  // Capturing starts before the host exists, so that the loader's line, written during start(), is
  // included.
  testing::internal::CaptureStderr();
  HostProcess host(options());
  std::string error;
  const bool started = host.start(&error);
  // Reads the same file three times, while the expected text holds a single line for it.
  for (int notification = 0; notification < 3; ++notification)
    EXPECT_EQ(PlistReadDictionaryFromFile(preferences), nullptr);  // as the tweak reads it
  // The capture ends before the assertion on started; leaving the test earlier would keep the
  // standard error redirected.
  const std::string lines = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(started) << error;
  EXPECT_EQ(lines,
            "zentak-host fakehost: loader: not loading Tweak.dylib: the filter Tweak.plist: it is not a regular file\n"
            "zentak-host fakehost: refused " + preferences + ": it is not a regular file; read as missing\n");
}

TEST(HostOptions, ParseAndRefuse) {
  std::string error;
  auto o = parseHostOptions({"--root", "/r", "--host", "springboard", "--ready-fd", "3", "--virtual-time", "12.5",
                             "--time-zone", "UTC", "--boots", "4"},
                            &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->root, "/r");
  EXPECT_EQ(o->hostName, "springboard");
  EXPECT_EQ(o->readyFd, 3);
  EXPECT_EQ(o->virtualTime, 12.5);
  EXPECT_EQ(o->timeZone, "UTC");
  EXPECT_EQ(o->boots, 4);
  // Without "--boots" the count is 1, the first boot.
  EXPECT_EQ(parseHostOptions({"--root", "/r", "--host", "x"}, &error)->boots, 1);
  // Each refusal breaks one rule: boots start at 1, the root is an absolute path, a host name
  // holds no path parts, the virtual time is a number, an unknown option is an error, and an
  // option needs its value.
  EXPECT_FALSE(parseHostOptions({"--root", "/r", "--host", "x", "--boots", "0"}, &error));
  EXPECT_FALSE(parseHostOptions({"--root", "relative", "--host", "x"}, &error));
  EXPECT_FALSE(parseHostOptions({"--root", "/r", "--host", "../x"}, &error));
  EXPECT_FALSE(parseHostOptions({"--root", "/r", "--host", "x", "--virtual-time", "soon"}, &error));
  EXPECT_FALSE(parseHostOptions({"--root", "/r", "--host", "x", "--extra"}, &error));
  EXPECT_FALSE(parseHostOptions({"--root"}, &error));
}

}  // namespace
