#include "foundation/DarwinNotify.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/RunLoop.h"
#include "foundation/URL.h"
#include "TempDeviceRoot.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

class Concurrency : public testing::Test {
 protected:
  void SetUp() override {
    clock_ = useVirtualClock(0);
    setMainThreadToCurrent();
  }
  std::shared_ptr<VirtualClock> clock_;
};

// The information alert's shape: each tick hands work to the global queue, which hands its result
// back to the main queue; a virtual-time run waits for the work in flight.
TEST_F(Concurrency, GlobalQueueWorkIsHandedBackToTheMainQueueWithinTheRun) {
  std::vector<int> applied;  // main thread only
  std::atomic<int> onWorkers{0};
  std::atomic<bool> workerWasMain{false};
  int tick = 0;
  NSTimer::scheduledTimerWithTimeInterval(1.0, true, [&](NSTimer& t) {
    const int n = ++tick;
    if (n == 5) t.invalidate();
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [&, n] {
      if (isMainThread()) workerWasMain = true;
      ++onWorkers;
      dispatch_async(dispatch_get_main_queue(), [&, n] {
        EXPECT_TRUE(isMainThread());
        applied.push_back(n);
      });
    });
  });
  NSRunLoop::mainRunLoop().runFor(3.0);
  EXPECT_EQ(applied, (std::vector<int>{1, 2, 3}));  // every tick's result is in by the end of the run
  NSRunLoop::mainRunLoop().runFor(10.0);
  EXPECT_EQ(applied, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(onWorkers.load(), 5);
  EXPECT_FALSE(workerWasMain.load());
}

TEST_F(Concurrency, ManyWorkersHandOverAndDelaysScheduledOffTheMainThreadRunInVirtualTime) {
  std::vector<int> done;
  for (int i = 0; i < 64; ++i) {
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [&, i] {
      dispatch_after(dispatch_time(DISPATCH_TIME_NOW, NSEC_PER_SEC), dispatch_get_main_queue(), [&, i] { done.push_back(i); });
    });
  }
  NSRunLoop::mainRunLoop().runUntilIdle();
  EXPECT_TRUE(done.empty());
  NSRunLoop::mainRunLoop().runFor(1.0);
  EXPECT_EQ(done.size(), 64u);
}

// Blocks that wait for each other need a worker each, also when an idle worker is already there:
// queued faster than that worker wakes, they must not all be left to it.
TEST_F(Concurrency, BlocksQueuedTogetherRunTogetherWhenAWorkerIsAlreadyIdle) {
  dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [] {});
  NSRunLoop::mainRunLoop().runUntilIdle();  // that worker is idle now
  constexpr int kBlocks = 3;
  std::atomic<int> running{0};
  std::atomic<int> finished{0};
  for (int i = 0; i < kBlocks; ++i) {
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [&] {
      ++running;
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (running.load() < kBlocks && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
      if (running.load() == kBlocks) ++finished;
    });
  }
  NSRunLoop::mainRunLoop().runUntilIdle();
  EXPECT_EQ(finished.load(), kBlocks);
}

TEST_F(Concurrency, TimersAddedFromAnotherThreadToTheMainLoopFireOnTheMainThread) {
  std::atomic<int> fired{0};
  std::thread([&] {
    auto timer = NSTimer::timerWithTimeInterval(1, false, [&](NSTimer&) {
      EXPECT_TRUE(isMainThread());
      ++fired;
    });
    NSRunLoop::mainRunLoop().addTimer(timer, NSDefaultRunLoopMode);
  }).join();
  NSRunLoop::mainRunLoop().runFor(1);
  EXPECT_EQ(fired.load(), 1);
}

TEST_F(Concurrency, NotificationsPostedOnWorkersAreDeliveredOnThoseThreads) {
  auto center = NSNotificationCenter::defaultCenter();
  std::atomic<int> received{0};
  id token = center->addObserverForName("zentakProgressChanged", nullptr, [&](const NSNotification&) { ++received; });
  std::vector<std::thread> posters;
  for (int i = 0; i < 4; ++i)
    posters.emplace_back([&] {
      for (int k = 0; k < 100; ++k) center->postNotificationName("zentakProgressChanged", nullptr);
    });
  for (auto& t : posters) t.join();
  EXPECT_EQ(received.load(), 400);
  center->removeObserver(token);
}

std::atomic<int> g_darwinCalls{0};
std::atomic<bool> g_darwinOffMain{false};
void onDarwin(CFNotificationCenterRef, void*, CFStringRef, const void*, CFDictionaryRef) {
  if (!isMainThread()) g_darwinOffMain = true;
  ++g_darwinCalls;
}

// Posts from other threads reach the receiving side, and callbacks run on the main run loop.
TEST_F(Concurrency, DarwinCallbacksRunOnTheMainThreadWhateverThreadPosted) {
  TempDeviceRoot root;
  auto centre = CFNotificationCenterGetDarwinNotifyCenter();
  CFNotificationCenterAddObserver(centre, nullptr, &onDarwin, "com.pellworth.Zentak.notify", nullptr,
                                  CFNotificationSuspensionBehaviorCoalesce);
  std::thread([&] {
    CFNotificationCenterPostNotification(centre, "com.pellworth.Zentak.notify", nullptr, nullptr, true);
  }).join();
  NSRunLoop::mainRunLoop().runUntilIdle();
  EXPECT_EQ(g_darwinCalls.load(), 1);
  EXPECT_FALSE(g_darwinOffMain.load());
  DarwinNotify::stopListening();
}

// Posts from many threads share one sending socket and one list of peers: another process of the
// device (here a socket bound under a live process's id) receives each post exactly once.
TEST_F(Concurrency, DarwinPostsFromManyThreadsEachReachAnotherProcessOnce) {
  TempDeviceRoot root;
  const std::string directory = root.host("/var/run/zentak-notify");
  std::filesystem::create_directories(directory);
  const int peer = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string path = directory + "/" + std::to_string(::getppid()) + ".sock";
  ASSERT_LT(path.size(), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(::bind(peer, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

  constexpr int kThreads = 4, kPosts = 50;
  std::atomic<int> received{0};
  // The peer's queue holds few datagrams: it is read while the posts are made, until "end".
  std::thread reader([&] {
    char buffer[64];
    for (;;) {
      const ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
      if (n <= 0 || std::string_view(buffer, static_cast<std::size_t>(n)) == "end") return;
      received.fetch_add(1);
    }
  });
  auto centre = CFNotificationCenterGetDarwinNotifyCenter();
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([&] {
      for (int i = 0; i < kPosts; ++i)
        CFNotificationCenterPostNotification(centre, "com.pellworth.Zentak.notify", nullptr, nullptr, true);
    });
  for (auto& t : posters) t.join();
  CFNotificationCenterPostNotification(centre, "end", nullptr, nullptr, true);
  reader.join();
  ::close(peer);
  EXPECT_EQ(received.load(), kThreads * kPosts);
}

// A one-request HTTP server on the loopback address, answering each connection with the next
// canned response.
class LoopbackServer {
 public:
  explicit LoopbackServer(std::vector<std::string> responses) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      ADD_FAILURE() << "no loopback socket";
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this, responses = std::move(responses)] {
      for (const std::string& response : responses) {
        const int client = ::accept(fd_, nullptr, nullptr);
        if (client < 0) return;
        char request[4096];
        [[maybe_unused]] ssize_t n = ::recv(client, request, sizeof request, 0);  // one small request
        [[maybe_unused]] ssize_t w = ::write(client, response.data(), response.size());  // (send is the runtime's)
        ::close(client);
      }
    });
  }
  ~LoopbackServer() {
    thread_.join();
    ::close(fd_);
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

std::string httpResponse(const std::string& status, const std::string& extraHeaders, const std::string& body) {
  return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extraHeaders +
         "Connection: close\r\n\r\n" + body;
}

// The default reader's http path, against a server on this machine only.
TEST(HttpReads, AListIsReadWholeAndFailuresAndRedirectsOffHttpGiveNothing) {
  for (const char* proxy : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) ::unsetenv(proxy);  // straight to 127.0.0.1
  auto list = PlistSerialize(NSDictionary::make({{"issues", NSStr("Known issue")}}), PlistFormat::XML);
  ASSERT_TRUE(list);
  LoopbackServer server({httpResponse("200 OK", "", std::string(list->begin(), list->end())),
                         httpResponse("404 Not Found", "", "missing"),
                         httpResponse("302 Found", "Location: file:///etc/passwd\r\n", "")});
  auto dict = dictionaryWithContentsOfURL(*NSURL::URLWithString(server.url("/issues.plist")));
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ(stringOf(dict->objectForKey("issues")), "Known issue");
  EXPECT_EQ(dataWithContentsOfURL(*NSURL::URLWithString(server.url("/missing"))), nullptr);
  EXPECT_EQ(dataWithContentsOfURL(*NSURL::URLWithString(server.url("/elsewhere"))), nullptr);
}

}  // namespace
