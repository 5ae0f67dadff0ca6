// Counts the device-wide notifications this process posts, one by one. It stands where another
// process of the device listens (a datagram socket in the device's meeting place), so each post
// arrives as one datagram; the process's own observers would see posts merged before delivery.
#pragma once

#include "foundation/DeviceFiles.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

class PostCounter {
 public:
  // After DeviceRoot::set.
  PostCounter() {
    const auto directory = DeviceRoot::resolve("/var/run/zentak-notify");
    if (!directory || !NSFileManager::defaultManager()->createDirectoryAtPath("/var/run/zentak-notify") ||
        ::chmod(directory->c_str(), 0700) != 0) {
      ADD_FAILURE() << "cannot make the notification directory";
      return;
    }
    path_ = *directory + "/peer.sock";
    fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (fd_ < 0 || path_.size() >= sizeof addr.sun_path) {
      ADD_FAILURE() << "cannot open a socket at " << path_;
      return;
    }
    std::memcpy(addr.sun_path, path_.c_str(), path_.size() + 1);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ADD_FAILURE() << "cannot bind " << path_;
  }
  ~PostCounter() {
    if (fd_ >= 0) ::close(fd_);
    ::unlink(path_.c_str());
  }
  PostCounter(const PostCounter&) = delete;
  PostCounter& operator=(const PostCounter&) = delete;

  // The names posted since the last call, in order; a post reaches the socket before it returns.
  std::vector<std::string> take() {
    std::vector<std::string> names;
    char buffer[4096];
    for (ssize_t n; (n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT)) >= 0;) {
      names.emplace_back(buffer, static_cast<std::size_t>(n));
    }
    return names;
  }

 private:
  std::string path_;
  int fd_ = -1;
};
