/*
 * Counts posts from two sources, the device-wide listener and an observer on the default centre,
 * in one list that take() empties. Both callbacks hold a bare `this`, so stop() has to unhook them
 * before the object goes; the destructor calls it. lock_ guards the counts alone, not listening_
 * or the token.
 */
#include "host/PostedNotifications.h"

#include "foundation/DarwinNotify.h"
#include "foundation/NotificationCenter.h"
#include "host/DumpFormat.h"

#include <algorithm>

namespace zk::device {

PostedNotifications::~PostedNotifications() { stop(); }

void PostedNotifications::start() {
  if (listening_) return;
  listening_ = true;
  DarwinNotify::setPostListener([this](const std::string& name) { count(name); });
  observerToken_ = NSNotificationCenter::defaultCenter()->addObserverForName(
      "", nullptr, [this](const NSNotification& note) { count(note.name()); });
}

void PostedNotifications::stop() {
  if (!listening_) return;
  listening_ = false;
  DarwinNotify::setPostListener({});
  NSNotificationCenter::defaultCenter()->removeObserver(observerToken_);
  observerToken_.reset();
}

void PostedNotifications::count(const std::string& name) {
  std::lock_guard guard(lock_);
  auto it = std::find_if(counts_.begin(), counts_.end(), [&](const auto& entry) { return entry.first == name; });
  if (it == counts_.end()) counts_.emplace_back(name, 1);
  else ++it->second;
}

std::vector<std::string> PostedNotifications::take() {
  std::vector<std::pair<std::string, long>> counts;
  {
    std::lock_guard guard(lock_);
    // Swapping leaves counts_ empty for the next dump, and the lines are then built without
    // holding up threads that post.
    counts.swap(counts_);
  }
  std::vector<std::string> lines;
  for (const auto& [name, n] : counts) lines.push_back(DumpLine("posted").word(name).field("count", std::to_string(n)));
  return lines;
}

}  // namespace zk::device
