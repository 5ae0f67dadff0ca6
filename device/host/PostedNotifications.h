// The notifications a host's process posted since its last dump, device-wide and in-process
// alike, one line per name in the order of its first post:
//   posted NAME count=N
// Deliveries cannot tell who posted, so the posts are counted where they are made: a listener on
// the device-wide centre and an observer of every name on the process's default centre. Posts may
// come from any thread.
#pragma once

#include "runtime/Runtime.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace zk::device {

class PostedNotifications {
 public:
  PostedNotifications() = default;
  PostedNotifications(const PostedNotifications&) = delete;
  PostedNotifications& operator=(const PostedNotifications&) = delete;
  ~PostedNotifications();

  // Starts counting; one counter per process may listen at a time.
  void start();
  void stop();
  std::vector<std::string> take();

 private:
  void count(const std::string& name);

  std::mutex lock_;
  std::vector<std::pair<std::string, long>> counts_;
  id observerToken_;
  bool listening_ = false;
};

}  // namespace zk::device
