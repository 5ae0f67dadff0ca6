/*
 * Builds the Settings list, its navigation and its command runner, each from the one before, and
 * drops them in reverse. Recording of opened URLs and posted notifications is set up earlier, in
 * registerClasses, so a dump can report what happened before start. Commands and dumps both go
 * through the navigation, whose bar is mirrored after a command and again before the screen is
 * read.
 */
#include "preferences/PreferencesApp.h"

#include "common/DeviceServices.h"
#include "common/DeviceShell.h"
#include "preferences/PreferencesDump.h"
#include "services/DeviceProfile.h"

#include <iostream>

using zk::device::CommandResult;

ZK_REGISTER_HOST_APP("preferences", PreferencesApp)

// Before anything is injected: a library's initialiser may already ask the device about itself,
// and what it posts is this process's too.
void PreferencesApp::registerClasses() {
  posted_.start();
  openedURLs_.skipOpenedSoFar();
  const zk::device::DeviceServices services = zk::device::loadDeviceServices();
  zk::services::DeviceProfile profile;
  profile.canSendMail = services.canSendMail;
  profile.hasTwitter = services.hasTwitter;
  profile.productType = services.model;
  profile.productVersion = services.version;
  profile.buildVersion = services.build;
  profile.coreFoundationVersion = services.cfVersion;
  zk::services::setDeviceProfile(profile);
}

void PreferencesApp::start() {
  list_ = PrefsListController::make();
  list_->setEntries(loadPreferenceEntries(std::cerr, PrefsListController::kWho));
  navigation_ = std::make_unique<SettingsNavigation>(list_);
  commands_ = std::make_unique<zk::device::SettingsCommands>(*navigation_);
}

void PreferencesApp::stop() {
  // Recording ends first, then the objects go in reverse order of building, since commands_ was
  // made from *navigation_ and navigation_ from list_.
  posted_.stop();
  commands_.reset();
  navigation_.reset();
  list_.reset();
}

CommandResult PreferencesApp::handleCommand(const std::vector<std::string>& words) {
  if (!commands_) return CommandResult::failure("the Settings app has not started");
  CommandResult result = commands_->run(words);
  // Runs after a failed command too, as the result is not looked at.
  navigation_->mirrorBar();
  return result;
}

std::vector<std::string> PreferencesApp::dump() { return dumpWithOptions({}).lines; }

CommandResult PreferencesApp::dumpWithOptions(const std::vector<std::string>& options) {
  // Only the single word "views" matches; two words, even "views views", give the usage message.
  const bool views = options == std::vector<std::string>{"views"};
  if (!options.empty() && !views) return CommandResult::failure("usage: dump preferences [views]");
  // Before start and after stop a dump succeeds with no lines, whereas handleCommand fails then.
  if (!navigation_) return CommandResult::success();
  navigation_->mirrorBar();
  std::vector<std::string> lines = zk::device::dumpSettingsScreen(*navigation_, views);
  for (auto& line : openedURLs_.take()) lines.push_back(std::move(line));
  if (auto shell = zk::device::DeviceShell::installed())
    for (auto& line : shell->takeDumpLines()) lines.push_back(std::move(line));
  for (auto& line : posted_.take()) lines.push_back(std::move(line));
  return CommandResult::success(std::move(lines));
}
