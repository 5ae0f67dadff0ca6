// The built-in demo of `zentak-device demo`: the home screen with a download advancing under the
// tweak's overlay, the information alert, then the Clock app's alarm rows and the Settings app's
// list.
#pragma once

#include <string>
#include <vector>

namespace zk::device {
// The demo's parts for those of `hosts` that have one (the home screen's, the Clock app's, the
// Settings app's), in the demo's order; empty when none has.
std::string demoScript(const std::vector<std::string>& hosts);
}
