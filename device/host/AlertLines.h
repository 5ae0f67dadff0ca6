// The dump line of an alert on screen, the same in every host that shows one:
//   alert title="..." message="..." bar=0.25|none buttons="A|B" panel=COLOR title-color=COLOR
// for the themed alert view (bar: the progress bar inside its content view), and
//   alert title="..." message="..." buttons="No|Yes" tag=N
// for the platform's plain alert view.
#pragma once

#include <string>

class ThemedAlertView;
class UIAlertView;

namespace zk::device {

std::string themedAlertLine(const ThemedAlertView& alert);
std::string plainAlertLine(const UIAlertView& alert);

}  // namespace zk::device
