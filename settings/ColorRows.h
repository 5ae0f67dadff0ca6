// What the bundle's own table screens share: the grouped table each builds as its own view, the
// index paths of its rows, and, for the screens listing the 39 colours, the row of one colour,
// its name beside a round swatch.
#pragma once

#include "runtime/Runtime.h"
#include "uikit/NSIndexPath.h"
#include "uikit/UITableView.h"
#include "uikit/UIViewController.h"

// A grouped table the size of the main screen's application frame, with `controller` as its data
// source and delegate, made the controller's view.
UITableViewRef makeOwnTable(UIViewController& controller);

// The table the controller built in loadView, nil before.
UITableViewRef ownTable(const UIViewController& controller);

// The cell of `row` dequeued from `table` under `identifier`.
UITableViewCellRef dequeueRow(const id& table, const char* identifier, const id& indexPath);

// The colour of index `row` named from `names` (an NSArray of strings), with a swatch beside it.
// Row 0 shows black, though its stored colour is the reading place's own; the random row draws a
// new colour each time it is shown.
void showColorRow(UITableViewCell& cell, const id& names, NSInteger row);

// The text of `names` at `index`, nil when there is none.
id nameAt(const id& names, NSInteger index);

// The row of an index path, -1 for anything else.
NSInteger rowOf(const id& indexPath);
NSInteger sectionOf(const id& indexPath);
