// Small stand-ins for the host objects the downloads list reaches by name and message: store
// downloads with their metadata, the three download managers and the home screen's placeholders.
// The host classes register under their real names only when a test asks for them, so a test
// that does not sees a process without them.
#pragma once

#include "foundation/Values.h"
#include "runtime/ClassBuilder.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fakes {

class Metadata : public Object {
 public:
  explicit Metadata(Class cls) : Object(cls) {}
  static Class staticClass() {
    static const Class cls = ClassBuilder<Metadata>("FakeStoreMetadata", Object::staticClass())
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

// Figures are atomics: the list reads them on a worker while a test may change them.
class Download : public Object {
 public:
  explicit Download(Class cls) : Object(cls) {}
  static Class staticClass() {
    static const Class cls = ClassBuilder<Download>("FakeStoreDownload", Object::staticClass())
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
  std::int64_t bytesDownloaded() const { return done.load(); }
  std::int64_t bytesTotal() const { return total.load(); }
  id metadata() const { return metadata_; }

  std::atomic<double> fraction{0};
  std::atomic<std::int64_t> done{0}, total{0};
  id metadata_;
  std::function<void()> onRead;  // set before the list sees the download
};
using DownloadRef = std::shared_ptr<Download>;

struct DownloadSpec {
  std::optional<std::string> title = {};
  std::optional<std::string> bundleIdentifier = {};
  double fraction = 0;
  std::int64_t done = 0, total = 0;
  std::optional<double> startedSecondsAgo = {};  // no "purchaseDate" without it
  std::optional<std::string> thumbnailURL = {};
  double now = 0;  // the clock's time when the download is made
};

inline DownloadRef makeDownload(const DownloadSpec& spec) {
  auto metadata = std::static_pointer_cast<Metadata>(class_createInstance(Metadata::staticClass()));
  if (spec.title) metadata->title_ = NSStr(*spec.title);
  if (spec.bundleIdentifier) metadata->bundleIdentifier_ = NSStr(*spec.bundleIdentifier);
  NSDictionary::Storage entries;
  if (spec.startedSecondsAgo)
    entries["purchaseDate"] = NSDate::withTimeIntervalSinceReferenceDate(spec.now - *spec.startedSecondsAgo);
  if (spec.thumbnailURL) entries["thumbnail-url"] = NSStr(*spec.thumbnailURL);
  metadata->dictionary_ = NSDictionary::make(std::move(entries));
  auto download = std::static_pointer_cast<Download>(class_createInstance(Download::staticClass()));
  download->fraction = spec.fraction;
  download->done = spec.done;
  download->total = spec.total;
  download->metadata_ = metadata;
  return download;
}

// One manager per kind, as the store has them; each records the requests it gets.
class DownloadManager : public Object {
 public:
  struct Request {
    std::string verb;
    std::vector<id> downloads;
    bool hadCompletion;
  };
  explicit DownloadManager(Class cls) : Object(cls) {}
  static Class staticClass() {
    static const Class cls = ClassBuilder<DownloadManager>("SSDownloadManager", Object::staticClass())
                                 .classMethod<&software>("softwareDownloadManager")
                                 .classMethod<&iPod>("IPodDownloadManager")
                                 .classMethod<&eBook>("EBookDownloadManager")
                                 .method<&DownloadManager::pause>("pauseDownloads:completionBlock:")
                                 .method<&DownloadManager::resume>("resumeDownloads:completionBlock:")
                                 .done();
    return cls;
  }
  static std::shared_ptr<DownloadManager> named(const std::string& which) {
    static std::map<std::string, std::shared_ptr<DownloadManager>> managers;
    auto& m = managers[which];
    if (!m) m = std::static_pointer_cast<DownloadManager>(class_createInstance(staticClass()));
    return m;
  }
  static id software(Class) { return named("software"); }
  static id iPod(Class) { return named("iPod"); }
  static id eBook(Class) { return named("eBook"); }

  void pause(id downloads, std::function<void()> completion) { record("pause", downloads, completion); }
  void resume(id downloads, std::function<void()> completion) { record("resume", downloads, completion); }
  void record(const std::string& verb, const id& downloads, const std::function<void()>& completion) {
    auto* array = dynamic_cast<NSArray*>(downloads.get());
    requests.push_back({verb, array ? array->items() : std::vector<id>{}, static_cast<bool>(completion)});
  }

  std::vector<Request> requests;
};

class Placeholder : public Object {
 public:
  explicit Placeholder(Class cls) : Object(cls) {}
  static Class staticClass() {
    static const Class cls = ClassBuilder<Placeholder>("FakePlaceholder", Object::staticClass())
                                 .method<&Placeholder::applicationBundleID>("applicationBundleID")
                                 .method<&Placeholder::pause>("pause")
                                 .method<&Placeholder::resume>("resume")
                                 .done();
    return cls;
  }
  static std::shared_ptr<Placeholder> make(const std::string& bundleID) {
    auto p = std::static_pointer_cast<Placeholder>(class_createInstance(staticClass()));
    p->bundleID_ = NSStr(bundleID);
    return p;
  }
  id applicationBundleID() const { return bundleID_; }
  void pause() { verbs.push_back("pause"); }
  void resume() { verbs.push_back("resume"); }

  id bundleID_;
  std::vector<std::string> verbs;
};
using PlaceholderRef = std::shared_ptr<Placeholder>;

// The placeholders are handed out as an array: enumerating it yields the placeholders.
class PlaceholderController : public Object {
 public:
  explicit PlaceholderController(Class cls) : Object(cls) {}
  static Class staticClass() {
    static const Class cls =
        ClassBuilder<PlaceholderController>("SBApplicationPlaceholderController", Object::staticClass())
            .classMethod<&sharedInstance>("sharedInstance")
            .method<&PlaceholderController::placeholdersByDisplayID>("placeholdersByDisplayID")
            .done();
    return cls;
  }
  static std::shared_ptr<PlaceholderController> shared() {
    static auto controller = std::static_pointer_cast<PlaceholderController>(class_createInstance(staticClass()));
    return controller;
  }
  static id sharedInstance(Class) { return shared(); }
  id placeholdersByDisplayID() const { return NSArray::make(placeholders); }

  std::vector<id> placeholders;
};

// A delegate of the list that records each dismissal.
class ListDelegate : public Object {
 public:
  explicit ListDelegate(Class cls) : Object(cls) {}
  static Class staticClass() {
    static const Class cls = ClassBuilder<ListDelegate>("FakeListDelegate", Object::staticClass())
                                 .method<&ListDelegate::didTapDismiss>("zentakDownloadsController:didTapDismiss:")
                                 .done();
    return cls;
  }
  static std::shared_ptr<ListDelegate> make() {
    return std::static_pointer_cast<ListDelegate>(class_createInstance(staticClass()));
  }
  void didTapDismiss(id list, id other) { calls.push_back({list, other}); }

  std::vector<std::pair<id, id>> calls;
};

}  // namespace fakes
