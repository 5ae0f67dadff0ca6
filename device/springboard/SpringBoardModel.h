// The home screen as a whole: its apps, folders and downloads, tied together the way the home
// screen keeps them, for the host process, the tests and the scenario scripts.
//
// An installed app has an SBApplication (in SBApplicationController), an SBApplicationIcon and an
// SBIconView. A downloading app has a store download (in the software download manager, with its
// metadata), an SBApplicationPlaceholder (in SBApplicationPlaceholderController), an
// SBDownloadingIcon and an SBIconView whose image view holds an SBIconProgressView. An app in a
// folder sits in the folder's icons and in the folder's own icon list; while an app inside
// downloads, the folder icon's image view holds a progress view of its own, which follows the last
// downloading app of the folder.
//
// Views are made through the runtime ("alloc", then "initWithDefaultSize", or "initWithFrame:" with
// a zero rectangle for a progress view, which is then laid over the icon's image), and
// every change of progress or state reaches the icons through the placeholder's
// "_progressChanged", sent through the runtime, whose own handling updates the progress views.
// Requests that arrive from elsewhere (the placeholder's cancel, pause and resume; the download
// manager's cancel, pause and resume) are followed here as well.
//
// The page of icons fills a window, made key and visible, so what the home screen presents (an
// alert) appears over it. One model per process, on the main thread. Destroying it takes its apps, placeholders and
// downloads out of the shared lists.
#pragma once

#include "springboard/SBApplicationPlaceholder.h"
#include "springboard/SBFolderIconView.h"
#include "springboard/SBIconListView.h"
#include "springboard/SBIconProgressView.h"
#include "springboard/SBIconView.h"
#include "storeservices/SSDownloadManager.h"
#include "uikit/UIWindow.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class DownloadState { Downloading, Paused, Installing };

struct DownloadRequest {
  std::string bundleID;
  std::string name;
  std::int64_t bytesTotal = 0;
  std::optional<std::string> developer;   // "playlistArtistName"
  std::optional<std::int64_t> itemId;     // "itemId"
  std::optional<std::string> artworkURL;  // "thumbnail-url"
  std::string folder;                     // empty: on the home screen's own page
};

class SpringBoardModel {
 public:
  SpringBoardModel();
  ~SpringBoardModel();
  SpringBoardModel(const SpringBoardModel&) = delete;
  SpringBoardModel& operator=(const SpringBoardModel&) = delete;

  // Each answers false, with *error saying why when given, and changes nothing then.
  bool installApp(const std::string& bundleID, const std::string& name, const std::string& folder = {},
                  std::string* error = nullptr);
  bool startDownload(const DownloadRequest& request, std::string* error = nullptr);
  bool setDownloadedBytes(const std::string& bundleID, std::int64_t bytes, std::string* error = nullptr);
  bool setDownloadState(const std::string& bundleID, DownloadState state, std::string* error = nullptr);
  // The app is installed: its download and placeholder go, its icon becomes an application
  // icon and its progress view is released.
  bool finishDownload(const std::string& bundleID, std::string* error = nullptr);
  // The download is cancelled: the app leaves the home screen.
  bool cancelDownload(const std::string& bundleID, std::string* error = nullptr);
  // A touch with that tap count ends on the icon view of the app (or of the folder of that name).
  bool tap(const std::string& target, NSUInteger tapCount, std::string* error = nullptr);

  // What the home screen shows, in its order: the page's icons, each folder followed by its own.
  struct Element {
    enum class Kind { App, Folder };
    Kind kind;
    std::string key;     // the bundle identifier, or the folder's name
    std::string folder;  // for an app inside a folder
  };
  std::vector<Element> elements() const;

  bool hasApp(const std::string& bundleID) const { return apps_.count(bundleID) != 0; }
  bool isDownloading(const std::string& bundleID) const;
  std::string displayName(const std::string& bundleID) const;
  std::string folderOf(const std::string& bundleID) const;
  SBIconViewRef iconView(const std::string& bundleID) const;
  SBIconProgressViewRef progressView(const std::string& bundleID) const;
  SSDownloadRef download(const std::string& bundleID) const;
  SBApplicationPlaceholderRef placeholder(const std::string& bundleID) const;
  SBFolderIconViewRef folderIconView(const std::string& folder) const;
  SBIconProgressViewRef folderProgressView(const std::string& folder) const;
  std::vector<std::string> folderApps(const std::string& folder) const;
  const std::shared_ptr<SBIconListView>& rootListView() const { return rootList_; }
  const std::shared_ptr<UIWindow>& window() const { return window_; }

 private:
  struct App {
    std::string bundleID, name, folder;
    SBIconRef icon;
    SBIconViewRef view;
    SBIconProgressViewRef progress;
    SBApplicationPlaceholderRef placeholder;  // while downloading or installing
    SSDownloadRef download;
  };
  struct Folder {
    std::string name;
    SBFolderRef folder;
    SBFolderIconRef icon;
    SBFolderIconViewRef view;
    std::shared_ptr<SBIconListView> list;
    SBIconProgressViewRef progress;
    std::vector<std::string> apps;
  };
  struct Slot {
    bool isFolder;
    std::string key;
  };

  App* findApp(const std::string& bundleID) const;
  App* downloadingApp(const std::string& bundleID, std::string* error) const;
  App* appWithPlaceholder(const SBApplicationPlaceholder* placeholder) const;
  App* appWithDownload(const SSDownload* download) const;
  bool checkNewApp(const std::string& bundleID, const std::string& folder, std::string* error) const;
  Folder& folderNamed(const std::string& name);
  void place(App& app);
  void relayout(const std::string& folder);
  SBIconViewRef makeIconView(Class cls, const SBIconRef& icon);
  SBIconProgressViewRef makeProgressView(const std::shared_ptr<UIView>& imageView);
  void syncProgressView(const SBIconProgressViewRef& view, double fraction, bool paused);
  void refreshProgress(App& app);
  void refreshFolder(Folder& folder);
  void reportProgressChanged(App& app);
  void retireDownload(App& app);
  void removeApp(std::string bundleID);  // a copy: callers pass the app's own identifier
  void onPlaceholderEvent(SBApplicationPlaceholder::Event event, SBApplicationPlaceholder& placeholder);
  void onManagerRequest(SSDownloadManager::Request request, const SSDownloadRef& download);

  std::map<std::string, std::unique_ptr<App>> apps_;
  std::map<std::string, std::unique_ptr<Folder>> folders_;
  std::vector<Slot> root_;
  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<SBIconListView> rootList_;
  std::shared_ptr<void> managerListener_;
};
