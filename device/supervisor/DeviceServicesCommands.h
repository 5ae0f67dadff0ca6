// The supervisor's commands on the device's services (device/common/DeviceServices.h and
// DeviceWeb.h). The services file is read by a host when it boots, so these are given before
// `boot`; what is served on the web is read at each request, by every host.
#pragma once

#include "common/Control.h"

#include <string>
#include <vector>

namespace zk::device {

Reply schemeInstall(const std::string& name);
Reply schemeRemove(const std::string& name);
Reply mailAccounts(bool present);
Reply shareTwitter(bool present);
Reply deviceIdiom(const std::string& idiom);  // phone|pad
// Fields model=M version=V build=B cf=N, any of them, at least one.
Reply deviceInfo(const std::vector<std::string>& fields);

Reply webServe(const std::string& url, const std::string& hostFile);
Reply webRemove(const std::string& url);

}  // namespace zk::device
