#include "foundation/DarwinNotify.h"

#include "foundation/DeviceFiles.h"
#include "foundation/internal/DarwinPeers.h"
#include "foundation/internal/RunLoopState.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Every process of one simulated device that observes a name has a datagram socket in one
// owner-only directory under the device root, named after its process id. A post sends the name
// to every other socket there (DarwinPeers); a receiving thread takes arrivals into the pending
// list and wakes the main run loop, which runs the callbacks. The posting process gets its own
// posts directly.

struct __CFNotificationCenter {
  int unused;
};

namespace {

constexpr const char* kDirectory = "/var/run/zentak-notify";
constexpr std::size_t kMaxName = 4096;

struct Observer {
  std::uint64_t token;
  const void* observer;
  CFNotificationCallback callback;
  std::string name;
};

struct DarwinState {
  std::mutex m;
  std::vector<Observer> observers;
  std::uint64_t nextToken = 1;
  std::vector<std::string> pending;  // distinct names, in order of arrival
  // Listening:
  int socketFd = -1;
  int wakeFd = -1;  // tells the receiving thread to end
  std::string socketPath;  // host path of this process's socket
  std::string socketName;  // its file name, which posts skip
  std::string root;        // the device root it listens under
  std::thread receiver;
  // Sending, with a lock of its own: posts never hold the lock above while they send.
  zk::foundation::DarwinPeers peers;
};

DarwinState* g_state = new DarwinState;
// Apart from the state: the listener is called without any lock held, and may post again.
std::mutex* g_listenerLock = new std::mutex;
std::function<void(const std::string&)>* g_postListener = new std::function<void(const std::string&)>;  // never freed: the receiving thread may outlive statics
std::atomic<bool> g_hasPending{false};
__CFNotificationCenter g_center{0};

// A forked child is not listening: it must not read the parent's socket, and the receiving thread
// did not come along.
void lockForFork() {
  g_state->m.lock();
  g_state->peers.lockForFork();
}
void unlockAfterFork() {
  g_state->peers.unlockAfterFork();
  g_state->m.unlock();
}
void freshStateInChild() {
  DarwinState* old = g_state;
  if (old->socketFd >= 0) ::close(old->socketFd);
  if (old->wakeFd >= 0) ::close(old->wakeFd);
  old->peers.resetInChild();
  old->m.unlock();
  g_state = new DarwinState;  // the old state is left behind on purpose
  g_hasPending.store(false);
}
[[maybe_unused]] const int g_forkHandlers = pthread_atfork(&lockForFork, &unlockAfterFork, &freshStateInChild);

std::string directoryUnder(const std::string& root) { return root + kDirectory; }

bool observedLocked(const DarwinState& st, std::string_view name) {
  return std::any_of(st.observers.begin(), st.observers.end(), [&](const Observer& o) { return o.name == name; });
}

void addPendingLocked(DarwinState& st, std::string name) {
  if (std::find(st.pending.begin(), st.pending.end(), name) == st.pending.end()) st.pending.push_back(std::move(name));
  g_hasPending.store(true);
}

// With the lock held: everything already queued on the socket joins the pending list.
void drainSocketLocked(DarwinState& st) {
  if (st.socketFd < 0) return;
  char buffer[kMaxName + 1];
  for (;;) {
    const ssize_t n = ::recv(st.socketFd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return;
    // A name is text without NUL bytes; anything else is not one of ours and is dropped.
    if (n == 0 || static_cast<std::size_t>(n) > kMaxName || std::memchr(buffer, '\0', static_cast<std::size_t>(n))) continue;
    std::string name(buffer, static_cast<std::size_t>(n));
    if (observedLocked(st, name)) addPendingLocked(st, std::move(name));
  }
}

void receiveLoop(DarwinState* st, int socketFd, int wakeFd) {
  zk::foundation::markHelperThread();
  for (;;) {
    pollfd fds[2] = {{socketFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const int r = ::poll(fds, 2, -1);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 || (fds[1].revents & POLLIN)) return;
    if (fds[0].revents & (POLLERR | POLLNVAL)) return;
    bool arrived;
    {
      std::lock_guard guard(st->m);
      drainSocketLocked(*st);
      arrived = !st->pending.empty();
    }
    if (arrived) zk::foundation::wakeMain();
  }
}

// Creates `path` and its missing parents owner-only; the last one must end up a real directory of
// this user that nobody else can enter.
bool makeOwnerOnlyDirectory(const std::string& path) {
  for (std::size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/') continue;
    const std::string prefix = path.substr(0, pos);
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0) return false;
  return true;
}

void stopListeningLocked(DarwinState& st, std::unique_lock<std::mutex>& lock) {
  if (st.socketFd < 0) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t w = ::write(st.wakeFd, &one, sizeof one);
  std::thread receiver = std::move(st.receiver);
  lock.unlock();
  if (receiver.joinable()) receiver.join();
  lock.lock();
  ::close(st.socketFd);
  ::close(st.wakeFd);
  ::unlink(st.socketPath.c_str());
  st.socketFd = st.wakeFd = -1;
  st.socketPath.clear();
  st.socketName.clear();
  st.root.clear();
}

void removeSocketAtExit() {
  // Only the file: the thread and descriptors end with the process.
  DarwinState* st = g_state;
  if (st->socketFd >= 0 && !st->socketPath.empty()) ::unlink(st->socketPath.c_str());
}

void startListeningLocked(DarwinState& st, std::unique_lock<std::mutex>& lock) {
  const std::string root = DeviceRoot::get();
  if (root.empty()) return;
  if (st.socketFd >= 0 && st.root == root) return;
  stopListeningLocked(st, lock);
  const std::string directory = directoryUnder(root);
  if (!makeOwnerOnlyDirectory(directory)) return;
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  const int dirFd = ::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  const std::string name = std::to_string(::getpid()) + ".sock";
  const std::string fullPath = directory + "/" + name;
  ::unlink(fullPath.c_str());  // left by an earlier process with this id
  sockaddr_un addr;
  const bool bound = zk::foundation::socketAddress(addr, dirFd, directory, name) &&
                     ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  if (dirFd >= 0) ::close(dirFd);
  if (!bound) {
    ::close(fd);
    return;
  }
  ::chmod(fullPath.c_str(), 0600);
  const int buffer = 1 << 20;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
  const int wakeFd = ::eventfd(0, EFD_CLOEXEC);
  if (wakeFd < 0) {
    ::close(fd);
    ::unlink(fullPath.c_str());
    return;
  }
  st.socketFd = fd;
  st.wakeFd = wakeFd;
  st.socketPath = fullPath;
  st.socketName = name;
  st.root = root;
  st.receiver = std::thread(receiveLoop, &st, fd, wakeFd);
  static const int registered = std::atexit(&removeSocketAtExit);
  (void)registered;
}

}  // namespace

namespace zk::foundation {
bool darwinHasPending() { return g_hasPending.load(); }
}  // namespace zk::foundation

CFNotificationCenterRef CFNotificationCenterGetDarwinNotifyCenter() { return &g_center; }

void CFNotificationCenterAddObserver(CFNotificationCenterRef center, const void* observer,
                                     CFNotificationCallback callback, CFStringRef name, const void*,
                                     CFNotificationSuspensionBehavior) {
  // This centre needs a name; an observer of "everything" is not something it offers.
  if (center != &g_center || callback == nullptr || name == nullptr) return;
  DarwinState& st = *g_state;
  std::unique_lock lock(st.m);
  st.observers.push_back({st.nextToken++, observer, callback, name});
  startListeningLocked(st, lock);
}

void CFNotificationCenterRemoveEveryObserver(CFNotificationCenterRef center, const void* observer) {
  if (center != &g_center) return;
  DarwinState& st = *g_state;
  std::lock_guard guard(st.m);
  std::erase_if(st.observers, [&](const Observer& o) { return o.observer == observer; });
}

void CFNotificationCenterPostNotification(CFNotificationCenterRef center, CFStringRef name, const void*,
                                          CFDictionaryRef, bool) {
  if (center != &g_center || name == nullptr) return;
  const std::string_view text = name;
  if (text.empty() || text.size() > kMaxName) return;
  DarwinState& st = *g_state;
  const std::string& root = DeviceRoot::get();
  std::string ownSocket;
  bool local;
  {
    std::lock_guard guard(st.m);
    local = observedLocked(st, text);
    if (local) addPendingLocked(st, std::string(text));
    ownSocket = st.socketName;
  }
  if (local) zk::foundation::wakeMain();
  if (!root.empty()) st.peers.post(directoryUnder(root), ownSocket, text);
  std::function<void(const std::string&)> listener;
  {
    std::lock_guard guard(*g_listenerLock);
    listener = *g_postListener;
  }
  if (listener) listener(std::string(text));
}

namespace DarwinNotify {

void startListening() {
  DarwinState& st = *g_state;
  std::unique_lock lock(st.m);
  startListeningLocked(st, lock);
}

void stopListening() {
  DarwinState& st = *g_state;
  std::unique_lock lock(st.m);
  stopListeningLocked(st, lock);
}

void setPostListener(std::function<void(const std::string& name)> listener) {
  std::lock_guard guard(*g_listenerLock);
  *g_postListener = std::move(listener);
}

int deliverPending() {
  DarwinState& st = *g_state;
  std::vector<std::string> names;
  {
    std::lock_guard guard(st.m);
    drainSocketLocked(st);
    names.swap(st.pending);
    g_hasPending.store(false);
  }
  int ran = 0;
  for (const std::string& name : names) {
    std::vector<Observer> targets;
    {
      std::lock_guard guard(st.m);
      for (const Observer& o : st.observers)
        if (o.name == name) targets.push_back(o);
    }
    for (const Observer& o : targets) {
      {
        // A callback may remove observers that were to be called after it.
        std::lock_guard guard(st.m);
        if (std::none_of(st.observers.begin(), st.observers.end(), [&](const Observer& x) { return x.token == o.token; }))
          continue;
      }
      o.callback(&g_center, const_cast<void*>(o.observer), name.c_str(), nullptr, nullptr);
      ++ran;
    }
  }
  return ran;
}

}  // namespace DarwinNotify
