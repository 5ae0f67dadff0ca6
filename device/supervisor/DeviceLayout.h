// The device root of a simulated device: made when missing, cleared on request (only one that
// zentak-device made itself), and given the files that `cmake --install` would lay out, copied
// from the build tree, so a build runs without a separate install step.
#pragma once

#include <string>
#include <vector>

namespace zk::device {

struct LayoutOptions {
  bool fresh = false;      // clear the root first (refused for a directory zentak-device did not make)
  bool fromBuild = true;   // copy the build's layout (Zentak.dylib and its filter) into the root
};

// <build>/device-root: beside bin/ of the running executable.
std::string defaultDeviceRoot();
// <build>/device-layout, the files of the install layout as the build made them.
std::string buildLayoutDirectory();

// The host apps built into `libraryDirectory` (libzk_host_NAME.so), by name.
std::vector<std::string> builtHostApps(const std::string& libraryDirectory);

// Makes the root ready; *root is made absolute. False with *error on failure.
bool prepareDeviceRoot(std::string* root, const LayoutOptions& options, std::string* error);

}  // namespace zk::device
