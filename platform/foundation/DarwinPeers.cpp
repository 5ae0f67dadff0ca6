#include "foundation/internal/DarwinPeers.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace zk::foundation {

namespace {

// Sockets coming and going.
constexpr std::uint32_t kWatchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;

constexpr std::string_view kSocketSuffix = ".sock";

bool isSocketFile(const std::string& file) { return file.size() > kSocketSuffix.size() && file.ends_with(kSocketSuffix); }

// Whether the process a socket file is named after has ended. A refused socket of a live process
// is one that is being bound right now (its file exists a moment before it accepts datagrams):
// removing it would cut that process off from every later post. A file named after no process id
// is not one of ours, and is removed as before.
bool ownerHasEnded(const std::string& file) {
  const std::string digits = file.substr(0, file.size() - kSocketSuffix.size());
  char* end = nullptr;
  errno = 0;
  const long pid = std::strtol(digits.c_str(), &end, 10);
  if (end == digits.c_str() || *end != '\0' || errno == ERANGE || pid <= 0 || pid > INT_MAX) return true;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void closeIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

bool socketAddress(sockaddr_un& addr, int directoryFd, const std::string& directory, const std::string& name) {
  std::string path = directory + "/" + name;
  if (path.size() >= sizeof addr.sun_path && directoryFd >= 0)
    path = "/proc/self/fd/" + std::to_string(directoryFd) + "/" + name;
  if (path.size() >= sizeof addr.sun_path) return false;
  addr = {};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

void DarwinPeers::post(const std::string& directory, const std::string& ownSocket, std::string_view name) {
  std::lock_guard guard(m_);
  if (directory != directory_) {
    closeAllLocked();
    directory_ = directory;
  }
  if (!ensureSocketLocked()) return;
  readWatchLocked(directory);
  if (!listCurrent_) readDirectoryLocked(directory);
  std::erase_if(peers_, [&](const Peer& peer) { return peer.file != ownSocket && !deliverLocked(peer, name); });
}

void DarwinPeers::resetInChild() {
  closeIfOpen(socket_);
  closeAllLocked();
  directory_.clear();
  m_.unlock();
}

void DarwinPeers::closeAllLocked() {
  closeIfOpen(watch_);
  closeIfOpen(directoryFd_);
  watching_ = false;
  listCurrent_ = false;
  peers_.clear();
}

bool DarwinPeers::ensureSocketLocked() {
  if (socket_ >= 0) return true;
  socket_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (socket_ < 0) return false;
  // A receiver whose queue is full is waited for briefly rather than losing the post.
  timeval timeout{0, 200000};
  ::setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  return true;
}

// Takes what the watch reported since the last post: any change means the list is read again.
// A watch follows the directory it was made on, not its path, and a directory that was removed
// says so only once the last socket bound in it has closed; so each post also checks that the
// directory at the path is still the watched one. When it is not (made anew, or gone), a new watch
// is made on what is there now and the list read after it, so no socket bound in between is missed.
void DarwinPeers::readWatchLocked(const std::string& directory) {
  struct stat now{};
  const bool exists = ::stat(directory.c_str(), &now) == 0;
  if (watching_ && exists && now.st_ino == watched_.st_ino && now.st_dev == watched_.st_dev) {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(watch_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;  // nothing more (EAGAIN)
      listCurrent_ = false;
    }
  }
  closeIfOpen(watch_);
  watching_ = false;
  listCurrent_ = false;
  // Without an instance (the user's limit reached) or a directory to watch, the list is read at
  // every post, as a post did before it had a watch.
  if (!exists || (watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) < 0) return;
  struct stat after{};
  watching_ = ::inotify_add_watch(watch_, directory.c_str(), kWatchedEvents) >= 0 &&
              ::stat(directory.c_str(), &after) == 0 && after.st_ino == now.st_ino && after.st_dev == now.st_dev;
  watched_ = now;
}

void DarwinPeers::readDirectoryLocked(const std::string& directory) {
  peers_.clear();
  closeIfOpen(directoryFd_);
  // A descriptor of the directory only when socket paths would not fit an address otherwise.
  if (directory.size() + sizeof "/4294967295.sock" > sizeof(sockaddr_un::sun_path))
    directoryFd_ = ::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    Peer peer{entry->d_name, {}};
    if (isSocketFile(peer.file) && socketAddress(peer.address, directoryFd_, directory, peer.file))
      peers_.push_back(std::move(peer));
  }
  ::closedir(dir);
  listCurrent_ = watching_;
}

// False when the peer is gone for good: its file was removed, or it was stale and is removed now.
bool DarwinPeers::deliverLocked(const Peer& peer, std::string_view name) {
  ssize_t sent;
  do {
    sent = ::sendto(socket_, name.data(), name.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&peer.address),
                    sizeof peer.address);
  } while (sent < 0 && errno == EINTR);
  if (sent >= 0) return true;
  if (errno == ENOENT) return false;
  if (errno == ECONNREFUSED && ownerHasEnded(peer.file)) {
    ::unlinkat(directoryFd_ >= 0 ? directoryFd_ : AT_FDCWD,
               directoryFd_ >= 0 ? peer.file.c_str() : (directory_ + "/" + peer.file).c_str(), 0);
    return false;
  }
  return true;  // busy, or being bound: kept for the next post
}

}  // namespace zk::foundation
