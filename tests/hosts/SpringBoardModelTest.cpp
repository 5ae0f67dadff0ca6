/*
 * Checks a home screen model from two sides: through the C++ calls of model_ and through messages
 * sent by selector to its icons, views, placeholders and downloads. Starting a download gives an
 * app a placeholder, a store download and a progress view, and inside a folder the folder's icon
 * shows progress too. Bytes and states set on the model must reach all of these; pause, resume and
 * cancel travel the other way, from a placeholder or the download manager back to the model. Tests
 * start or install an app before acting on it, and drain the main run loop before expecting a
 * completion block.
 */
#include "HomeScreenFixture.h"

#include "springboard/SBApplicationController.h"
#include "springboard/SBApplicationPlaceholderController.h"
#include "storeservices/SSDownloadManager.h"
#include "uikit/UITouch.h"

namespace {

// Looks the class up by its runtime name and accepts subclasses too. A folder's icon view
// therefore passes as both SBFolderIconView and SBIconView, and telling two kinds apart takes a
// negative check as well.
bool isKind(const id& object, const char* className) { return isKindOfClass(object, objc_getClass(className)); }

// ---------------------------------------------------------------------------------------------
// The view tree that lookups by superview rely on

TEST_F(HomeScreenTest, AppIconProgressViewSitsInTheImageViewOfItsIconView) {
  start("com.example.maps");
  id progress = model_.progressView("com.example.maps");
  // Stops here if there is no progress view, as every check below climbs up from it.
  ASSERT_NE(progress, nullptr);
  id parent = send<id>(progress, "superview"_sel);
  id grandparent = send<id>(parent, "superview"_sel);
  EXPECT_TRUE(isKind(parent, "SBIconImageView"));
  EXPECT_TRUE(isKind(grandparent, "SBIconView"));
  // The view reached by climbing must be the very object the model hands out, not merely one of
  // the same class.
  EXPECT_EQ(grandparent, id(model_.iconView("com.example.maps")));
  // The way down must agree with the way up: the icon view's _iconImageView is the view the
  // progress view sits in.
  EXPECT_EQ(send<id>(grandparent, "_iconImageView"_sel), parent);

  id icon = send<id>(grandparent, "icon"_sel);
  EXPECT_TRUE(isKind(icon, "SBDownloadingIcon"));
  EXPECT_EQ(textOf(send<id>(icon, "applicationBundleID"_sel)), "com.example.maps");
  id placeholder = send<id>(icon, "appPlaceholder"_sel);
  EXPECT_TRUE(isKind(placeholder, "SBApplicationPlaceholder"));
  EXPECT_EQ(textOf(send<id>(placeholder, "applicationDisplayName"_sel)), "App com.example.maps");
  // Going from the icon view to its download ends at the same object that the model keeps for this
  // identifier.
  EXPECT_EQ(downloadOfIconView(grandparent), id(model_.download("com.example.maps")));
  EXPECT_FALSE(isKind(progress, "_SBAnimatableCorneredView"));
}

TEST_F(HomeScreenTest, FolderIconProgressViewSitsInTheFolderImageView) {
  // The folder starts with an installed app and then gets two downloads, so that order and kind
  // can both be told apart further down.
  ASSERT_TRUE(model_.installApp("com.example.notes", "Notes", "Work"));
  start("com.example.a", 1000, "Work");
  start("com.example.b", 1000, "Work");

  id folderView = model_.folderIconView("Work");
  id progress = model_.folderProgressView("Work");
  ASSERT_NE(progress, nullptr);
  id imageView = send<id>(progress, "superview"_sel);
  EXPECT_TRUE(isKind(imageView, "SBFolderIconImageView"));
  EXPECT_EQ(send<id>(imageView, "superview"_sel), folderView);
  EXPECT_TRUE(isKind(folderView, "SBFolderIconView"));
  EXPECT_TRUE(isKind(folderView, "SBIconView"));
  // A folder's icon stands for no single app: asked for a bundle identifier, it has none, which
  // textOf gives as nullopt.
  EXPECT_EQ(textOf(send<id>(send<id>(folderView, "icon"_sel), "applicationBundleID"_sel)), std::nullopt);

  // Both routes reach the same folder, whose icons keep their order.
  id viaImage = send<id>(send<id>(imageView, "_folderIcon"_sel), "folder"_sel);
  EXPECT_EQ(viaImage, send<id>(folderView, "folder"_sel));
  std::vector<std::string> kinds;
  for (const id& icon : itemsOf(send<id>(viaImage, "allIcons"_sel)))
    kinds.push_back(textOf(send<id>(icon, "applicationBundleID"_sel)).value_or("?") +
                    (isKind(icon, "SBDownloadingIcon") ? " downloading" : ""));
  EXPECT_EQ(kinds, (std::vector<std::string>{"com.example.notes", "com.example.a downloading",
                                             "com.example.b downloading"}));

  // The folder's backdrop is cornered; neither the folder icon view nor its progress view is.
  auto subviews = itemsOf(send<id>(imageView, "subviews"_sel));
  ASSERT_FALSE(subviews.empty());
  // Subviews are listed from back to front, so the first one is the backdrop, behind everything
  // else in the image view.
  EXPECT_TRUE(isKind(subviews.front(), "_SBAnimatableCorneredView"));
  EXPECT_FALSE(isKind(progress, "_SBAnimatableCorneredView"));
  EXPECT_FALSE(isKind(folderView, "_SBAnimatableCorneredView"));

  // The apps inside have icon views of their own, with their own progress views.
  EXPECT_TRUE(isKind(send<id>(send<id>(model_.progressView("com.example.a"), "superview"_sel), "superview"_sel),
                     "SBIconView"));
}

// ---------------------------------------------------------------------------------------------
// A download's life

TEST_F(HomeScreenTest, DownloadCarriesTheStoreMetadata) {
  // The second argument is the total in bytes, 48 * 1048576 here, and has to come back unchanged
  // as bytesTotal.
  DownloadRequest r = request("com.example.maps", 50331648);
  r.name = "Maps Pro";
  r.developer = "Pellworth Labs";
  r.itemId = 914563248;
  r.artworkURL = "https://art.example/maps.png";
  ASSERT_TRUE(model_.startDownload(r));

  auto downloads = itemsOf(softwareDownloads());
  ASSERT_EQ(downloads.size(), 1u);
  id download = downloads[0];
  id metadata = send<id>(download, "metadata"_sel);
  EXPECT_EQ(textOf(send<id>(metadata, "bundleIdentifier"_sel)), "com.example.maps");
  EXPECT_EQ(textOf(send<id>(metadata, "title"_sel)), "Maps Pro");
  auto dictionary = std::dynamic_pointer_cast<NSDictionary>(send<id>(metadata, "dictionary"_sel));
  ASSERT_NE(dictionary, nullptr);
  auto date = dictionary->objectForKeyAs<NSDate>("purchaseDate");
  ASSERT_NE(date, nullptr);
  // Dates compare as seconds since the reference date, and the purchase date has to equal kStart
  // exactly.
  EXPECT_EQ(date->timeIntervalSinceReferenceDate(), kStart);
  // The dictionary has key names of its own: artworkURL arrives as "thumbnail-url" and developer
  // as "playlistArtistName". Code that reads the metadata depends on these spellings.
  EXPECT_EQ(stringOf(dictionary->objectForKey("thumbnail-url")), "https://art.example/maps.png");
  EXPECT_EQ(stringOf(dictionary->objectForKey("playlistArtistName")), "Pellworth Labs");
  ASSERT_NE(dictionary->objectForKeyAs<NSNumber>("itemId"), nullptr);
  EXPECT_EQ(dictionary->objectForKeyAs<NSNumber>("itemId")->longLongValue(), 914563248);
  EXPECT_EQ(send<std::int64_t>(download, "bytesTotal"_sel), 50331648);
  EXPECT_EQ(send<std::int64_t>(download, "bytesDownloaded"_sel), 0);
  EXPECT_EQ(send<double>(download, "percentComplete"_sel), 0.0);

  // Without the optional parts their entries are absent.
  ASSERT_TRUE(model_.startDownload(request("com.example.bare")));
  auto bare = std::dynamic_pointer_cast<NSDictionary>(
      send<id>(send<id>(model_.download("com.example.bare"), "metadata"_sel), "dictionary"_sel));
  // Parts that were not given are left out, not stored as empty values: one entry remains, against
  // at least the four read above for the full request.
  EXPECT_EQ(bare->count(), 1u);
}

TEST_F(HomeScreenTest, DownloadLifeFromStartToFinish) {
  // A total of 1000 bytes keeps the fractions easy to follow: 250 bytes make 0.25.
  start("com.example.maps", 1000);
  // These two are held by shared pointers, so they can still be messaged as the download moves
  // from state to state.
  auto placeholder = model_.placeholder("com.example.maps");
  auto download = model_.download("com.example.maps");
  // Held weakly on purpose. A shared pointer in the test would itself keep the view alive, and the
  // check that it is released at the end could never pass.
  std::weak_ptr<SBIconProgressView> progress = model_.progressView("com.example.maps");
  ASSERT_FALSE(progress.expired());
  EXPECT_EQ(itemsOf(send<id>(SBApplicationPlaceholderController::sharedInstance(), "placeholdersByDisplayID"_sel)),
            std::vector<id>{placeholder});
  EXPECT_TRUE(send<bool>(placeholder, "isDownloading"_sel));
  EXPECT_TRUE(send<bool>(placeholder, "isCancelable"_sel));

  ASSERT_TRUE(model_.setDownloadedBytes("com.example.maps", 250));
  EXPECT_EQ(send<std::int64_t>(download, "bytesDownloaded"_sel), 250);
  EXPECT_DOUBLE_EQ(send<double>(download, "percentComplete"_sel), 0.25);
  // The temporary from lock() lasts only for this statement, so it does not keep the view alive
  // either.
  EXPECT_FLOAT_EQ(progress.lock()->fraction(), 0.25f);
  EXPECT_EQ(progress.lock()->lastDrawing(), (std::vector<std::string>{"pie", "incoming"}));

  ASSERT_TRUE(model_.setDownloadState("com.example.maps", DownloadState::Paused));
  EXPECT_FALSE(send<bool>(placeholder, "isDownloading"_sel));
  EXPECT_TRUE(send<bool>(download, "isPaused"_sel));
  // The drawing is compared as an ordered list of its parts. Pausing keeps the pie and the
  // incoming part and adds the pause sign last.
  EXPECT_EQ(progress.lock()->lastDrawing(), (std::vector<std::string>{"pie", "incoming", "pause"}));

  // All bytes are in before the state changes to installing, the order a real download would take.
  ASSERT_TRUE(model_.setDownloadedBytes("com.example.maps", 1000));
  ASSERT_TRUE(model_.setDownloadState("com.example.maps", DownloadState::Installing));
  EXPECT_TRUE(send<bool>(placeholder, "isInstalling"_sel));
  // Once installing, an app can no longer be cancelled, though it could be while downloading.
  EXPECT_FALSE(send<bool>(placeholder, "isCancelable"_sel));
  EXPECT_FALSE(send<bool>(download, "isPaused"_sel));
  // Installing draws "outgoing" in place of "incoming", and the pause sign from the step before is
  // gone.
  EXPECT_EQ(progress.lock()->lastDrawing(), (std::vector<std::string>{"pie", "outgoing"}));

  ASSERT_TRUE(model_.finishDownload("com.example.maps"));
  EXPECT_TRUE(progress.expired());  // released with the download
  EXPECT_TRUE(itemsOf(softwareDownloads()).empty());
  EXPECT_TRUE(itemsOf(send<id>(SBApplicationPlaceholderController::sharedInstance(), "placeholdersByDisplayID"_sel)).empty());
  auto apps = itemsOf(send<id>(send<id>(objc_getClass("SBApplicationController"), "sharedInstance"_sel), "allApplications"_sel));
  ASSERT_EQ(apps.size(), 1u);
  EXPECT_EQ(textOf(send<id>(apps[0], "bundleIdentifier"_sel)), "com.example.maps");
  id icon = send<id>(model_.iconView("com.example.maps"), "icon"_sel);
  EXPECT_TRUE(isKind(icon, "SBApplicationIcon"));
  // The installed app has a different kind of icon, not the downloading one in a new state, so
  // code that asks for the icon's class sees the change.
  EXPECT_FALSE(isKind(icon, "SBDownloadingIcon"));
  EXPECT_FALSE(model_.isDownloading("com.example.maps"));
  // The icon view is still there, but no download can be reached from it any more.
  EXPECT_EQ(downloadOfIconView(model_.iconView("com.example.maps")), nullptr);
}

TEST_F(HomeScreenTest, FolderProgressFollowsTheLastDownloadingAppAndGoesWithIt) {
  start("com.example.a", 1000, "Games");
  start("com.example.b", 1000, "Games");
  ASSERT_TRUE(model_.setDownloadedBytes("com.example.a", 100));
  ASSERT_TRUE(model_.setDownloadedBytes("com.example.b", 800));
  std::weak_ptr<SBIconProgressView> folderProgress = model_.folderProgressView("Games");
  // The folder shows the progress of its last downloading app: b has 800 of 1000 bytes, so 0.8,
  // and not the 0.45 that both together would give.
  EXPECT_FLOAT_EQ(folderProgress.lock()->fraction(), 0.8f);

  ASSERT_TRUE(model_.finishDownload("com.example.b"));
  // With b finished, a is the last one still downloading, so the folder falls back to 100 of 1000,
  // or 0.1.
  EXPECT_FLOAT_EQ(folderProgress.lock()->fraction(), 0.1f);
  ASSERT_TRUE(model_.finishDownload("com.example.a"));
  EXPECT_TRUE(folderProgress.expired());
  // Finishing a download turns the app into an installed one at the same place; neither the order
  // nor the membership of the folder changes.
  EXPECT_EQ(model_.folderApps("Games"), (std::vector<std::string>{"com.example.a", "com.example.b"}));
}

TEST_F(HomeScreenTest, PlaceholderRequestsReachTheStoreAndTheIcon) {
  start("com.example.maps");
  auto placeholder = model_.placeholder("com.example.maps");
  // Keeping the download here allows its cancelled flag to be read after the model has dropped the
  // app.
  auto download = model_.download("com.example.maps");

  // The request goes to the placeholder alone, yet both the store's download and the progress view
  // have to follow.
  send(placeholder, "pause"_sel);
  EXPECT_TRUE(download->isPaused());
  EXPECT_TRUE(model_.progressView("com.example.maps")->isPaused());
  send(placeholder, "resume"_sel);
  EXPECT_FALSE(download->isPaused());
  EXPECT_FALSE(model_.progressView("com.example.maps")->isPaused());

  send(placeholder, "cancel"_sel);
  EXPECT_FALSE(model_.hasApp("com.example.maps"));
  EXPECT_TRUE(download->isCancelled());
  EXPECT_TRUE(itemsOf(softwareDownloads()).empty());
  send(placeholder, "cancel"_sel);  // again, after it has gone: nothing
}

TEST_F(HomeScreenTest, InstallingPlaceholderIsNotCancelled) {
  start("com.example.maps");
  ASSERT_TRUE(model_.setDownloadState("com.example.maps", DownloadState::Installing));
  // Both requests are ignored while installing: the app stays and its placeholder is still
  // installing, neither cancelled nor paused.
  send(model_.placeholder("com.example.maps"), "cancel"_sel);
  send(model_.placeholder("com.example.maps"), "pause"_sel);
  EXPECT_TRUE(model_.hasApp("com.example.maps"));
  EXPECT_TRUE(model_.placeholder("com.example.maps")->isInstalling());
}

TEST_F(HomeScreenTest, ManagerRequestsReachThePlaceholderAndTheIcon) {
  start("com.example.a", 1000, "Tools");
  start("com.example.b");
  auto manager = send<id>(objc_getClass("SSDownloadManager"), "softwareDownloadManager"_sel);
  auto a = model_.download("com.example.a");
  int completions = 0;

  // The manager takes a list of downloads and a completion block. The change of state shows at
  // once in the placeholder and the folder, before the block has run.
  send(manager, "pauseDownloads:completionBlock:"_sel, id(NSArray::make({a})), std::function<void()>{[&] { ++completions; }});
  EXPECT_TRUE(model_.placeholder("com.example.a")->isPaused());
  EXPECT_TRUE(model_.folderProgressView("Tools")->isPaused());
  // An empty function stands for no completion block, so this call adds nothing to the count.
  send(manager, "resumeDownloads:completionBlock:"_sel, id(NSArray::make({a})), std::function<void()>{});
  EXPECT_TRUE(model_.placeholder("com.example.a")->isDownloading());
  EXPECT_EQ(completions, 0);  // completions come later, on the main queue
  NSRunLoop::mainRunLoop().runUntilIdle();
  // Exactly one: only the pause came with a block that counts.
  EXPECT_EQ(completions, 1);

  // A cancel empties the folder, which leaves the home screen; the other download stays.
  send(manager, "cancelDownloads:completionBlock:"_sel, id(NSArray::make({a})), std::function<void()>{});
  EXPECT_FALSE(model_.hasApp("com.example.a"));
  EXPECT_EQ(model_.folderIconView("Tools"), nullptr);
  // The elements count folders as well as apps, so a folder left behind empty would make this 2.
  ASSERT_EQ(model_.elements().size(), 1u);
  EXPECT_EQ(model_.elements()[0].key, "com.example.b");
  EXPECT_EQ(itemsOf(softwareDownloads()), std::vector<id>{model_.download("com.example.b")});
}

TEST_F(HomeScreenTest, ElementsFollowTheHomeScreenOrder) {
  ASSERT_TRUE(model_.installApp("com.example.safari", "Safari"));
  start("com.example.a", 1000, "Games");
  ASSERT_TRUE(model_.installApp("com.example.mail", "Mail"));
  // Installed last but into a folder that already exists, so it is listed inside Games and before
  // Mail. A folder keeps the place it got from its first app.
  ASSERT_TRUE(model_.installApp("com.example.chess", "Chess", "Games"));
  std::vector<std::string> order;
  // An app in a folder is written "key in folder", and the folder itself and loose apps by key
  // alone, so one list shows both order and nesting.
  for (const auto& e : model_.elements()) order.push_back(e.key + (e.folder.empty() ? "" : " in " + e.folder));
  EXPECT_EQ(order, (std::vector<std::string>{"com.example.safari", "Games", "com.example.a in Games",
                                             "com.example.chess in Games", "com.example.mail"}));
}

TEST_F(HomeScreenTest, WrongRequestsChangeNothing) {
  ASSERT_TRUE(model_.installApp("com.example.safari", "Safari"));
  start("com.example.maps");
  // Each request is wrong in one respect only. The download with a total of 0, for instance, uses
  // a new identifier, so that it cannot fail for being on the home screen already.
  struct Case {
    const char* what;
    std::function<bool(std::string*)> call;
    const char* message;
  } cases[] = {
      {"install twice", [&](std::string* e) { return model_.installApp("com.example.safari", "S", {}, e); },
       "com.example.safari is already on the home screen"},
      {"download an installed app", [&](std::string* e) { return model_.startDownload(request("com.example.safari"), e); },
       "com.example.safari is already on the home screen"},
      {"empty total", [&](std::string* e) { return model_.startDownload(request("com.example.new", 0), e); },
       "a download needs a total size above 0 bytes"},
      {"no identifier", [&](std::string* e) { return model_.installApp("", "X", {}, e); },
       "an app needs a bundle identifier"},
      {"progress of an unknown app", [&](std::string* e) { return model_.setDownloadedBytes("com.example.none", 1, e); },
       "no app com.example.none on the home screen"},
      {"progress of an installed app", [&](std::string* e) { return model_.setDownloadedBytes("com.example.safari", 1, e); },
       "com.example.safari is not downloading"},
      {"negative bytes", [&](std::string* e) { return model_.setDownloadedBytes("com.example.maps", -1, e); },
       "a byte count cannot be negative"},
      {"finish an installed app", [&](std::string* e) { return model_.finishDownload("com.example.safari", e); },
       "com.example.safari is not downloading"},
      {"tap nothing", [&](std::string* e) { return model_.tap("com.example.none", 1, e); },
       "no icon com.example.none on the home screen"},
      {"tap zero times", [&](std::string* e) { return model_.tap("com.example.safari", 0, e); },
       "a tap count starts at 1"},
  };
  for (const auto& c : cases) {
    // A fresh string for each case, so a message left from the one before cannot pass for this
    // one.
    std::string error;
    EXPECT_FALSE(c.call(&error)) << c.what;
    EXPECT_EQ(error, c.message) << c.what;
  }
  // Two elements, as before the loop, and no bytes counted for the running download: a refused
  // request must leave no partial change.
  EXPECT_EQ(model_.elements().size(), 2u);
  EXPECT_EQ(model_.download("com.example.maps")->bytesDownloaded(), 0);
}

// ---------------------------------------------------------------------------------------------
// Touches

TEST_F(HomeScreenTest, TapEndsATouchWithItsCountOnTheIconView) {
  ASSERT_TRUE(model_.installApp("com.example.safari", "Safari"));
  start("com.example.a", 1000, "Games");
  ASSERT_TRUE(model_.tap("com.example.safari", 1));
  ASSERT_TRUE(model_.tap("com.example.safari", 2));
  ASSERT_TRUE(model_.tap("Games", 3));
  // A tap with count 2 is one touch that carries the count, so the icon view records a single 2
  // and not two taps of 1.
  EXPECT_EQ(model_.iconView("com.example.safari")->handledTaps(), (std::vector<NSUInteger>{1, 2}));
  // The folder is tapped by its name, and the touch goes to the folder's icon view, not to the app
  // inside it.
  EXPECT_EQ(model_.folderIconView("Games")->handledTaps(), (std::vector<NSUInteger>{3}));
}

}  // namespace
