// What the list controllers of the bundle share: each shows the specifier list of its own name,
// loaded from the bundle on first use and kept, and the panes with a banner-like look centre the
// titles of their sections.
#pragma once

#include "preferences/PSListController.h"

// The controller's `_specifiers`, loading the list `listName` from its bundle with the controller
// as target while they are still empty. A pane is asked for its rows only after the Settings app
// has given it the bundle, so the first ask finds the list.
id loadSpecifiersOnce(PSListController& controller, const char* listName);

// tableView:titleAlignmentForHeaderInSection: and ...Footer...: centred, for every section.
NSInteger centeredTitleAlignment(Object* self, SEL, id table, NSInteger section);
