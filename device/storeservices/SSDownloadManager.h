// The store's download managers: one for apps (software), one for music and videos (iPod), one
// for books. Each keeps its running downloads in the order they started.
//
// Class messages: "softwareDownloadManager", "IPodDownloadManager", "EBookDownloadManager".
// Messages: "downloads" (an NSArray of SSDownload, a snapshot in order);
//   "cancelDownloads:completionBlock:", "pauseDownloads:completionBlock:",
//   "resumeDownloads:completionBlock:" take an NSArray of downloads and a
//   std::function<void()> completion (empty for none), which runs later on the main queue.
//   Downloads that are not this manager's are left alone.
//
// The list is read from any thread (the home screen's background work walks it), so it is kept
// under a lock held only to copy it.
#pragma once

#include "storeservices/SSDownload.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class SSDownloadManager : public Object {
 public:
  explicit SSDownloadManager(Class cls) : Object(cls) {}
  static Class staticClass();

  static std::shared_ptr<SSDownloadManager> softwareDownloadManager();
  static std::shared_ptr<SSDownloadManager> IPodDownloadManager();
  static std::shared_ptr<SSDownloadManager> EBookDownloadManager();

  id downloads() const;
  std::vector<SSDownloadRef> downloadList() const;
  using Completion = std::function<void()>;
  void cancelDownloads(id downloads, Completion completion);
  void pauseDownloads(id downloads, Completion completion);
  void resumeDownloads(id downloads, Completion completion);

  // The store's side.
  void addDownload(const SSDownloadRef& download);
  bool removeDownload(const SSDownload* download);  // false when it was not in the list
  void removeAllDownloads();
  bool contains(const SSDownload* download) const;

  // Someone asked the manager to cancel, pause or resume a download of its list; the manager has
  // already done it (a cancelled download has left the list). Listeners run on the main thread
  // (a request made on another thread reaches them through the main queue) and stay registered
  // as long as the returned token is held.
  enum class Request { Cancel, Pause, Resume };
  using Listener = std::function<void(Request, const SSDownloadRef&)>;
  [[nodiscard]] std::shared_ptr<void> addListener(Listener listener);

 private:
  void handle(Request request, const id& downloads, Completion completion);
  std::vector<SSDownloadRef> ownDownloadsIn(const id& downloads) const;

  mutable std::mutex lock_;
  std::vector<SSDownloadRef> downloads_;
  std::vector<std::weak_ptr<Listener>> listeners_;
};
using SSDownloadManagerRef = std::shared_ptr<SSDownloadManager>;
