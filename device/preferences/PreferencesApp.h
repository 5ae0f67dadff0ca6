// The Settings app as a host app of the simulated device ("preferences", com.apple.Preferences,
// executable Preferences): its window shows the Settings list of PreferenceLoader's entries
// (PrefsListController.h), and opening an entry loads that preference bundle and pushes its
// pane. The device's services reach the platform's services as the app boots: mail accounts, the
// share service and the device's answers (product type, system version and build, Core
// Foundation version).
//
// Commands: `settings ...` (SettingsCommands.h).
// Dump: the screen on top (PreferencesDump.h), then what happened since the last dump:
//   opened-url URL                 each URL the app opened
//   shell "COMMAND" status=N       each command it ran
//   posted NAME count=N            each notification it posted, device-wide or in-process
// `dump preferences views` adds the view tree of each row on screen.
#pragma once

#include "host/HostApp.h"
#include "host/OpenedURLLines.h"
#include "host/PostedNotifications.h"
#include "preferences/PrefsListController.h"
#include "preferences/SettingsCommands.h"
#include "preferences/SettingsNavigation.h"

#include <memory>

class PreferencesApp : public zk::device::HostApp {
 public:
  std::string name() const override { return "preferences"; }
  std::string bundleIdentifier() const override { return "com.apple.Preferences"; }
  std::string executableName() const override { return "Preferences"; }
  std::vector<std::string> frameworkBundleIdentifiers() const override { return {"com.apple.UIKit"}; }
  std::vector<std::string> commandWords() const override { return {"settings"}; }

  void registerClasses() override;
  void start() override;
  zk::device::CommandResult handleCommand(const std::vector<std::string>& words) override;
  std::vector<std::string> dump() override;
  zk::device::CommandResult dumpWithOptions(const std::vector<std::string>& options) override;
  void stop() override;

  SettingsNavigation* navigation() { return navigation_.get(); }
  const PrefsListControllerRef& settingsList() const { return list_; }

 private:
  PrefsListControllerRef list_;
  std::unique_ptr<SettingsNavigation> navigation_;
  std::unique_ptr<zk::device::SettingsCommands> commands_;
  zk::device::OpenedURLLines openedURLs_;
  zk::device::PostedNotifications posted_;
};
