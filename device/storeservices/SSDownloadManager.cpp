/*
 * Runs three independent download lists and turns requests on them into changes of the downloads
 * themselves. cancelDownloads, pauseDownloads and resumeDownloads all go through handle, which
 * picks out the downloads this manager holds, applies the request, tells the listeners and queues
 * the completion. One mutex guards both the downloads and the listeners. It is not recursive, so
 * handle calls contains, removeDownload and the listeners without holding it.
 */
#include "storeservices/SSDownloadManager.h"

#include "foundation/RunLoop.h"

#include <algorithm>

namespace {
id msgSoftware(Class) { return SSDownloadManager::softwareDownloadManager(); }
id msgIPod(Class) { return SSDownloadManager::IPodDownloadManager(); }
id msgEBook(Class) { return SSDownloadManager::EBookDownloadManager(); }

std::shared_ptr<SSDownloadManager> makeManager() {
  return std::static_pointer_cast<SSDownloadManager>(class_createInstance(SSDownloadManager::staticClass()));
}
}  // namespace

Class SSDownloadManager::staticClass() {
  static const Class cls = ClassBuilder<SSDownloadManager>("SSDownloadManager", Object::staticClass())
                               .classMethod<&msgSoftware>("softwareDownloadManager")
                               .classMethod<&msgIPod>("IPodDownloadManager")
                               .classMethod<&msgEBook>("EBookDownloadManager")
                               .method<&SSDownloadManager::downloads>("downloads")
                               .method<&SSDownloadManager::cancelDownloads>("cancelDownloads:completionBlock:")
                               .method<&SSDownloadManager::pauseDownloads>("pauseDownloads:completionBlock:")
                               .method<&SSDownloadManager::resumeDownloads>("resumeDownloads:completionBlock:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(SSDownloadManager)

std::shared_ptr<SSDownloadManager> SSDownloadManager::softwareDownloadManager() {
  // Built on the first call and kept for the rest of the process; C++ runs this initialiser once
  // even when two threads arrive together.
  static const auto manager = makeManager();
  return manager;
}

std::shared_ptr<SSDownloadManager> SSDownloadManager::IPodDownloadManager() {
  static const auto manager = makeManager();
  return manager;
}

std::shared_ptr<SSDownloadManager> SSDownloadManager::EBookDownloadManager() {
  static const auto manager = makeManager();
  return manager;
}

std::vector<SSDownloadRef> SSDownloadManager::downloadList() const {
  std::lock_guard guard(lock_);
  return downloads_;
}

id SSDownloadManager::downloads() const {
  auto list = downloadList();
  return NSArray::make(std::vector<id>(list.begin(), list.end()));
}

void SSDownloadManager::addDownload(const SSDownloadRef& download) {
  if (!download) return;
  std::lock_guard guard(lock_);
  // A download added twice keeps its first place, so the list stays in starting order without
  // repeats.
  if (std::find(downloads_.begin(), downloads_.end(), download) == downloads_.end()) downloads_.push_back(download);
}

bool SSDownloadManager::removeDownload(const SSDownload* download) {
  std::lock_guard guard(lock_);
  // Matched by address; null finds nothing, because addDownload lets no null in.
  auto it = std::find_if(downloads_.begin(), downloads_.end(), [&](const SSDownloadRef& d) { return d.get() == download; });
  if (it == downloads_.end()) return false;
  downloads_.erase(it);
  return true;
}

void SSDownloadManager::removeAllDownloads() {
  std::lock_guard guard(lock_);
  downloads_.clear();
}

bool SSDownloadManager::contains(const SSDownload* download) const {
  std::lock_guard guard(lock_);
  return std::any_of(downloads_.begin(), downloads_.end(), [&](const SSDownloadRef& d) { return d.get() == download; });
}

std::shared_ptr<void> SSDownloadManager::addListener(Listener listener) {
  // The token is the listener itself behind a void pointer, and the list keeps a weak reference to
  // it, so the holder of the token decides how long it stays registered.
  auto token = std::make_shared<Listener>(std::move(listener));
  std::lock_guard guard(lock_);
  listeners_.push_back(token);
  return token;
}

void SSDownloadManager::cancelDownloads(id downloads, Completion completion) {
  handle(Request::Cancel, downloads, std::move(completion));
}

void SSDownloadManager::pauseDownloads(id downloads, Completion completion) {
  handle(Request::Pause, downloads, std::move(completion));
}

void SSDownloadManager::resumeDownloads(id downloads, Completion completion) {
  handle(Request::Resume, downloads, std::move(completion));
}

std::vector<SSDownloadRef> SSDownloadManager::ownDownloadsIn(const id& downloads) const {
  std::vector<SSDownloadRef> own;
  auto array = std::dynamic_pointer_cast<NSArray>(downloads);
  if (!array) return own;
  for (const id& item : array->items()) {
    auto download = std::dynamic_pointer_cast<SSDownload>(item);
    // Foreign downloads and repeats are dropped: with A in the list and B not, an array of A, A, B
    // gives just A, so a listener hears of A once per request. An argument that is not an array
    // gives an empty result.
    if (download && contains(download.get()) &&
        std::find(own.begin(), own.end(), download) == own.end())
      own.push_back(download);
  }
  return own;
}

void SSDownloadManager::handle(Request request, const id& downloads, Completion completion) {
  // These shared pointers keep a cancelled download alive after it leaves the list, so the
  // listeners can still be given it.
  const auto affected = ownDownloadsIn(downloads);
  for (const auto& download : affected) {
    switch (request) {
      case Request::Cancel:
        // Marked before it is removed, so a thread that finds the download gone from the list
        // already sees isCancelled() answer true.
        download->markCancelled();
        removeDownload(download.get());
        break;
      case Request::Pause: download->setPaused(true); break;
      case Request::Resume: download->setPaused(false); break;
    }
  }

  std::vector<std::shared_ptr<Listener>> listeners;
  {
    std::lock_guard guard(lock_);
    // Dropping a token does not touch the list, so expired entries are swept here, at the next
    // request.
    std::erase_if(listeners_, [](const std::weak_ptr<Listener>& l) { return l.expired(); });
    for (const auto& weak : listeners_)
      if (auto l = weak.lock()) listeners.push_back(l);
  }
  if (!affected.empty() && !listeners.empty()) {
    // The listeners belong to the main thread; a token dropped in the meantime ends its listener.
    std::vector<std::weak_ptr<Listener>> weakListeners(listeners.begin(), listeners.end());
    // Captures weak references, so a call waiting on the main queue does not prolong a
    // registration; lock() then holds the listener for the length of its call.
    auto tell = [request, affected, weakListeners] {
      for (const auto& weak : weakListeners)
        for (const auto& download : affected)
          if (auto l = weak.lock()) (*l)(request, download);
    };
    if (isMainThread()) tell();
    else dispatch_async(dispatch_get_main_queue(), tell);
  }
  // Queued even when no download matched, and after the listeners' turn, so the completion runs
  // once they have been told.
  if (completion) dispatch_async(dispatch_get_main_queue(), std::move(completion));
}
