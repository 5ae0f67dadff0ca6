// The built-in demo of `zentak-device demo`: the home screen with a download advancing under the
// tweak's overlay, the information alert, then the Clock app's alarm rows, then the Settings app
// beside both: a user changes the label's style and colour while a download runs, the home screen
// follows at once, and the restart from the bundle's root pane.
#pragma once

#include <string>
#include <vector>

namespace zk::device {
// The demo's parts whose hosts are all among `hosts` (the home screen's, the Clock app's, and the
// Settings app's, which needs the other two beside it), in the demo's order; empty when none is.
std::string demoScript(const std::vector<std::string>& hosts);
}
