// What the Settings app shows, one dump line per element (strings quoted, colours r,g,b,a or
// none; see host/DumpFormat.h):
//   screen depth=N class=CLASS title="..." title-view=VIEW nav-tint=C view-tint=C
//       the top pane: N its place on the stack (0 the Settings list); VIEW none,
//       image:FILE[,template], label:"TEXT",color=C, progress:0.30,color=C or view:CLASS;
//       nav-tint the tint of the bar on screen, view-tint the pane's view's own tint
//   bar-button N title="..."|image=FILE enabled=yes|no [swatch=C]
//       the pane's right bar buttons, N from the right edge (0 first)
//   section S header="..." footer="..." align=center|natural
//   row S.R label="..." cell=CLASS height=H alpha=A touches=yes|no highlight=yes|no
//       accessory=none|disclosure|check [WHAT IT SHOWS]
//       for each row on screen, section by section; what it shows: switch=on|off on-tint=C,
//       segment=N items="A|B", slider=0.65, field="TEXT", style-label="TEXT", swatch=C, dot=C,
//       image=FILE[,template], detail="TEXT", pane=CLASS, action=SELECTOR
//   alert ...                    the plain alert and the themed alert on top (host/AlertLines.h)
//   mail to="A|B" subject="..." body="..." attachment=NAME type=MIME bytes=N|attachment=none
//   share service=twitter text="..." urls="A|B"
// With `views`, each row line is followed by its cell's view tree, indented two spaces.
#pragma once

#include "preferences/SettingsNavigation.h"

#include <string>
#include <vector>

namespace zk::device {

std::vector<std::string> dumpSettingsScreen(const SettingsNavigation& navigation, bool views);

}  // namespace zk::device
