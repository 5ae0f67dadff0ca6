// Private to the foundation module: the sending side of the device-wide notification centre.
//
// Every process of a simulated device that observes a name has a datagram socket named
// "<pid>.sock" in one directory under the device root. A post reaches the others through one
// socket this process opens once, to the addresses of a list read from the directory; the list is
// read again only when a watch on the directory reports that a socket came or went (or the
// directory at that path is another one), so a post costs its datagrams and two small system
// calls, and a process that starts listening gets every post made after it bound its socket.
// Without a watch (none to be had) the directory is read at every post.
#pragma once

#include <sys/stat.h>
#include <sys/un.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zk::foundation {

// Socket paths can be longer than an address holds; a descriptor of their directory makes them
// short ("/proc/self/fd/N/name"). False when even that does not fit.
bool socketAddress(sockaddr_un& addr, int directoryFd, const std::string& directory, const std::string& name);

class DarwinPeers {
 public:
  DarwinPeers() = default;
  DarwinPeers(const DarwinPeers&) = delete;
  DarwinPeers& operator=(const DarwinPeers&) = delete;

  // Sends `name` to every socket in `directory` other than `ownSocket` (a file name, or empty).
  // A socket nobody is bound to belongs to a process that has gone: it is removed.
  void post(const std::string& directory, const std::string& ownSocket, std::string_view name);

  // Around a fork: the forking thread holds the lock, so the child gets the list whole.
  void lockForFork() { m_.lock(); }
  void unlockAfterFork() { m_.unlock(); }
  // In the child, after lockForFork: closes what it inherited (a watch shared with the parent
  // would hand the parent's events to whichever process reads first) and starts afresh.
  void resetInChild();

 private:
  struct Peer {
    std::string file;
    sockaddr_un address;
  };

  void closeAllLocked();
  bool ensureSocketLocked();
  void readWatchLocked(const std::string& directory);
  void readDirectoryLocked(const std::string& directory);
  bool deliverLocked(const Peer& peer, std::string_view name);

  std::mutex m_;
  std::string directory_;  // what the state below belongs to
  int socket_ = -1;        // the one sending socket
  int watch_ = -1;         // inotify instance; -1: none could be had
  bool watching_ = false;  // the directory is watched now
  struct stat watched_{};  // the directory the watch is on
  int directoryFd_ = -1;   // for short socket paths
  bool listCurrent_ = false;
  std::vector<Peer> peers_;
};

}  // namespace zk::foundation
