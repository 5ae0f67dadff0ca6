#include "foundation/DarwinNotify.h"

#include "foundation/RunLoop.h"
#include "TempDeviceRoot.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* kName = "com.pellworth.Zentak.notify";
const std::string kDirectory = "/var/run/zentak-notify";

std::vector<std::string> g_received;
const void* g_lastObserver = nullptr;

void record(CFNotificationCenterRef center, void* observer, CFStringRef name, const void* object, CFDictionaryRef info) {
  EXPECT_EQ(center, CFNotificationCenterGetDarwinNotifyCenter());
  EXPECT_EQ(object, nullptr);  // only the name travels
  EXPECT_EQ(info, nullptr);
  g_lastObserver = observer;
  g_received.emplace_back(name);
}

std::vector<const void*> g_observers;  // every observer a test added, removed after it

void observe(const char* name, const void* observer = nullptr) {
  g_observers.push_back(observer);
  CFNotificationCenterAddObserver(CFNotificationCenterGetDarwinNotifyCenter(), observer, &record, name, nullptr,
                                  CFNotificationSuspensionBehaviorCoalesce);
}

void post(const char* name) {
  int object = 0;
  CFNotificationCenterPostNotification(CFNotificationCenterGetDarwinNotifyCenter(), name, &object, nullptr, true);
}

// One byte over a pipe, for handshakes between the test and its child process.
void signal(int fd) { ASSERT_EQ(::write(fd, "x", 1), 1); }
bool await(int fd) {
  char c;
  return ::read(fd, &c, 1) == 1;
}

// A process of the same device, forked before this one starts its receiving thread, that starts
// observing kName when told to, and exits 0 when the posts made before finish() reached it.
class ListeningChild {
 public:
  ListeningChild() {
    if (::pipe(go_) != 0 || ::pipe(ready_) != 0 || ::pipe(posted_) != 0) ADD_FAILURE() << "no pipes";
    pid_ = ::fork();
    if (pid_ == 0) run();
  }
  void listen() {
    signal(go_[1]);
    ASSERT_TRUE(await(ready_[0]));
  }
  int finish() {
    signal(posted_[1]);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  [[noreturn]] void run() {
    if (!await(go_[0])) ::_exit(2);
    setMainThreadToCurrent();
    observe(kName);
    if (::write(ready_[1], "x", 1) != 1 || !await(posted_[0])) ::_exit(3);
    NSRunLoop::mainRunLoop().runUntilIdle();
    ::_exit(g_received == std::vector<std::string>{kName} ? 0 : 4);
  }

  int go_[2]{}, ready_[2]{}, posted_[2]{};
  pid_t pid_ = -1;
};

class DarwinNotifyTest : public testing::Test {
 protected:
  void SetUp() override {
    useVirtualClock(0);
    setMainThreadToCurrent();
    g_received.clear();
  }
  // The centre is the process's: an observer left behind would hear the next test's posts.
  void TearDown() override {
    for (const void* observer : g_observers)
      CFNotificationCenterRemoveEveryObserver(CFNotificationCenterGetDarwinNotifyCenter(), observer);
    g_observers.clear();
    DarwinNotify::deliverPending();
    DarwinNotify::stopListening();
  }
  TempDeviceRoot root_;
};

TEST_F(DarwinNotifyTest, APostReachesThePostingProcessOnTheMainRunLoopAndPostsMerge) {
  int tag = 0;
  observe(kName, &tag);
  observe("other");
  post(kName);
  post(kName);
  EXPECT_TRUE(g_received.empty());  // callbacks run on the run loop, not inside the post
  NSRunLoop::mainRunLoop().runUntilIdle();
  EXPECT_EQ(g_received, (std::vector<std::string>{kName}));
  EXPECT_EQ(g_lastObserver, &tag);
  post("unobserved");
  EXPECT_EQ(DarwinNotify::deliverPending(), 0);
}

// What the process posts is told to its listener at once, observed or not, every post (those the
// deliveries merge too), until the listener is taken away; a listener may post again.
TEST_F(DarwinNotifyTest, ThePostListenerHearsEveryPostOfThisProcess) {
  std::vector<std::string> heard;
  DarwinNotify::setPostListener([&](const std::string& name) {
    heard.push_back(name);
    if (name == "again") post("echo");
  });
  int mine = 0;
  observe("listened", &mine);
  post("listened");
  post("listened");
  post("unobserved");
  post("");  // no name, no post
  post("again");
  EXPECT_EQ(heard, (std::vector<std::string>{"listened", "listened", "unobserved", "again", "echo"}));
  DarwinNotify::setPostListener({});
  post("listened");
  EXPECT_EQ(heard.size(), 5u);
  NSRunLoop::mainRunLoop().runUntilIdle();
  EXPECT_EQ(g_received, (std::vector<std::string>{"listened"}));
  CFNotificationCenterRemoveEveryObserver(CFNotificationCenterGetDarwinNotifyCenter(), &mine);
}

TEST_F(DarwinNotifyTest, RemovedObserversGetNothing) {
  int a = 0, b = 0;
  observe(kName, &a);
  observe(kName, &b);
  CFNotificationCenterRemoveEveryObserver(CFNotificationCenterGetDarwinNotifyCenter(), &a);
  post(kName);
  EXPECT_EQ(DarwinNotify::deliverPending(), 1);
  EXPECT_EQ(g_lastObserver, &b);
}

TEST_F(DarwinNotifyTest, APostFromAnotherProcessReachesTheObserver) {
  int go[2], done[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t child = ::fork();  // before this process starts its receiving thread
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!await(go[0])) ::_exit(2);
    post(kName);
    post("com.example.unrelated");
    ::_exit(::write(done[1], "x", 1) == 1 ? 0 : 3);
  }
  observe(kName);
  signal(go[1]);
  ASSERT_TRUE(await(done[0]));
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(DarwinNotify::deliverPending(), 1);
  EXPECT_EQ(g_received, (std::vector<std::string>{kName}));
}

// A process that starts listening receives every later post, whatever this process had already
// learnt of the device's other processes, and even when the meeting place was made anew.
struct BeforeTheChildListens {
  const char* what;
  void (*act)(const TempDeviceRoot& root);
};

class ObserverInAnotherProcess : public DarwinNotifyTest, public testing::WithParamInterface<BeforeTheChildListens> {};

TEST_P(ObserverInAnotherProcess, ReceivesThisProcesssPost) {
  ListeningChild child;  // before this process starts its receiving thread
  GetParam().act(root_);
  child.listen();
  post(kName);
  EXPECT_EQ(child.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    DarwinNotifyTest, ObserverInAnotherProcess,
    testing::Values(BeforeTheChildListens{"Nothing", [](const TempDeviceRoot&) {}},
                    BeforeTheChildListens{"APostThatFoundTheOthers",
                                          [](const TempDeviceRoot&) {
                                            observe("other");
                                            post(kName);
                                          }},
                    BeforeTheChildListens{"APostThenTheMeetingPlaceMadeAnew",
                                          [](const TempDeviceRoot& root) {
                                            observe("other");
                                            post(kName);
                                            std::filesystem::remove_all(root.host(kDirectory));
                                            ASSERT_EQ(::mkdir(root.host(kDirectory).c_str(), 0700), 0);
                                            post(kName);  // finds the new place empty
                                          }}),
    [](const testing::TestParamInfo<BeforeTheChildListens>& info) { return std::string(info.param.what); });

TEST_F(DarwinNotifyTest, TheMeetingPlaceIsOwnerOnlyAndStaleSocketsAreCleared) {
  observe(kName);
  struct stat st{};
  ASSERT_EQ(::stat(root_.host(kDirectory).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  const std::string own = root_.host(kDirectory) + "/" + std::to_string(::getpid()) + ".sock";
  ASSERT_EQ(::stat(own.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Sockets bound once with nobody behind them now: a process that died without cleaning up is
  // cleared; a live process's socket that refuses is one being bound at that moment, and stays.
  struct Refusing {
    std::string file;
    bool kept;
  };
  const std::vector<Refusing> refusing = {
      {"999999999.sock", false},
      {"not-a-process.sock", false},
      {std::to_string(::getppid()) + ".sock", true},
  };
  for (const Refusing& r : refusing) {
    const std::string path = root_.host(kDirectory) + "/" + r.file;
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
  }
  post(kName);
  for (const Refusing& r : refusing)
    EXPECT_EQ(::stat((root_.host(kDirectory) + "/" + r.file).c_str(), &st) == 0, r.kept) << r.file;
  EXPECT_EQ(DarwinNotify::deliverPending(), 1);

  DarwinNotify::stopListening();
  EXPECT_NE(::stat(own.c_str(), &st), 0);
}

}  // namespace
