/*
 * Keeps the apps and folders of the home screen and mirrors them into views and into the shared
 * application, placeholder and download controllers. apps_ and folders_ own the records, while
 * root_ holds only the order, as keys into those maps, so the three must change together. Changes
 * to a download go to its placeholder first; a _progressChanged message then leads back through
 * onPlaceholderEvent to refreshProgress, which updates the overlays. Requests from the download
 * manager enter through onManagerRequest. Both callbacks can remove an app, so App pointers must
 * not be used after such a call without a new lookup.
 */
#include "springboard/SpringBoardModel.h"

#include "springboard/SBApplicationController.h"
#include "springboard/SBApplicationIcon.h"
#include "springboard/SBApplicationPlaceholderController.h"
#include "springboard/SBDownloadingIcon.h"
#include "storeservices/SSDownloadManager.h"
#include "uikit/UITouch.h"

#include <algorithm>

namespace {

// Returns false in every case, so that a caller can set the message and leave in one statement. A
// null error drops the message.
bool fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// Details that were not given leave no key behind, so readers of the dictionary can tell a missing
// artwork address from an empty one. An item number of 0 is still written, as the test is for
// presence and not for value.
NSDictionaryRef storeDictionary(const DownloadRequest& request) {
  NSDictionary::Storage entries;
  entries["purchaseDate"] = NSDate::date();
  if (request.artworkURL) entries["thumbnail-url"] = NSStr(*request.artworkURL);
  if (request.developer) entries["playlistArtistName"] = NSStr(*request.developer);
  if (request.itemId) entries["itemId"] = NSNumber::withInteger(*request.itemId);
  return NSDictionary::make(std::move(entries));
}

}  // namespace

SpringBoardModel::SpringBoardModel() : window_(UIWindow::make()) {
  rootList_ = makeView<SBIconListView>(SBIconListView::staticClass(), window_->bounds());
  window_->addSubview(rootList_);
  window_->makeKeyAndVisible();
  // The callback captures this, so the registration must end before the model does; the destructor
  // drops it.
  managerListener_ = SSDownloadManager::softwareDownloadManager()->addListener(
      [this](SSDownloadManager::Request request, const SSDownloadRef& download) { onManagerRequest(request, download); });
}

SpringBoardModel::~SpringBoardModel() {
  // The application keeps every visible window: hidden, this one leaves with the home screen,
  // instead of keeping its icons' overlays ticking for whoever makes the next one.
  window_->setHidden(true);
  // Dropped before the loop because a cancel request handled by this model would erase from apps_
  // while the loop is walking it.
  managerListener_.reset();
  auto manager = SSDownloadManager::softwareDownloadManager();
  for (auto& [bundleID, app] : apps_) {
    if (app->download) manager->removeDownload(app->download.get());
    if (app->placeholder) {
      // The handler captures this, and the placeholder may live on in other hands, so it is
      // emptied before the model goes.
      app->placeholder->setHandler({});
      SBApplicationPlaceholderController::sharedInstance()->removePlaceholder(app->placeholder.get());
    }
    // Runs for apps still downloading too, which have no application registered by this model yet.
    SBApplicationController::sharedInstance()->removeApplication(bundleID);
  }
}

// ---------------------------------------------------------------------------------------------
// Lookups

SpringBoardModel::App* SpringBoardModel::findApp(const std::string& bundleID) const {
  // The pointer stays good while other apps come and go, since the map holds each App by
  // unique_ptr, but it dangles once this app is erased.
  auto it = apps_.find(bundleID);
  return it == apps_.end() ? nullptr : it->second.get();
}

// The gate for commands that need a running download. startDownload sets download and placeholder
// together and retireDownload clears both, so callers may use either one after a non-null result.
SpringBoardModel::App* SpringBoardModel::downloadingApp(const std::string& bundleID, std::string* error) const {
  App* app = findApp(bundleID);
  if (!app) {
    fail(error, "no app " + bundleID + " on the home screen");
    return nullptr;
  }
  if (!app->placeholder) {
    fail(error, bundleID + " is not downloading");
    return nullptr;
  }
  return app;
}

// Compares addresses, so two placeholders for the same bundle identifier are never mixed up. A
// null argument would match an installed app, whose placeholder is null.
SpringBoardModel::App* SpringBoardModel::appWithPlaceholder(const SBApplicationPlaceholder* placeholder) const {
  for (const auto& [key, app] : apps_)
    if (app->placeholder.get() == placeholder) return app.get();
  return nullptr;
}

SpringBoardModel::App* SpringBoardModel::appWithDownload(const SSDownload* download) const {
  for (const auto& [key, app] : apps_)
    if (app->download.get() == download) return app.get();
  return nullptr;
}

// The placeholder is the mark of a download, so paused and installing apps count as downloading
// until retireDownload clears it.
bool SpringBoardModel::isDownloading(const std::string& bundleID) const {
  const App* app = findApp(bundleID);
  return app && app->placeholder;
}

std::string SpringBoardModel::displayName(const std::string& bundleID) const {
  const App* app = findApp(bundleID);
  return app ? app->name : std::string();
}

std::string SpringBoardModel::folderOf(const std::string& bundleID) const {
  const App* app = findApp(bundleID);
  return app ? app->folder : std::string();
}

SBIconViewRef SpringBoardModel::iconView(const std::string& bundleID) const {
  const App* app = findApp(bundleID);
  return app ? app->view : nullptr;
}

// Null covers an unknown app, an installed one and one whose icon has no image view to carry the
// overlay.
SBIconProgressViewRef SpringBoardModel::progressView(const std::string& bundleID) const {
  const App* app = findApp(bundleID);
  return app ? app->progress : nullptr;
}

SSDownloadRef SpringBoardModel::download(const std::string& bundleID) const {
  const App* app = findApp(bundleID);
  return app ? app->download : nullptr;
}

SBApplicationPlaceholderRef SpringBoardModel::placeholder(const std::string& bundleID) const {
  const App* app = findApp(bundleID);
  return app ? app->placeholder : nullptr;
}

SBFolderIconViewRef SpringBoardModel::folderIconView(const std::string& folder) const {
  auto it = folders_.find(folder);
  return it == folders_.end() ? nullptr : it->second->view;
}

SBIconProgressViewRef SpringBoardModel::folderProgressView(const std::string& folder) const {
  auto it = folders_.find(folder);
  return it == folders_.end() ? nullptr : it->second->progress;
}

std::vector<std::string> SpringBoardModel::folderApps(const std::string& folder) const {
  auto it = folders_.find(folder);
  return it == folders_.end() ? std::vector<std::string>{} : it->second->apps;
}

// Lists each folder directly before its apps. With app a at the top level and then a folder Games
// holding b and c, the order is a, Games, b, c, and the last two carry Games as their folder.
std::vector<SpringBoardModel::Element> SpringBoardModel::elements() const {
  std::vector<Element> out;
  for (const Slot& slot : root_) {
    if (!slot.isFolder) {
      out.push_back({Element::Kind::App, slot.key, {}});
      continue;
    }
    out.push_back({Element::Kind::Folder, slot.key, {}});
    for (const auto& bundleID : folders_.at(slot.key)->apps) out.push_back({Element::Kind::App, bundleID, slot.key});
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Building the home screen

bool SpringBoardModel::checkNewApp(const std::string& bundleID, const std::string& folder, std::string* error) const {
  // Callers run these checks before they create or register anything, so a refusal needs no
  // undoing.
  if (bundleID.empty()) return fail(error, "an app needs a bundle identifier");
  if (findApp(bundleID)) return fail(error, bundleID + " is already on the home screen");
  // An empty folder name is valid and means the top level; a name of only spaces or tabs is
  // refused.
  if (!folder.empty() && folder.find_first_not_of(" \t") == std::string::npos)
    return fail(error, "a folder needs a name");
  return true;
}

// Built through messages, so a replaced initializer or setIcon: takes effect here. A result that
// is not an SBIconView becomes null, which is why the code around it tests views before using
// them.
SBIconViewRef SpringBoardModel::makeIconView(Class cls, const SBIconRef& icon) {
  auto view = std::dynamic_pointer_cast<SBIconView>(send<id>(send<id>(cls, "alloc"_sel), "initWithDefaultSize"_sel));
  if (view) send(view, "setIcon:"_sel, id(icon));
  return view;
}

SBIconProgressViewRef SpringBoardModel::makeProgressView(const std::shared_ptr<UIView>& imageView) {
  if (!imageView) return nullptr;
  // Made at the origin with no size, then laid over the whole image, as the home screen does.
  auto view = std::dynamic_pointer_cast<SBIconProgressView>(
      send<id>(send<id>(SBIconProgressView::staticClass(), "alloc"_sel), "initWithFrame:"_sel, CGRectZero));
  if (!view) return nullptr;
  // A subview's frame is measured in its parent's own coordinates, so the parent's bounds cover it
  // exactly.
  view->setFrame(imageView->bounds());
  imageView->addSubview(view);
  return view;
}

// Finds the folder or creates it at the end of the top level. The returned reference holds until
// removeApp erases the folder when its last app leaves.
SpringBoardModel::Folder& SpringBoardModel::folderNamed(const std::string& name) {
  auto it = folders_.find(name);
  if (it != folders_.end()) return *it->second;
  auto folder = std::make_unique<Folder>();
  folder->name = name;
  folder->folder = SBFolder::make(name);
  folder->icon = SBFolderIcon::make(folder->folder);
  folder->view = std::dynamic_pointer_cast<SBFolderIconView>(makeIconView(SBFolderIconView::staticClass(), folder->icon));
  // The folder's list takes the size of the root list. place puts the views of the folder's apps
  // in it, not on the root.
  folder->list = makeView<SBIconListView>(SBIconListView::staticClass(), rootList_->bounds());
  if (folder->view) rootList_->addSubview(folder->view);
  root_.push_back({true, name});
  Folder& ref = *folder;
  folders_[name] = std::move(folder);
  // Must follow the insertion into folders_: the slot is already in root_, and relayout looks it
  // up with at(), which throws for a missing key.
  relayout({});
  return ref;
}

// The app must already be in apps_, because relayout fetches it from there by key. It goes to the
// end of the top level or of its folder, which is created when needed.
void SpringBoardModel::place(App& app) {
  if (app.folder.empty()) {
    root_.push_back({false, app.bundleID});
    if (app.view) rootList_->addSubview(app.view);
    relayout({});
    return;
  }
  Folder& folder = folderNamed(app.folder);
  folder.folder->addIcon(app.icon);
  folder.apps.push_back(app.bundleID);
  if (app.view) folder.list->addSubview(app.view);
  relayout(app.folder);
}

// Lays out one level only: the top level for an empty name, otherwise the inside of that folder.
void SpringBoardModel::relayout(const std::string& folderName) {
  std::vector<std::shared_ptr<UIView>> views;
  if (folderName.empty()) {
    for (const Slot& slot : root_) {
      std::shared_ptr<UIView> v = slot.isFolder ? std::shared_ptr<UIView>(folders_.at(slot.key)->view)
                                                : std::shared_ptr<UIView>(apps_.at(slot.key)->view);
      // Icons without a view are left out, so they take up no place in the layout.
      if (v) views.push_back(v);
    }
    rootList_->layoutIconViews(views);
    return;
  }
  auto it = folders_.find(folderName);
  if (it == folders_.end()) return;
  for (const auto& bundleID : it->second->apps)
    if (auto& v = apps_.at(bundleID)->view) views.push_back(v);
  it->second->list->layoutIconViews(views);
}

bool SpringBoardModel::installApp(const std::string& bundleID, const std::string& name, const std::string& folder,
                                  std::string* error) {
  if (!checkNewApp(bundleID, folder, error)) return false;
  auto app = std::make_unique<App>();
  app->bundleID = bundleID;
  app->name = name;
  app->folder = folder;
  auto application = SBApplication::make(bundleID, name);
  SBApplicationController::sharedInstance()->addApplication(application);
  app->icon = SBApplicationIcon::make(application);
  app->view = makeIconView(SBIconView::staticClass(), app->icon);
  // Taken before the move empties app; the App itself stays at the same address inside the map.
  App& ref = *app;
  apps_[bundleID] = std::move(app);
  place(ref);
  return true;
}

bool SpringBoardModel::startDownload(const DownloadRequest& request, std::string* error) {
  if (!checkNewApp(request.bundleID, request.folder, error)) return false;
  if (request.bytesTotal <= 0) return fail(error, "a download needs a total size above 0 bytes");

  auto app = std::make_unique<App>();
  app->bundleID = request.bundleID;
  app->name = request.name;
  app->folder = request.folder;

  // The store starts the download first; the home screen then shows it.
  app->download = SSDownload::make(
      SSDownloadMetadata::make({request.bundleID, request.name, storeDictionary(request)}), request.bytesTotal);
  // The app is not in apps_ yet, so a manager request for this download arriving now finds no
  // match and is ignored.
  SSDownloadManager::softwareDownloadManager()->addDownload(app->download);

  app->placeholder = SBApplicationPlaceholder::make(request.bundleID, request.name);
  // Captures only this, not the app. onPlaceholderEvent finds the app by the placeholder's
  // address, so an app that is gone is simply not found.
  app->placeholder->setHandler([this](SBApplicationPlaceholder::Event event, SBApplicationPlaceholder& p) {
    onPlaceholderEvent(event, p);
  });
  SBApplicationPlaceholderController::sharedInstance()->addPlaceholder(app->placeholder);

  app->icon = SBDownloadingIcon::make(app->placeholder);
  app->view = makeIconView(SBIconView::staticClass(), app->icon);
  App& ref = *app;
  apps_[request.bundleID] = std::move(app);
  place(ref);
  if (ref.view) ref.progress = makeProgressView(ref.view->imageView());
  // Brings the new overlay to the placeholder's starting fraction and pause state. For an app in a
  // folder, this first report also makes the folder's overlay.
  reportProgressChanged(ref);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Progress

void SpringBoardModel::syncProgressView(const SBIconProgressViewRef& view, double fraction, bool paused) {
  if (!view) return;
  // Sent only on a change, so an ordinary step of progress sends setFraction: alone.
  if (send<bool>(view, "isPaused"_sel) != paused) send(view, "setPaused:"_sel, paused);
  send(view, "setFraction:"_sel, static_cast<CGFloat>(fraction));
}

// The app may have been erased when this returns, if the handling of the change cancels it. Code
// that goes on with the app has to look it up again, as finishDownload does.
void SpringBoardModel::reportProgressChanged(App& app) {
  // The placeholder's own handling of the change (or whatever replaced it) updates the icons.
  if (app.placeholder) send(app.placeholder, "_progressChanged"_sel);
}

void SpringBoardModel::refreshProgress(App& app) {
  if (app.placeholder) syncProgressView(app.progress, app.placeholder->fraction(), app.placeholder->isPaused());
  // The folder's overlay copies one of its apps, so a change in an app has to be carried over to
  // it.
  if (!app.folder.empty()) {
    auto it = folders_.find(app.folder);
    if (it != folders_.end()) refreshFolder(*it->second);
  }
}

// Shows the last downloading app in folder order, not an average. With a at 0.8, b installed and c
// paused at 0.3, the folder shows 0.3 and paused; once c has finished, it shows 0.8.
void SpringBoardModel::refreshFolder(Folder& folder) {
  const App* last = nullptr;
  for (const auto& bundleID : folder.apps)
    if (const App* a = findApp(bundleID); a && a->placeholder) last = a;
  if (!last) {
    // The image view holds its subview, so clearing the pointer alone would leave the overlay on
    // screen.
    if (folder.progress) folder.progress->removeFromSuperview();
    folder.progress.reset();
    return;
  }
  if (!folder.progress && folder.view) folder.progress = makeProgressView(folder.view->imageView());
  syncProgressView(folder.progress, last->placeholder->fraction(), last->placeholder->isPaused());
}

bool SpringBoardModel::setDownloadedBytes(const std::string& bundleID, std::int64_t bytes, std::string* error) {
  App* app = downloadingApp(bundleID, error);
  if (!app) return false;
  if (bytes < 0) return fail(error, "a byte count cannot be negative");
  app->download->setBytesDownloaded(bytes);
  // finishDownload passes 1 for a whole download, so percentComplete has to be on the scale from 0
  // to 1 here, whatever its name suggests.
  app->placeholder->setFraction(app->download->percentComplete());
  reportProgressChanged(*app);
  return true;
}

bool SpringBoardModel::setDownloadState(const std::string& bundleID, DownloadState state, std::string* error) {
  App* app = downloadingApp(bundleID, error);
  if (!app) return false;
  switch (state) {
    case DownloadState::Downloading: app->placeholder->setState(SBApplicationPlaceholder::State::Downloading); break;
    case DownloadState::Paused: app->placeholder->setState(SBApplicationPlaceholder::State::Paused); break;
    case DownloadState::Installing: app->placeholder->setState(SBApplicationPlaceholder::State::Installing); break;
  }
  // Passes false for installing as well, so going from paused straight to installing also lifts
  // the pause on the download.
  app->download->setPaused(state == DownloadState::Paused);
  reportProgressChanged(*app);
  return true;
}

// ---------------------------------------------------------------------------------------------
// The end of a download

void SpringBoardModel::retireDownload(App& app) {
  // Each part is tested because removeApp also comes here for installed apps, which have none of
  // them.
  if (app.download) SSDownloadManager::softwareDownloadManager()->removeDownload(app.download.get());
  app.download.reset();
  if (app.placeholder) {
    // Emptied before the removal, so nothing the removal sets off can call back into this model
    // about an app that is half taken down.
    app.placeholder->setHandler({});
    SBApplicationPlaceholderController::sharedInstance()->removePlaceholder(app.placeholder.get());
  }
  app.placeholder.reset();
  if (app.progress) app.progress->removeFromSuperview();
  app.progress.reset();
}

bool SpringBoardModel::finishDownload(const std::string& bundleID, std::string* error) {
  App* app = downloadingApp(bundleID, error);
  if (!app) return false;
  app->download->setBytesDownloaded(app->download->bytesTotal());
  app->placeholder->setFraction(1);
  app->placeholder->setState(SBApplicationPlaceholder::State::Finished);
  // Reported while the placeholder and overlay still exist, so the full fraction reaches the icon
  // before both are retired.
  reportProgressChanged(*app);
  // apps_ owns the App, so after a removal the pointer app dangles. The check goes by identifier
  // and has to come before the next use of app.
  if (!findApp(bundleID)) return true;  // whatever handled the change removed the app

  auto application = SBApplication::make(bundleID, app->name);
  SBApplicationController::sharedInstance()->addApplication(application);
  auto icon = SBApplicationIcon::make(application);
  // The folder finds the entry to replace by the old icon, so this has to run before app->icon is
  // overwritten.
  if (!app->folder.empty()) folders_.at(app->folder)->folder->replaceIcon(app->icon.get(), icon);
  app->icon = icon;
  // The view stays and only its icon changes, so the app keeps its place and the taps it has
  // already counted.
  if (app->view) send(app->view, "setIcon:"_sel, id(icon));
  retireDownload(*app);
  // Has to follow retireDownload: while the placeholder was set, this app would still count as
  // downloading. The folder's overlay now passes to another download or disappears.
  if (!app->folder.empty()) refreshFolder(*folders_.at(app->folder));
  return true;
}

// Takes the identifier by value because callers pass app->bundleID, which is destroyed by the
// erase below while the name is still needed afterwards.
void SpringBoardModel::removeApp(std::string bundleID) {
  App* app = findApp(bundleID);
  if (!app) return;
  retireDownload(*app);
  SBApplicationController::sharedInstance()->removeApplication(bundleID);
  if (app->view) app->view->removeFromSuperview();
  // Copied out now, since the folder clean-up needs both after the App is gone.
  const std::string folderName = app->folder;
  const SBIconRef icon = app->icon;
  apps_.erase(bundleID);

  if (folderName.empty()) {
    // The kind is compared as well as the key, because a folder may bear the same name as a bundle
    // identifier.
    std::erase_if(root_, [&](const Slot& s) { return !s.isFolder && s.key == bundleID; });
    relayout({});
    return;
  }
  Folder& folder = *folders_.at(folderName);
  folder.folder->removeIcon(icon.get());
  std::erase(folder.apps, bundleID);
  if (!folder.apps.empty()) {
    relayout(folderName);
    // The removed app may have been the one the folder's overlay was showing, so another has to be
    // chosen.
    refreshFolder(folder);
    return;
  }
  // An empty folder leaves the home screen.
  if (folder.progress) folder.progress->removeFromSuperview();
  if (folder.view) folder.view->removeFromSuperview();
  // The reference folder is dead from here on. The slot in root_ must go before relayout runs, or
  // its lookup of the erased folder would throw.
  folders_.erase(folderName);
  std::erase_if(root_, [&](const Slot& s) { return s.isFolder && s.key == folderName; });
  relayout({});
}

bool SpringBoardModel::cancelDownload(const std::string& bundleID, std::string* error) {
  App* app = downloadingApp(bundleID, error);
  if (!app) return false;
  if (app->download) {
    app->download->markCancelled();
    SSDownloadManager::softwareDownloadManager()->removeDownload(app->download.get());
  }
  // Set before the removal, so others still holding the placeholder find it cancelled. app is not
  // used after this line; removeApp looks it up afresh and returns quietly if it is already gone.
  app->placeholder->setState(SBApplicationPlaceholder::State::Cancelled);
  removeApp(bundleID);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Requests from elsewhere

void SpringBoardModel::onPlaceholderEvent(SBApplicationPlaceholder::Event event, SBApplicationPlaceholder& placeholder) {
  // An event from a placeholder that no longer belongs to an app is ignored.
  App* app = appWithPlaceholder(&placeholder);
  if (!app) return;
  switch (event) {
    case SBApplicationPlaceholder::Event::ProgressChanged: refreshProgress(*app); break;
    case SBApplicationPlaceholder::Event::Cancelled:
      if (app->download) {
        app->download->markCancelled();
        SSDownloadManager::softwareDownloadManager()->removeDownload(app->download.get());
      }
      // Frees app, so nothing may use it after this call.
      removeApp(app->bundleID);
      break;
    case SBApplicationPlaceholder::Event::Paused:
      // The event comes from the placeholder, so only the download still has to be told.
      // onManagerRequest works the other way round and changes the placeholder.
      if (app->download) app->download->setPaused(true);
      reportProgressChanged(*app);
      break;
    case SBApplicationPlaceholder::Event::Resumed:
      if (app->download) app->download->setPaused(false);
      reportProgressChanged(*app);
      break;
  }
}

void SpringBoardModel::onManagerRequest(SSDownloadManager::Request request, const SSDownloadRef& download) {
  App* app = appWithDownload(download.get());
  // A null download would match an installed app, whose download is null too; the placeholder test
  // ends that case.
  if (!app || !app->placeholder) return;
  using Request = SSDownloadManager::Request;
  using State = SBApplicationPlaceholder::State;
  switch (request) {
    case Request::Cancel:
      app->placeholder->setState(State::Cancelled);
      removeApp(app->bundleID);
      break;
    case Request::Pause:
      // Only a running download can be paused, so a request that comes during installing is
      // ignored and does not set the state back. Resume likewise acts only on a paused one.
      if (app->placeholder->state() == State::Downloading) {
        app->placeholder->setState(State::Paused);
        reportProgressChanged(*app);
      }
      break;
    case Request::Resume:
      if (app->placeholder->state() == State::Paused) {
        app->placeholder->setState(State::Downloading);
        reportProgressChanged(*app);
      }
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Touches

bool SpringBoardModel::tap(const std::string& target, NSUInteger tapCount, std::string* error) {
  if (tapCount == 0) return fail(error, "a tap count starts at 1");
  std::shared_ptr<UIView> view;
  // Apps are searched first, so an app wins over a folder with the same name.
  if (const App* app = findApp(target)) view = app->view;
  else if (auto it = folders_.find(target); it != folders_.end()) view = it->second->view;
  else return fail(error, "no icon " + target + " on the home screen");
  if (!view) return fail(error, "the icon " + target + " has no view");
  // The local pointer keeps the view alive during the touch, even if handling the tap removes the
  // icon from the home screen.
  simulateTap(view, tapCount);
  return true;
}
