#include "ZentakDownloadsViewController.h"

#include "DownloadFigures.h"

#include "foundation/URL.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UIImage.h"
#include "uikit/UINavigationController.h"
#include "uikit/UINavigationItem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kTitle = "Zentak";
constexpr const char* kSectionTitles[ZentakDownloadsViewController::kSectionCount] = {"App Store", "iTunes",
                                                                                      "iBooks Store"};
// The download manager that pauses and resumes the downloads of each section.
constexpr const char* kManagerOfSection[ZentakDownloadsViewController::kSectionCount] = {
    "softwareDownloadManager", "IPodDownloadManager", "EBookDownloadManager"};
// Only the App Store section has placeholders on the home screen to pause and resume with it.
constexpr NSInteger kAppStoreSection = 0;

ZentakDownloadsViewController* list(Object* self) { return static_cast<ZentakDownloadsViewController*>(self); }
id msgDelegate(Object* self, SEL) { return list(self)->delegate(); }
void msgSetDelegate(Object* self, SEL, id value) { list(self)->setDelegate(value); }
id msgApplications(Object* self, SEL) { return list(self)->applications(); }
void msgSetApplications(Object* self, SEL, id value) { list(self)->setApplications(value); }
id msgMusicsAndVideos(Object* self, SEL) { return list(self)->musicsAndVideos(); }
void msgSetMusicsAndVideos(Object* self, SEL, id value) { list(self)->setMusicsAndVideos(value); }
id msgEbooks(Object* self, SEL) { return list(self)->ebooks(); }
void msgSetEbooks(Object* self, SEL, id value) { list(self)->setEbooks(value); }

// A host object's answer when it has the method; a process without it keeps its own behaviour.
id answerIfAny(const Object* receiver, SEL sel) {
  return respondsToSelector(receiver, sel) ? send<id>(receiver, sel) : nullptr;
}
id answerIfAny(const id& receiver, SEL sel) { return answerIfAny(receiver.get(), sel); }

// The store download at a row, or nil when the row is not in the array (the array may have been
// replaced by a shorter one since the table counted its rows).
id downloadAtRow(const id& downloads, NSInteger row) {
  const auto* array = dynamic_cast<const NSArray*>(downloads.get());
  if (array == nullptr || row < 0 || static_cast<std::size_t>(row) >= array->count()) return nullptr;
  return array->objectAtIndex(static_cast<std::size_t>(row));
}

NSDictionaryRef metadataDictionary(const id& metadata) {
  return std::dynamic_pointer_cast<NSDictionary>(answerIfAny(metadata, "dictionary"_sel));
}

// Artwork comes from the store, so only a network address is read: an address naming a local
// file must not turn the list into a reader of the device's files.
UIImageRef artworkOf(const NSDictionaryRef& dictionary) {
  if (!dictionary) return nullptr;
  const auto text = stringOf(dictionary->objectForKey("thumbnail-url"));
  if (!text) return nullptr;
  const NSURLRef url = NSURL::URLWithString(*text);
  if (!url) return nullptr;
  std::string scheme = url->scheme();
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (scheme != "http" && scheme != "https") return nullptr;
  const NSDataRef data = dataWithContentsOfURL(*url);
  if (!data) return nullptr;
  return UIImage::imageWithData(data->bytes());
}

std::string infoText(std::int64_t bytesDone, std::int64_t bytesTotal, const DownloadFigures& figures) {
  char time[48];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", figures.hours, figures.minutes, figures.seconds);
  return stringWithBytes(bytesDone) + "/" + stringWithBytes(bytesTotal) + " " + time;
}

// What the first half of a fill works out for its row.
struct RowValues {
  std::optional<std::string> name;
  std::string info;
  UIImageRef artwork;
  double fraction = 0;
};

RowValues readRow(const id& download) {
  RowValues v;
  const id metadata = answerIfAny(download, "metadata"_sel);
  const NSDictionaryRef dictionary = metadataDictionary(metadata);
  v.name = stringOf(answerIfAny(metadata, "title"_sel));
  v.fraction = downloadFractionDone(download);
  const std::int64_t done = downloadBytesDone(download);
  const std::int64_t total = downloadBytesTotal(download);
  const id startDate = dictionary ? dictionary->objectForKey("purchaseDate") : nullptr;
  const DownloadFigures figures = estimateTimeLeft(v.fraction, done, total, startDate, Clock::current().now());
  v.info = infoText(done, total, figures);
  v.artwork = artworkOf(dictionary);
  return v;
}

// One row fill, from the table's callback to the cell. Whatever it holds travels back to the main
// thread with it, so the last reference to the list or a cell is never dropped on a worker.
struct FillJob {
  std::shared_ptr<ZentakDownloadsViewController> list;
  ZentakCellRef cell;
  id downloads;
  NSInteger section = 0;
  NSInteger row = 0;
};

void applyRow(const FillJob& job, const RowValues& values) {
  ZentakCell& cell = *job.cell;
  const bool appStore = job.section == kAppStoreSection;
  if (appStore) cell.setDelegate(job.list);
  if (auto name = cell.nameLabel()) name->setText(values.name);
  if (auto info = cell.infoLabel()) info->setText(values.info);
  if (auto bar = cell.progressView()) bar->setProgress(static_cast<float>(values.fraction));
  cell.imageView()->setImage(values.artwork);
  // Rows are reused without being reset, so an App Store row takes its colours from its cell's
  // own state at every fill.
  if (appStore) {
    if (cell.isDownloading()) cell.applyRunningColors();
    else cell.applyIdleColors();
  }
  cell.setNeedsLayout();
  cell.layoutIfNeeded();
}

void fillFirstHalf(FillJob& job) {
  id download = downloadAtRow(job.downloads, job.row);
  if (!download) {
    // The row is gone from its array: no fill, and what the job holds is released on the main thread.
    dispatch_async(dispatch_get_main_queue(), [job = std::move(job)] {});
    return;
  }
  RowValues values = readRow(download);
  download.reset();  // the array, which goes back with the job, holds it
  dispatch_async(dispatch_get_main_queue(),
                 [job = std::move(job), values = std::move(values)] { applyRow(job, values); });
}

}  // namespace

ZentakDownloadsViewController::ZentakDownloadsViewController(Class cls) : UITableViewController(cls) {}

// The timer refers to the list without keeping it alive; it stops when the list goes.
ZentakDownloadsViewController::~ZentakDownloadsViewController() {
  if (timer_) timer_->invalidate();
}

Class ZentakDownloadsViewController::staticClass() {
  using Self = ZentakDownloadsViewController;
  static const Class cls =
      ClassBuilder<Self>("ZentakDownloadsViewController", UITableViewController::staticClass())
          .method<&Self::initWithStyle>("initWithStyle:")
          .method<&Self::viewDidLoad>("viewDidLoad")
          .method<&Self::viewWillAppear>("viewWillAppear:")
          .method<&Self::showInVC>("showInVC:")
          .method<&Self::done>("done:")
          .method<&Self::numberOfSectionsInTableView>("numberOfSectionsInTableView:")
          .method<&Self::numberOfRowsInSection>("tableView:numberOfRowsInSection:")
          .method<&Self::cellForRowAtIndexPath>("tableView:cellForRowAtIndexPath:")
          .method<&Self::heightForRowAtIndexPath>("tableView:heightForRowAtIndexPath:")
          .method<&Self::titleForHeaderInSection>("tableView:titleForHeaderInSection:")
          .method<&Self::didSelectRowAtIndexPath>("tableView:didSelectRowAtIndexPath:")
          .method<&Self::canEditRowAtIndexPath>("tableView:canEditRowAtIndexPath:")
          .method<&Self::zentakCellDidTapStart>("zentakCellDidTapStart:")
          .method<&Self::zentakCellDidTapStop>("zentakCellDidTapStop:")
          .imp("delegate", &msgDelegate)
          .imp("setDelegate:", &msgSetDelegate)
          .imp("applications", &msgApplications)
          .imp("setApplications:", &msgSetApplications)
          .imp("musicsAndVideos", &msgMusicsAndVideos)
          .imp("setMusicsAndVideos:", &msgSetMusicsAndVideos)
          .imp("ebooks", &msgEbooks)
          .imp("setEbooks:", &msgSetEbooks)
          .done();
  return cls;
}
ZK_REGISTER_CLASS(ZentakDownloadsViewController)

std::shared_ptr<ZentakDownloadsViewController> ZentakDownloadsViewController::make(NSInteger style) {
  return std::dynamic_pointer_cast<ZentakDownloadsViewController>(UITableViewController::make(style, staticClass()));
}

id ZentakDownloadsViewController::initWithStyle(NSInteger) {
  return UITableViewController::initWithStyle(UITableViewStyleGrouped);
}

void ZentakDownloadsViewController::viewDidLoad() {
  UITableViewController::viewDidLoad();
  if (auto table = std::dynamic_pointer_cast<UITableView>(viewIfLoaded()))
    table->registerClassForCellReuseIdentifier(ZentakCell::staticClass(), ZentakCell::kReuseIdentifier);
  setTitle(std::string(kTitle));
  if (timer_) return;
  const std::weak_ptr<Object> weakSelf = weak_from_this();
  timer_ = BlockTimer::scheduledTimerWithTimeInterval(kRefreshInterval, true, weakSelf, [weakSelf](BlockTimer&) {
    if (auto self = std::dynamic_pointer_cast<ZentakDownloadsViewController>(weakSelf.lock())) self->queueReload();
  });
}

void ZentakDownloadsViewController::viewWillAppear(bool animated) {
  UITableViewController::viewWillAppear(animated);
  queueReload();
}

void ZentakDownloadsViewController::queueReload() {
  auto self = std::static_pointer_cast<ZentakDownloadsViewController>(shared_from_this());
  dispatch_async(dispatch_get_main_queue(), [self] { send(self->viewIfLoaded(), "reloadData"_sel); });
}

void ZentakDownloadsViewController::showInVC(id controller) {
  auto self = std::static_pointer_cast<ZentakDownloadsViewController>(shared_from_this());
  auto navigation = UINavigationController::withRoot(self);
  navigationItem()->setRightBarButtonItem(
      UIBarButtonItem::withSystemItem(UIBarButtonSystemItemDone, self, "done:"_sel));
  navigation->setTitle(std::string(kTitle));
  send(controller, "presentViewController:animated:completion:"_sel, id(navigation), true, std::function<void()>{});
}

void ZentakDownloadsViewController::done(id) {
  const id self = shared_from_this();  // dismissal releases the navigation controller holding the list
  send(self, "dismissViewControllerAnimated:completion:"_sel, true, std::function<void()>{});
  send(delegate_, "zentakDownloadsController:didTapDismiss:"_sel, self, id{});
}

// ---------------------------------------------------------------------------------------------
// The table

std::optional<id> ZentakDownloadsViewController::downloadsOfSection(NSInteger section) const {
  switch (section) {
    case 0: return applications_;
    case 1: return musicsAndVideos_;
    case 2: return ebooks_;
    default: return std::nullopt;
  }
}

NSInteger ZentakDownloadsViewController::numberOfSectionsInTableView(id) { return kSectionCount; }

NSInteger ZentakDownloadsViewController::numberOfRowsInSection(id, NSInteger section) {
  const auto downloads = downloadsOfSection(section);
  const auto* array = downloads ? dynamic_cast<const NSArray*>(downloads->get()) : nullptr;
  return array ? static_cast<NSInteger>(array->count()) : 0;
}

id ZentakDownloadsViewController::cellForRowAtIndexPath(id table, id indexPathObj) {
  auto cell = std::dynamic_pointer_cast<ZentakCell>(send<id>(
      table, "dequeueReusableCellWithIdentifier:forIndexPath:"_sel, id(NSStr(ZentakCell::kReuseIdentifier)), indexPathObj));
  if (!cell) cell = ZentakCell::cell();

  const auto indexPath = std::dynamic_pointer_cast<NSIndexPath>(indexPathObj);
  const auto downloads = indexPath ? downloadsOfSection(indexPath->section()) : std::nullopt;
  if (!downloads) return cell;

  // The array is taken here, on the main thread, so the worker reads an array no setter can swap
  // under it.
  FillJob job{std::static_pointer_cast<ZentakDownloadsViewController>(shared_from_this()), cell, *downloads,
              indexPath->section(), indexPath->row()};
  dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                 [job = std::move(job)]() mutable { fillFirstHalf(job); });
  return cell;
}

CGFloat ZentakDownloadsViewController::heightForRowAtIndexPath(id, id) { return kRowHeight; }

id ZentakDownloadsViewController::titleForHeaderInSection(id, NSInteger section) {
  if (section < 0 || section >= kSectionCount) return nullptr;
  return NSStr(kSectionTitles[section]);
}

void ZentakDownloadsViewController::didSelectRowAtIndexPath(id table, id indexPath) {
  send(table, "deselectRowAtIndexPath:animated:"_sel, indexPath, true);
}

bool ZentakDownloadsViewController::canEditRowAtIndexPath(id, id) { return false; }

// ---------------------------------------------------------------------------------------------
// Pause and resume

void ZentakDownloadsViewController::zentakCellDidTapStart(id cell) { request(Request::Resume, cell); }

void ZentakDownloadsViewController::zentakCellDidTapStop(id cell) { request(Request::Pause, cell); }

void ZentakDownloadsViewController::request(Request request, const id& cellObj) {
  // A cell the table does not show, or a row no longer in its array, asks for nothing.
  const auto table = std::dynamic_pointer_cast<UITableView>(viewIfLoaded());
  const auto cell = std::dynamic_pointer_cast<UITableViewCell>(cellObj);
  const NSIndexPathRef indexPath = table && cell ? table->indexPathForCell(cell) : nullptr;
  if (!indexPath) return;
  const NSInteger section = indexPath->section();
  const auto downloads = downloadsOfSection(section);
  if (!downloads) return;
  const id download = downloadAtRow(*downloads, indexPath->row());
  if (!download) return;

  const SEL placeholderVerb = request == Request::Resume ? "resume"_sel : "pause"_sel;
  const SEL managerVerb =
      request == Request::Resume ? "resumeDownloads:completionBlock:"_sel : "pauseDownloads:completionBlock:"_sel;

  if (section == kAppStoreSection) {
    const auto bundleID = stringOf(answerIfAny(answerIfAny(download, "metadata"_sel), "bundleIdentifier"_sel));
    const id controller = answerIfAny(objc_getClass("SBApplicationPlaceholderController"), "sharedInstance"_sel);
    const id placeholders = answerIfAny(controller, "placeholdersByDisplayID"_sel);
    // The collection is walked as enumeration yields it; every match is acted on.
    if (const auto* array = dynamic_cast<const NSArray*>(placeholders.get()); array && bundleID) {
      const std::vector<id> items = array->items();
      for (const id& placeholder : items) {
        if (stringOf(answerIfAny(placeholder, "applicationBundleID"_sel)) != bundleID) continue;
        if (respondsToSelector(placeholder, placeholderVerb)) send(placeholder, placeholderVerb);
      }
    }
  }

  const id manager = answerIfAny(objc_getClass("SSDownloadManager"), sel_registerName(kManagerOfSection[section]));
  if (respondsToSelector(manager, managerVerb))
    send(manager, managerVerb, id(NSArray::make({download})), std::function<void()>{});
}
