// Device-wide posts as the simulated device makes them: two other processes of one device root
// observe the name, as the home screen and the Clock app observe the settings notification that
// the Settings app posts (one of them answers); this process posts. Side by side with their floors,
// measured in the same run:
//   BM_DarwinPost            one post (p50 and p99), next to
//   BM_DatagramFloor         the datagrams a post must send at least: one per other process, on
//                            a socket opened once, to addresses known beforehand;
//   BM_DarwinPostToCallback  from a post to its callback on the main run loop of another process
//                            (p50 and p99), next to
//   BM_WakeupFloor           from a datagram to a thread of another process waiting for it.
#include "BenchSupport.h"
#include "foundation/DarwinNotify.h"
#include "foundation/DeviceFiles.h"
#include "foundation/RunLoop.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* kPingName = "com.pellworth.Zentak.bench.ping";
constexpr int kObservers = 2;

std::int64_t monotonicNanoseconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

bool readAll(int fd, void* data, std::size_t size) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::read(fd, bytes, size);
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void writeTime(int fd) {
  const std::int64_t now = monotonicNanoseconds();
  if (::write(fd, &now, sizeof now) != static_cast<ssize_t>(sizeof now)) ::_exit(3);
}

// ---------------------------------------------------------------------------------------------
// The other processes of the device

int g_replyFd = -1;  // in an observer process: where the ping callback writes its time

void ignore(CFNotificationCenterRef, void*, CFStringRef, const void*, CFDictionaryRef) {}
void answerPing(CFNotificationCenterRef, void*, CFStringRef, const void*, CFDictionaryRef) { writeTime(g_replyFd); }

[[noreturn]] void runObserver(bool answersPings, int readyFd) {
  setMainThreadToCurrent();
  CFNotificationCenterRef centre = CFNotificationCenterGetDarwinNotifyCenter();
  CFNotificationCenterAddObserver(centre, nullptr, answersPings ? &answerPing : &ignore, kPingName, nullptr,
                                  CFNotificationSuspensionBehaviorCoalesce);
  if (::write(readyFd, "x", 1) != 1) ::_exit(2);
  NSRunLoop::mainRunLoop().run();
  ::_exit(0);
}

// A thread of another process that waits for a datagram and writes the time it woke.
[[noreturn]] void runWakeupPeer(int socketFd, int replyFd) {
  char byte;
  while (::recv(socketFd, &byte, 1, 0) == 1) writeTime(replyFd);
  ::_exit(0);
}

class Device {
 public:
  static Device& shared() {
    static Device device;
    return device;
  }
  ~Device() {
    for (pid_t pid : children_) ::kill(pid, SIGKILL);
    for (pid_t pid : children_) ::waitpid(pid, nullptr, 0);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  int pingReplies() const { return pingReply_[0]; }
  int wakeupSocket() const { return wakeup_[0]; }
  int wakeupReplies() const { return wakeupReply_[0]; }
  const std::string& socketDirectory() const { return directory_; }
  const std::vector<pid_t>& observers() const { return observers_; }

 private:
  Device() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zk-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = pattern;
    directory_ = root_ + "/var/run/zentak-notify";
    DeviceRoot::set(root_);
    int ready[2];
    if (::pipe(ready) != 0 || ::pipe(pingReply_) != 0 || ::pipe(wakeupReply_) != 0 ||
        ::socketpair(AF_UNIX, SOCK_DGRAM, 0, wakeup_) != 0)
      std::abort();
    g_replyFd = pingReply_[1];
    for (int i = 0; i < kObservers; ++i) {
      const pid_t pid = ::fork();
      if (pid < 0) std::abort();
      if (pid == 0) runObserver(i == 0, ready[1]);
      observers_.push_back(pid);
      children_.push_back(pid);
    }
    const pid_t peer = ::fork();
    if (peer < 0) std::abort();
    if (peer == 0) runWakeupPeer(wakeup_[1], wakeupReply_[1]);
    children_.push_back(peer);
    for (int i = 0; i < kObservers; ++i) {
      char c;
      if (::read(ready[0], &c, 1) != 1) std::abort();
    }
  }

  std::string root_;
  std::string directory_;
  int pingReply_[2]{};
  int wakeup_[2]{};
  int wakeupReply_[2]{};
  std::vector<pid_t> observers_;
  std::vector<pid_t> children_;
};

// ---------------------------------------------------------------------------------------------

// One round: `sendPing` makes the observers' processes receive the ping by some means; the
// round answers how long that call took and when the answering observer's callback ran. Rounds
// follow one another, each after the last callback, so every post finds the device idle, as a
// settings change does.
struct Round {
  std::int64_t sent;    // nanoseconds inside sendPing
  std::int64_t called;  // nanoseconds from its start to the callback
};

template <class Send>
bool pingRound(const Device& device, Send&& sendPing, Round& round) {
  const std::int64_t start = monotonicNanoseconds();
  sendPing();
  round.sent = monotonicNanoseconds() - start;
  std::int64_t called = 0;
  if (!readAll(device.pingReplies(), &called, sizeof called)) return false;
  round.called = called - start;
  return true;
}

enum class Figure { Sent, Called };

template <class Send>
void measureRounds(benchmark::State& state, Figure figure, Send&& sendPing) {
  const Device& device = Device::shared();
  std::vector<std::int64_t> samples;
  for (auto _ : state) {
    Round round{};
    if (!pingRound(device, sendPing, round)) {
      state.SkipWithError("observer gone");
      break;
    }
    const std::int64_t sample = figure == Figure::Sent ? round.sent : round.called;
    samples.push_back(sample);
    state.SetIterationTime(static_cast<double>(sample) / 1e9);
  }
  zk::bench::reportPercentiles(state, std::move(samples));
}

void postPing() {
  CFNotificationCenterPostNotification(CFNotificationCenterGetDarwinNotifyCenter(), kPingName, nullptr, nullptr, true);
}

void BM_DarwinPost(benchmark::State& state) { measureRounds(state, Figure::Sent, postPing); }
ZK_BENCHMARK(BM_DarwinPost)->UseManualTime();

void BM_DatagramFloor(benchmark::State& state) {
  const Device& device = Device::shared();
  std::vector<sockaddr_un> peers;
  for (pid_t pid : device.observers()) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = device.socketDirectory() + "/" + std::to_string(pid) + ".sock";
    if (path.size() >= sizeof addr.sun_path) {
      state.SkipWithError("socket path too long");
      return;
    }
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    peers.push_back(addr);
  }
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  const std::size_t length = std::strlen(kPingName);
  measureRounds(state, Figure::Sent, [&] {
    for (const sockaddr_un& addr : peers)
      ::sendto(fd, kPingName, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  });
  ::close(fd);
}
ZK_BENCHMARK(BM_DatagramFloor)->UseManualTime();

void BM_DarwinPostToCallback(benchmark::State& state) { measureRounds(state, Figure::Called, postPing); }
ZK_BENCHMARK(BM_DarwinPostToCallback)->UseManualTime();

void BM_WakeupFloor(benchmark::State& state) {
  const Device& device = Device::shared();
  std::vector<std::int64_t> samples;
  for (auto _ : state) {
    const std::int64_t start = monotonicNanoseconds();
    if (::write(device.wakeupSocket(), "x", 1) != 1) state.SkipWithError("peer gone");
    std::int64_t woke = 0;
    if (!readAll(device.wakeupReplies(), &woke, sizeof woke)) state.SkipWithError("peer gone");
    samples.push_back(woke - start);
    state.SetIterationTime(static_cast<double>(woke - start) / 1e9);
  }
  zk::bench::reportPercentiles(state, std::move(samples));
}
ZK_BENCHMARK(BM_WakeupFloor)->UseManualTime();

}  // namespace
