#include "host/HostProcess.h"

#include "FakeHost.h"
#include "foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zk::device;
namespace fs = std::filesystem;

ZK_REGISTER_HOST_APP("fakehost", FakeHostApp)

namespace {

class HostProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/zk-host-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root_ = tmpl;
  }
  void TearDown() override { fs::remove_all(root_); }
  HostOptions options(const std::string& name = "fakehost") {
    HostOptions o;
    o.root = root_;
    o.hostName = name;
    o.virtualTime = 1000.0;
    o.timeZone = "UTC";
    return o;
  }
  static std::string dumpOf(HostProcess& host) {
    Reply r = host.execute({"dump"});
    return r.ok && !r.lines.empty() ? r.lines[0] : "(" + r.error + ")";
  }
  std::string root_;
};

TEST_F(HostProcessTest, AnswersItsControlWordsAndHandsTheRestToTheApp) {
  HostProcess host(options());
  std::string error;
  ASSERT_TRUE(host.start(&error)) << error;
  EXPECT_EQ(fs::status(fs::path(host.socketPath()).parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);

  Reply info = host.execute({"info"});
  ASSERT_TRUE(info.ok);
  EXPECT_EQ(info.lines, (std::vector<std::string>{"name=fakehost", "bundle=com.example.fake", "executable=Fake",
                                                   "home-screen=no", "commands=fake"}));
  EXPECT_EQ(dumpOf(host), "fake started=yes ticks=0 handed=0 time-changes=0 zone=\"UTC\"");

  EXPECT_TRUE(host.execute({"fake", "timer"}).ok);
  EXPECT_TRUE(host.execute({"advance", "2.5"}).ok);
  EXPECT_EQ(Clock::current().now(), 1002.5);
  EXPECT_EQ(dumpOf(host), "fake started=yes ticks=2 handed=0 time-changes=0 zone=\"UTC\"");

  Reply set = host.execute({"time", "set", "5000"});
  ASSERT_TRUE(set.ok);
  EXPECT_EQ(set.lines, std::vector<std::string>{"now=5000"});
  EXPECT_TRUE(host.execute({"time", "zone", "Europe/Paris"}).ok);
  EXPECT_FALSE(host.execute({"time", "zone", "Nowhere/Else"}).ok);
  // The timer caught up once after the jump; the app heard of both changes.
  EXPECT_EQ(dumpOf(host), "fake started=yes ticks=3 handed=0 time-changes=2 zone=\"Europe/Paris\"");

  EXPECT_TRUE(host.execute({"fake", "later"}).ok);
  Reply settle = host.execute({"settle"});
  EXPECT_EQ(settle.lines, std::vector<std::string>{"ran=yes"});
  EXPECT_EQ(dumpOf(host), "fake started=yes ticks=3 handed=1 time-changes=2 zone=\"Europe/Paris\"");
  EXPECT_EQ(host.execute({"settle"}).lines, std::vector<std::string>{"ran=no"});

  EXPECT_TRUE(host.execute({"libraries"}).ok);
  EXPECT_EQ(host.execute({"fake", "throw"}).error, "the host failed: boom");
  EXPECT_EQ(host.execute({"fake", "what"}).error, "fake: unknown command");
  EXPECT_EQ(host.execute({"advance"}).error, "malformed advance request");
  EXPECT_FALSE(host.execute({"advance", "-1"}).ok);
  EXPECT_FALSE(host.execute({"time", "set", "noon"}).ok);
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
  HostProcess first(options());
  std::string error;
  ASSERT_TRUE(first.start(&error)) << error;
  HostProcess second(options());
  EXPECT_FALSE(second.start(&error));
  EXPECT_EQ(error, "fakehost is already running on this device root");
}

TEST(HostOptions, ParseAndRefuse) {
  std::string error;
  auto o = parseHostOptions({"--root", "/r", "--host", "springboard", "--ready-fd", "3", "--virtual-time", "12.5",
                             "--time-zone", "UTC"},
                            &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->root, "/r");
  EXPECT_EQ(o->hostName, "springboard");
  EXPECT_EQ(o->readyFd, 3);
  EXPECT_EQ(o->virtualTime, 12.5);
  EXPECT_EQ(o->timeZone, "UTC");
  EXPECT_FALSE(parseHostOptions({"--root", "relative", "--host", "x"}, &error));
  EXPECT_FALSE(parseHostOptions({"--root", "/r", "--host", "../x"}, &error));
  EXPECT_FALSE(parseHostOptions({"--root", "/r", "--host", "x", "--virtual-time", "soon"}, &error));
  EXPECT_FALSE(parseHostOptions({"--root", "/r", "--host", "x", "--extra"}, &error));
  EXPECT_FALSE(parseHostOptions({"--root"}, &error));
}

}  // namespace
