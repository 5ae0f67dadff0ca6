// A screen listing store downloads in three fixed sections (apps, music and videos, books), each
// row with the name, bytes done and total with the time left, a progress bar and the artwork. The
// table refreshes twice a second; a tap on an App Store row pauses or resumes its download.
//
// ZentakDownloadsViewControllerDelegate, the message the delegate answers:
//   void zentakDownloadsController:didTapDismiss:(id list, id other)   after Done; other is nil
//
// A caller makes the list, sets its arrays (NSArrays of store downloads; an unset array is an
// empty section) and its delegate, and presents it with showInVC:. The list never changes the
// arrays.
//
// Store downloads and the download managers are host objects reached by name and message only:
//   download:  "metadata" (id), "percentComplete" (double), "bytesDownloaded", "bytesTotal"
//              (std::int64_t); metadata: "title", "bundleIdentifier" (NSString), "dictionary"
//              (NSDictionary with "purchaseDate" and "thumbnail-url")
//   SSDownloadManager (class): "softwareDownloadManager", "IPodDownloadManager",
//              "EBookDownloadManager"; each "pauseDownloads:completionBlock:" and
//              "resumeDownloads:completionBlock:" (an NSArray, a std::function<void()>)
//   SBApplicationPlaceholderController (class): "sharedInstance", then "placeholdersByDisplayID",
//              whose elements answer "applicationBundleID" (NSString), "pause" and "resume"
// A missing class leaves the requests that need it unmade.
//
// Threads: everything on the main thread except the first half of each row fill, which reads the
// download, works out the texts and reads the artwork on the default global queue, then hands its
// results to the main queue. Every object that half holds goes back to the main thread with it,
// so the list and its cells are never released off the main thread.
#pragma once

#include "ZentakCell.h"

#include "components/BlockTimer.h"
#include "uikit/UITableViewController.h"

#include <memory>
#include <optional>

class ZentakDownloadsViewController : public UITableViewController {
 public:
  static constexpr NSTimeInterval kRefreshInterval = 0.5;
  static constexpr CGFloat kRowHeight = 75;
  static constexpr NSInteger kSectionCount = 3;

  explicit ZentakDownloadsViewController(Class cls);
  ~ZentakDownloadsViewController() override;
  static Class staticClass();
  // alloc + initWithStyle: through the runtime (the style is ignored; the table is grouped).
  static std::shared_ptr<ZentakDownloadsViewController> make(NSInteger style = UITableViewStyleGrouped);

  // Messages "initWithStyle:", "viewDidLoad", "viewWillAppear:", "showInVC:", "done:".
  id initWithStyle(NSInteger style);
  void viewDidLoad();
  void viewWillAppear(bool animated);
  void showInVC(id controller);
  void done(id sender);

  // The table's data source and delegate.
  NSInteger numberOfSectionsInTableView(id table);
  NSInteger numberOfRowsInSection(id table, NSInteger section);
  id cellForRowAtIndexPath(id table, id indexPath);
  CGFloat heightForRowAtIndexPath(id table, id indexPath);
  id titleForHeaderInSection(id table, NSInteger section);
  void didSelectRowAtIndexPath(id table, id indexPath);
  bool canEditRowAtIndexPath(id table, id indexPath);

  // ZentakCellDelegate.
  void zentakCellDidTapStart(id cell);
  void zentakCellDidTapStop(id cell);

  // Messages "delegate", "setDelegate:", "applications", "setApplications:", "musicsAndVideos",
  // "setMusicsAndVideos:", "ebooks", "setEbooks:".
  id delegate() const { return delegate_; }
  void setDelegate(const id& delegate) { delegate_ = delegate; }
  id applications() const { return applications_; }
  void setApplications(const id& downloads) { applications_ = downloads; }
  id musicsAndVideos() const { return musicsAndVideos_; }
  void setMusicsAndVideos(const id& downloads) { musicsAndVideos_ = downloads; }
  id ebooks() const { return ebooks_; }
  void setEbooks(const id& downloads) { ebooks_ = downloads; }

  // The refresh timer, empty until the view first loads.
  const BlockTimerRef& refreshTimer() const { return timer_; }

 private:
  enum class Request { Pause, Resume };
  // The array behind a section, nullopt for a section the list does not have.
  std::optional<id> downloadsOfSection(NSInteger section) const;
  void request(Request request, const id& cell);
  void queueReload();

  BlockTimerRef timer_;
  id delegate_;
  id applications_;
  id musicsAndVideos_;
  id ebooks_;
};
using ZentakDownloadsViewControllerRef = std::shared_ptr<ZentakDownloadsViewController>;
