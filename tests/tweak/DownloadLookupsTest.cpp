// The lookups added to the home screen's views: which running download (or installed application)
// stands behind what a view shows.
#include "Hooks.h"
#include "Tweak.h"

#include "FakeHosts.h"
#include "TweakFixture.h"

namespace {

using fakes::makeDownload;
using fakes::makeIcon;

// Checks which download or application the tweak's lookups return for a view, by sending messages
// to fake views and comparing object pointers. Each test builds a view tree around an icon, sets
// the running downloads or installed applications, then asks the views; a match runs from the
// icon's identifier to the entry's identifier. The home-screen classes are registered before
// InitializeTweak, since the fakes do not implement the lookup messages themselves. The folder
// fixture adds icons behind a folder, where position in the folder's list decides the answer.
class DownloadLookupsTest : public TweakFixture {
 protected:
  void SetUp() override {
    TweakFixture::SetUp();
    fakes::registerHomeScreen();
    InitializeTweak();
  }
  static id currentDownload(const id& view) { return send<id>(view, "currentDownload"_sel); }
  static id currentApplication(const id& view) { return send<id>(view, "currentApplication"_sel); }
};

TEST_F(DownloadLookupsTest, AnIconFindsTheLastRunningDownloadOfItsApp) {
  auto icon = makeIcon("SBDownloadingIcon", "com.example.maps");
  auto views = fakes::iconWithProgress(icon);
  // The progress view sits in the image view, which sits in the icon view, so the answer is its
  // grandparent.
  EXPECT_EQ(send<id>(views.progressView, "currentIconView"_sel), views.iconView);
  EXPECT_EQ(currentDownload(views.progressView), nullptr);  // nothing running
  EXPECT_EQ(currentDownload(views.iconView), nullptr);

  auto first = makeDownload("com.example.maps");
  auto other = makeDownload("com.example.notes");
  auto second = makeDownload("com.example.maps");
  auto differentCase = makeDownload("com.example.Maps");
  auto anonymous = makeDownload(std::nullopt);
  // Entries 0 and 2 match, so the later one wins. The capital M and the missing identifier come
  // after them: a looser comparison would return one of those instead.
  fakes::setRunningDownloads({first, other, second, differentCase, anonymous});
  EXPECT_EQ(currentDownload(views.progressView), second);
  EXPECT_EQ(currentDownload(views.iconView), second);

  // Fresh at every call: a download that has ended is gone at once.
  fakes::setRunningDownloads({first, other});
  EXPECT_EQ(currentDownload(views.progressView), first);
  EXPECT_EQ(currentDownload(views.iconView), first);
}

TEST_F(DownloadLookupsTest, AProgressViewOutsideAnIconViewFindsNothing) {
  // A matching download is running throughout, so nil can only come from the position of the view.
  fakes::setRunningDownloads({makeDownload("com.example.maps")});
  auto icon = makeIcon("SBDownloadingIcon", "com.example.maps");
  // The grandparent is a plain view, not an icon view.
  auto outer = UIView::make();
  auto views = fakes::iconWithProgress(icon);
  // The progress view stays inside the image view, so moving the image view changes only the
  // grandparent.
  views.imageView->removeFromSuperview();
  outer->addSubview(views.imageView);
  EXPECT_EQ(send<id>(views.progressView, "currentIconView"_sel), nullptr);
  EXPECT_EQ(currentDownload(views.progressView), nullptr);
  // No parent at all.
  auto loose = fakes::newProgressView();
  EXPECT_EQ(send<id>(loose, "currentIconView"_sel), nullptr);
  EXPECT_EQ(currentDownload(loose), nullptr);
}

TEST_F(DownloadLookupsTest, AnIconWithoutAnAppFindsNothing) {
  // The download has no identifier either, so this also shows that nil on both sides does not
  // count as a match.
  fakes::setRunningDownloads({makeDownload(std::nullopt)});
  fakes::setInstalledApplications({"com.example.maps"});
  auto views = fakes::iconWithProgress(makeIcon("SBIcon", std::nullopt));
  EXPECT_EQ(currentDownload(views.progressView), nullptr);
  EXPECT_EQ(currentDownload(views.iconView), nullptr);
  EXPECT_EQ(currentApplication(views.iconView), nullptr);
}

TEST_F(DownloadLookupsTest, AnIconViewFindsTheLastInstalledApplicationOfItsIcon) {
  fakes::setInstalledApplications({"com.example.maps", "com.example.notes", "com.example.maps"});
  auto views = fakes::iconWithProgress(makeIcon("SBIcon", "com.example.maps"));
  // setInstalledApplications returns nothing, so the expected object is fetched from the
  // controller. Entries 0 and 2 share an identifier but are separate objects, which lets the
  // comparison tell last from first.
  const auto applications = std::dynamic_pointer_cast<NSArray>(
      send<id>(send<id>(objc_getClass("SBApplicationController"), "sharedInstance"_sel), "allApplications"_sel));
  EXPECT_EQ(currentApplication(views.iconView), applications->objectAtIndex(2));
}

// A folder holding downloading icons for A and then B, both downloading.
class FolderLookupsTest : public DownloadLookupsTest {
 protected:
  void SetUp() override {
    DownloadLookupsTest::SetUp();
    fakes::setRunningDownloads({downloadA_, downloadB_});
    // The order matters: the downloading icons sit at positions 1 and 2, so A is the first of them
    // and B the last.
    auto folder = fakes::makeFolder({makeIcon("SBApplicationIcon", "com.example.c"),
                                     makeIcon("SBDownloadingIcon", "com.example.a"),
                                     makeIcon("SBDownloadingIcon", "com.example.b"), makeIcon("SBIcon", "com.example.d")});
    folderIcon_ = makeIcon("SBFolderIcon", std::nullopt);
    // The folder can be reached through the icon, the icon view or the image view's _folderIcon,
    // so every route is given an answer that leads to the same folder.
    folderIcon_->answer("folder", folder);
    views_ = fakes::iconWithProgress(folderIcon_, "SBFolderIconView", "SBFolderIconImageView");
    views_.iconView->answer("folder", folder);
    views_.imageView->answer("_folderIcon", folderIcon_);
  }
  // These initialisers run when the fixture is constructed, so SetUp can already put both
  // downloads in the list.
  std::shared_ptr<fakes::FakeDownload> downloadA_ = makeDownload("com.example.a");
  std::shared_ptr<fakes::FakeDownload> downloadB_ = makeDownload("com.example.b");
  std::shared_ptr<fakes::FakeObject> folderIcon_;
  fakes::IconWithProgress views_;
};

TEST_F(FolderLookupsTest, TheProgressViewFollowsTheLastDownloadingIconAndTheFolderViewTheFirst) {
  // One folder gives two answers, so the two lookups are not interchangeable.
  EXPECT_EQ(currentDownload(views_.progressView), downloadB_);
  EXPECT_EQ(currentDownload(views_.iconView), downloadA_);
}

TEST_F(FolderLookupsTest, ACorneredViewNeverMatches) {
  // A progress view that is itself a cornered view, in the folder icon's image view.
  auto cornered = makeView<UIView>(objc_getClass("_SBAnimatableCorneredView"));
  // Its parent is the folder icon's image view, the same place from which the real progress view
  // finds B.
  views_.imageView->addSubview(cornered);
  // The function is called directly, because this view's class does not derive from
  // SBIconProgressView.
  EXPECT_EQ(progressViewCurrentDownload(cornered.get(), "currentDownload"_sel), nullptr);
  // The same for a folder view that is one, for downloads and applications alike.
  fakes::setInstalledApplications({"com.example.folder"});
  fakes::defineClass<fakes::FakeView>("CorneredFolderView", objc_getClass("_SBAnimatableCorneredView"),
                                      {"folder", "icon"});
  auto corneredFolderView = fakes::make<fakes::FakeView>("CorneredFolderView");
  // The folder with both downloads and an icon with an installed application are supplied, so the
  // view's class is what leaves the answers nil.
  corneredFolderView->answer("folder", views_.iconView->values["folder"]);
  corneredFolderView->answer("icon", makeIcon("SBIcon", "com.example.folder"));
  EXPECT_EQ(folderIconViewCurrentDownload(corneredFolderView.get(), "currentDownload"_sel), nullptr);
  EXPECT_EQ(folderIconViewCurrentApplication(corneredFolderView.get(), "currentApplication"_sel), nullptr);
}

TEST_F(FolderLookupsTest, TheFolderViewsApplicationIsThatOfItsOwnIcon) {
  // The application of an icon inside the folder is installed too, yet it must not be returned for
  // the folder view.
  fakes::setInstalledApplications({"com.example.a", "com.example.folder"});
  EXPECT_EQ(currentApplication(views_.iconView), nullptr);  // its icon has no identifier
  views_.iconView->answer("icon", makeIcon("SBFolderIcon", "com.example.folder"));
  EXPECT_NE(currentApplication(views_.iconView), nullptr);
}

TEST_F(FolderLookupsTest, AFolderWithoutDownloadingIconsFindsNothing) {
  // Download A is still running, but its icon here is an SBApplicationIcon, so a matching
  // identifier alone is not enough.
  auto folder = fakes::makeFolder({makeIcon("SBApplicationIcon", "com.example.a")});
  views_.iconView->answer("folder", folder);
  folderIcon_->answer("folder", folder);
  EXPECT_EQ(currentDownload(views_.progressView), nullptr);
  EXPECT_EQ(currentDownload(views_.iconView), nullptr);
}

// Without the store's or the home screen's controller class, the lookups answer nil.
using DownloadLookupsWithoutManagers = TweakFixture;
TEST_F(DownloadLookupsWithoutManagers, MissingClassesGiveNil) {
  fakes::registerHomeScreen();
  InitializeTweak();
  auto views = fakes::iconWithProgress(makeIcon("SBDownloadingIcon", "com.example.maps"));
  // These are preconditions: if either class were registered, nil below would say nothing about a
  // missing class.
  ASSERT_EQ(objc_getClass("SSDownloadManager"), nullptr);
  ASSERT_EQ(objc_getClass("SBApplicationController"), nullptr);
  EXPECT_EQ(send<id>(views.progressView, "currentDownload"_sel), nullptr);
  EXPECT_EQ(send<id>(views.iconView, "currentDownload"_sel), nullptr);
  EXPECT_EQ(send<id>(views.iconView, "currentApplication"_sel), nullptr);
}

}  // namespace
