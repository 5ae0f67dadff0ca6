// The built-in demo of `zentak-device demo`: the home screen with a download advancing under the
// tweak's overlay, the information alert, then the Clock app's alarm rows.
#pragma once

#include <string>

namespace zk::device {
// The parts for the hosts that are built: the home screen's, the Clock app's, or both.
std::string demoScript(bool homeScreen, bool clockApp);
}
