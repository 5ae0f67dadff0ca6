// The home screen as a host app of the simulated device ("springboard", com.apple.springboard).
//
// Commands:
//   app install ID "NAME" [folder="NAME"]
//   download start ID "NAME" TOTAL [developer="..."] [item=N] [artwork=URL] [folder="NAME"]
//   download progress ID BYTES
//   download state ID downloading|installing|paused
//   download finish ID
//   download cancel ID
//   tap ID COUNT                     (ID: an app's bundle identifier or a folder's name)
//   alert button INDEX               (a tap on a button of the alert shown on top)
//
// Dump, one line per element, in the home screen's order:
//   icon ID name="NAME" downloading=yes|no [OVERLAY] [folder="NAME"]
//   folder name="NAME" icons=N downloading=yes|no [OVERLAY]
// where OVERLAY, while the icon has a progress view, reads what lies in it:
//   label="TEXT" label-shown=yes|no label-color=COLOR indicator=none|bar|ring|stripe
//   indicator-color=COLOR progress=0.00 host-drawing=LIST
// (progress: the indicator's, or the host's own fraction without one; host-drawing: what the
// home screen's own drawing steps drew at the last pass, "pie,incoming" or "none"); then
//   alert title="..." message="..." bar=0.00|none buttons="A|B|C" panel=COLOR title-color=COLOR
// for the alert shown on top, and, since the last dump, each URL opened (opened-url URL) and each
// tap the home screen handled (tap ID count=N).
#pragma once

#include "host/HostApp.h"
#include "host/OpenedURLLines.h"
#include "springboard/SpringBoardModel.h"

#include <map>
#include <memory>

class SpringBoardApp : public zk::device::HostApp {
 public:
  std::string name() const override { return "springboard"; }
  std::string bundleIdentifier() const override { return "com.apple.springboard"; }
  std::string executableName() const override { return "SpringBoard"; }
  std::vector<std::string> frameworkBundleIdentifiers() const override {
    return {"com.apple.UIKit", "com.apple.StoreServices"};
  }
  bool isHomeScreen() const override { return true; }
  std::vector<std::string> commandWords() const override { return {"app", "download", "tap", "alert"}; }

  void start() override;
  zk::device::CommandResult handleCommand(const std::vector<std::string>& words) override;
  std::vector<std::string> dump() override;
  void stop() override;

  SpringBoardModel* model() { return model_.get(); }

 private:
  zk::device::CommandResult app(const std::vector<std::string>& words);
  zk::device::CommandResult download(const std::vector<std::string>& words);
  zk::device::CommandResult tap(const std::vector<std::string>& words);
  zk::device::CommandResult alert(const std::vector<std::string>& words);
  void dumpTaps(const std::string& key, const SBIconViewRef& view, std::vector<std::string>& taps);

  std::unique_ptr<SpringBoardModel> model_;
  zk::device::OpenedURLLines openedURLs_;
  struct TapMark {
    std::weak_ptr<SBIconView> view;
    std::size_t dumped = 0;
  };
  std::map<std::string, TapMark> tapsDumped_;
};
