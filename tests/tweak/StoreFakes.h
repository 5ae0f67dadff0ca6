// Small stand-ins for the store's objects and the home screen's placeholder, as the downloads
// list and the information alert reach them by name and message: downloads with their metadata,
// the three download managers and the placeholder. Each answers every message either of them
// sends; neither looks at what the other asks. The classes register under their host names only
// when a test asks for them, so a test that does not sees a process without them.
//
// Whatever a worker or a global queue may read while a test changes it is atomic; the hooks are
// set before the download is handed over. Requests are recorded on the main thread.
#pragma once

#include "foundation/Values.h"
#include "runtime/ClassBuilder.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace storefakes {

// What the store's managers and the placeholders were asked, across them all and in order:
// "manager cancel", "placeholder cancel", ... (main thread).
inline std::vector<std::string> g_requests;

class Metadata : public Object {
 public:
  explicit Metadata(Class cls) : Object(cls) {}
  static Class staticClass() {
    static const Class cls = ClassBuilder<Metadata>("SSDownloadMetadata", Object::staticClass())
                                 .method<&Metadata::title>("title")
                                 .method<&Metadata::bundleIdentifier>("bundleIdentifier")
                                 .method<&Metadata::dictionary>("dictionary")
                                 .done();
    return cls;
  }
  id title() const { return title_; }
  id bundleIdentifier() const { return bundleIdentifier_; }
  id dictionary() const { return dictionary_; }

  id title_, bundleIdentifier_, dictionary_;
};

class Download : public Object {
 public:
  explicit Download(Class cls) : Object(cls) {}
  static Class staticClass() {
    static const Class cls = ClassBuilder<Download>("SSDownload", Object::staticClass())
                                 .method<&Download::percentComplete>("percentComplete")
                                 .method<&Download::bytesDownloaded>("bytesDownloaded")
                                 .method<&Download::bytesTotal>("bytesTotal")
                                 .method<&Download::metadata>("metadata")
                                 .done();
    return cls;
  }
  double percentComplete() const {
    if (onRead) onRead();
    return fraction.load();
  }
  std::int64_t bytesDownloaded() const {
    if (onBytesRead) onBytesRead();
    return done.load();
  }
  std::int64_t bytesTotal() const { return total.load(); }
  id metadata() const { return metadata_; }

  std::atomic<double> fraction{0};
  std::atomic<std::int64_t> done{0}, total{0};
  id metadata_;
  std::function<void()> onRead;       // on each read of the fraction done
  std::function<void()> onBytesRead;  // on each read of the bytes done
};
using DownloadRef = std::shared_ptr<Download>;

struct DownloadSpec {
  std::optional<std::string> title = {};
  std::optional<std::string> bundleIdentifier = {};
  double fraction = 0;
  std::int64_t done = 0, total = 0;
  // "purchaseDate": `startedAt` in seconds since the reference date, or `startedSecondsAgo`
  // before `now`; no date without either.
  std::optional<double> startedSecondsAgo = {};
  std::optional<double> startedAt = {};
  std::optional<std::string> developer = {};  // "playlistArtistName"
  id itemId = {};
  std::optional<std::string> thumbnailURL = {};
  double now = 0;  // the clock's time when the download is made
};

inline DownloadRef makeDownload(const DownloadSpec& spec) {
  auto metadata = std::static_pointer_cast<Metadata>(class_createInstance(Metadata::staticClass()));
  if (spec.title) metadata->title_ = NSStr(*spec.title);
  if (spec.bundleIdentifier) metadata->bundleIdentifier_ = NSStr(*spec.bundleIdentifier);
  NSDictionary::Storage entries;
  if (spec.startedAt)
    entries["purchaseDate"] = NSDate::withTimeIntervalSinceReferenceDate(*spec.startedAt);
  else if (spec.startedSecondsAgo)
    entries["purchaseDate"] = NSDate::withTimeIntervalSinceReferenceDate(spec.now - *spec.startedSecondsAgo);
  if (spec.developer) entries["playlistArtistName"] = NSStr(*spec.developer);
  if (spec.itemId) entries["itemId"] = spec.itemId;
  if (spec.thumbnailURL) entries["thumbnail-url"] = NSStr(*spec.thumbnailURL);
  metadata->dictionary_ = NSDictionary::make(std::move(entries));
  auto download = std::static_pointer_cast<Download>(class_createInstance(Download::staticClass()));
  download->fraction = spec.fraction;
  download->done = spec.done;
  download->total = spec.total;
  download->metadata_ = metadata;
  return download;
}

// One manager per kind, as the store has them; each records the requests it gets (main thread).
class DownloadManager : public Object {
 public:
  struct Request {
    std::string verb;  // "pause", "resume" or "cancel"
    std::vector<id> downloads;
    bool hadCompletion;
  };
  explicit DownloadManager(Class cls) : Object(cls) {}
  static Class staticClass() {
    static const Class cls = ClassBuilder<DownloadManager>("SSDownloadManager", Object::staticClass())
                                 .classMethod<&softwareManager>("softwareDownloadManager")
                                 .classMethod<&iPodManager>("IPodDownloadManager")
                                 .classMethod<&eBookManager>("EBookDownloadManager")
                                 .method<&DownloadManager::pause>("pauseDownloads:completionBlock:")
                                 .method<&DownloadManager::resume>("resumeDownloads:completionBlock:")
                                 .method<&DownloadManager::cancel>("cancelDownloads:completionBlock:")
                                 .done();
    return cls;
  }
  // "software", "iPod" or "eBook".
  static std::shared_ptr<DownloadManager> named(const std::string& which) {
    auto& m = managers()[which];
    if (!m) m = std::static_pointer_cast<DownloadManager>(class_createInstance(staticClass()));
    return m;
  }
  // The managers live as long as the process, as the store's do: a test starts with none of the
  // requests an earlier one made.
  static void forgetRequests() {
    for (auto& [name, manager] : managers()) manager->requests.clear();
    g_requests.clear();
  }
  static std::shared_ptr<DownloadManager> software() { return named("software"); }
  static id softwareManager(Class) { return named("software"); }
  static id iPodManager(Class) { return named("iPod"); }
  static id eBookManager(Class) { return named("eBook"); }

  void pause(id downloads, std::function<void()> completion) { record("pause", downloads, completion); }
  void resume(id downloads, std::function<void()> completion) { record("resume", downloads, completion); }
  void cancel(id downloads, std::function<void()> completion) { record("cancel", downloads, completion); }
  void record(const std::string& verb, const id& downloads, const std::function<void()>& completion) {
    g_requests.push_back("manager " + verb);
    auto* array = dynamic_cast<NSArray*>(downloads.get());
    requests.push_back({verb, array ? array->items() : std::vector<id>{}, static_cast<bool>(completion)});
  }

  std::vector<Request> requests;

 private:
  static std::map<std::string, std::shared_ptr<DownloadManager>>& managers() {
    static std::map<std::string, std::shared_ptr<DownloadManager>> all;
    return all;
  }
};

// The home screen's placeholder of a downloading application. Its state is atomic: the alert's
// per-second step reads it on a global queue.
class Placeholder : public Object {
 public:
  explicit Placeholder(Class cls) : Object(cls) {}
  static Class staticClass() {
    static const Class cls = ClassBuilder<Placeholder>("SBApplicationPlaceholder", Object::staticClass())
                                 .method<&Placeholder::applicationBundleID>("applicationBundleID")
                                 .method<&Placeholder::applicationDisplayName>("applicationDisplayName")
                                 .method<&Placeholder::isDownloading>("isDownloading")
                                 .method<&Placeholder::isInstalling>("isInstalling")
                                 .method<&Placeholder::isPaused>("isPaused")
                                 .method<&Placeholder::isCancelable>("isCancelable")
                                 .method<&Placeholder::pause>("pause")
                                 .method<&Placeholder::resume>("resume")
                                 .method<&Placeholder::cancel>("cancel")
                                 .done();
    return cls;
  }
  static std::shared_ptr<Placeholder> make(const std::string& bundleID) {
    auto p = std::static_pointer_cast<Placeholder>(class_createInstance(staticClass()));
    p->bundleID_ = NSStr(bundleID);
    return p;
  }
  id applicationBundleID() const { return bundleID_; }
  id applicationDisplayName() const { return name_; }
  bool isDownloading() const { return downloading.load(); }
  bool isInstalling() const { return installing.load(); }
  bool isPaused() const { return paused.load(); }
  bool isCancelable() const { return cancelable.load(); }
  void pause() { record("pause"); }
  void resume() { record("resume"); }
  void cancel() { record("cancel"); }
  void record(const std::string& verb) {
    g_requests.push_back("placeholder " + verb);
    verbs.push_back(verb);
  }

  id bundleID_, name_;
  std::atomic<bool> downloading{true}, installing{false}, paused{false}, cancelable{true};
  std::vector<std::string> verbs;  // main thread
};
using PlaceholderRef = std::shared_ptr<Placeholder>;

}  // namespace storefakes
