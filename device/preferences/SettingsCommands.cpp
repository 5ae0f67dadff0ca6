/*
 * Carries out the settings commands on the live user interface and answers with success or a
 * message saying what stood in the way. run() picks a handler by the second word and checks the
 * word count. Row handlers go through findRow(), which refuses while an alert is up, finds the row
 * in the front controller's table and scrolls it into view; the switch, segment, slider and text
 * handlers then get their control from touchableControl(). Nothing but the navigation reference is
 * kept between commands, so each one reads the screen anew.
 */
#include "preferences/SettingsCommands.h"

#include "common/Words.h"
#include "components/ThemedAlertView.h"
#include "host/DumpFormat.h"
#include "services/MFMailComposeViewController.h"
#include "services/SLComposeViewController.h"
#include "uikit/UIAlertView.h"
#include "uikit/UIButton.h"
#include "uikit/UISegmentedControl.h"
#include "uikit/UISlider.h"
#include "uikit/UISwitch.h"
#include "uikit/UITextField.h"
#include "uikit/UITouch.h"

namespace zk::device {

namespace {

CommandResult usage(const std::string& form) { return CommandResult::failure("usage: settings " + form); }

// A tap on button `index` of the alert on top of its kind; nullopt when none of that kind is shown.
template <class Alert>
std::optional<CommandResult> tapAlertButton(const std::string& index) {
  auto alert = Alert::topAlert();
  if (!alert) return std::nullopt;
  // The parsed index is dereferenced without a test here, because alertButton() has already turned
  // away words that are not integers.
  if (alert->tapButtonAtIndex(static_cast<NSInteger>(*parseInteger(index)))) return CommandResult::success();
  return CommandResult::failure("the alert " + quoteString(alert->title().value_or("")) + " has no button " + index + " to tap");
}

// Walks the tree depth first, so a button comes before the buttons nested in it and before those
// of later siblings. Hidden buttons are included. The pointers are plain ones and last only while
// the view tree keeps the buttons.
std::vector<UIButton*> buttonsIn(const UIView& view) {
  std::vector<UIButton*> found;
  for (const auto& sub : view.subviews()) {
    if (auto button = dynamic_cast<UIButton*>(sub.get())) found.push_back(button);
    auto inner = buttonsIn(*sub);
    found.insert(found.end(), inner.begin(), inner.end());
  }
  return found;
}

}  // namespace

// The count includes the word settings itself: "settings switch 0.1 on" has n == 4, and flip()
// gets 0.1 and on. A wrong count answers with the usage of that verb, a missing or unknown verb
// with the general one.
CommandResult SettingsCommands::run(const std::vector<std::string>& words) {
  const std::size_t n = words.size();
  const std::string verb = n > 1 ? words[1] : "";
  if (verb == "open") return n == 3 ? open(words[2]) : usage("open \"LABEL\"");
  if (verb == "tap") return n == 3 ? tap(words[2]) : usage("tap ROW");
  if (verb == "switch") return n == 4 ? flip(words[2], words[3]) : usage("switch ROW on|off");
  if (verb == "segment") return n == 4 ? segment(words[2], words[3]) : usage("segment ROW N");
  if (verb == "slider") return n == 4 ? slide(words[2], words[3]) : usage("slider ROW VALUE");
  if (verb == "type") return n == 4 ? type(words[2], words[3]) : usage("type ROW \"TEXT\"");
  if (verb == "return") return n == 2 ? pressReturn() : usage("return");
  if (verb == "end-editing") return n == 2 ? endEditing() : usage("end-editing");
  if (verb == "button") return n == 4 ? button(words[2], words[3]) : usage("button ROW \"TITLE\"");
  if (verb == "bar-button") return n == 3 ? barButton(words[2]) : usage("bar-button \"TITLE\"|N");
  if (verb == "back") return n == 2 ? back() : usage("back");
  if (verb == "alert") return n == 4 && words[2] == "button" ? alertButton(words[3]) : usage("alert button N");
  if (verb == "mail") return n == 3 ? mail(words[2]) : usage("mail sent|saved|cancelled|failed");
  if (verb == "share") return n == 3 ? share(words[2]) : usage("share done|cancel");
  return usage("open|tap|switch|segment|slider|type|return|end-editing|button|bar-button|back|alert|mail|share ...");
}

// Looks for a themed alert before a plain one, the same order as alertButton(), so the alert named
// is the one the suggested command would tap.
std::string SettingsCommands::alertInTheWay() const {
  if (auto alert = ThemedAlertView::topAlert())
    return "the alert " + quoteString(alert->title().value_or("")) + " is in the way (settings alert button N)";
  if (auto alert = UIAlertView::topAlert())
    return "the alert " + quoteString(alert->title().value_or("")) + " is in the way (settings alert button N)";
  return "";
}

std::string SettingsCommands::presentedInTheWay() const {
  if (auto presented = navigation_.presented()) return std::string("the ") + classNameOf(*presented) + " on screen is in the way";
  return "";
}

std::optional<SettingsCommands::Row> SettingsCommands::findRow(const std::string& row, std::string* error) {
  if (auto why = alertInTheWay(); !why.empty()) {
    *error = why;
    return std::nullopt;
  }
  // The front controller is the presented one when there is one, so rows of a presented screen can
  // be used; that is why only alerts are refused above.
  SettingsScreen screen(navigation_.frontController());
  auto indexPath = screen.findRow(row, error);
  if (!indexPath) return std::nullopt;
  auto cell = screen.reveal(indexPath);
  if (!cell) {
    *error = screen.nameOf(indexPath) + " does not come on screen";
    return std::nullopt;
  }
  // Taken after reveal(), when the cell's own label can be read, and before screen is moved into
  // the Row.
  std::string name = screen.nameOf(indexPath);
  return Row{std::move(screen), indexPath, cell, std::move(name)};
}

CommandResult SettingsCommands::open(const std::string& label) {
  if (auto why = alertInTheWay(); !why.empty()) return CommandResult::failure(why);
  if (auto why = presentedInTheWay(); !why.empty()) return CommandResult::failure(why);
  // Back to the first screen, as the user would go with the back button.
  while (navigation_.panes().size() > 1) send<id>(navigation_.inner(), "popViewControllerAnimated:"_sel, true);
  // Built only after the pops, so that it looks at the table of the Settings list and not at that
  // of a pane just left.
  SettingsScreen screen(navigation_.topPane());
  std::string error;
  auto indexPath = screen.findRow(label, &error);
  if (!indexPath) return CommandResult::failure(error);
  // The label is resolved by now, so tap() gets the exact position: section 0, row 3 goes on as
  // "0.3". tap() then reveals the row and checks that it takes touches.
  return tap(rowReference(indexPath));
}

CommandResult SettingsCommands::tap(const std::string& reference) {
  std::string error;
  auto row = findRow(reference, &error);
  if (!row) return CommandResult::failure(error);
  // The first test covers the cell and its superviews; the second lets the table itself refuse the
  // tap.
  if (!reachableByTouch(*row->cell) || !row->screen.table()->tapRowAtIndexPath(row->indexPath))
    return CommandResult::failure(row->name + " takes no touches");
  return CommandResult::success();
}

template <class T>
std::shared_ptr<T> SettingsCommands::touchableControl(const std::string& reference, const std::string& kind, std::string* name,
                                                      std::string* error) {
  // A null result comes with *error set, either by findRow() or below. *name is filled as soon as
  // the row is found, even if the control then fails.
  auto row = findRow(reference, error);
  if (!row) return nullptr;
  *name = row->name;
  auto control = shownInCell<T>(*row->cell);
  if (!control) *error = row->name + " has no " + kind;
  else if (!reachableByTouch(*control)) *error = "the " + kind + " of " + row->name + " takes no touches";
  else return control;
  return nullptr;
}

CommandResult SettingsCommands::flip(const std::string& reference, const std::string& state) {
  // Checked before the row is looked up, so a mistyped state does not scroll the table.
  if (state != "on" && state != "off") return usage("switch ROW on|off");
  std::string name, error;
  auto control = touchableControl<UISwitch>(reference, "switch", &name, &error);
  if (!control) return CommandResult::failure(error);
  // A switch already in the wanted state is left alone, without a userFlip(), and the command
  // still succeeds.
  if (control->isOn() != (state == "on")) control->userFlip();
  return CommandResult::success();
}

CommandResult SettingsCommands::segment(const std::string& reference, const std::string& index) {
  auto n = parseInteger(index);
  if (!n) return usage("segment ROW N");
  std::string name, error;
  auto control = touchableControl<UISegmentedControl>(reference, "segmented control", &name, &error);
  if (!control) return CommandResult::failure(error);
  // Segments count from 0: with three of them, 0 to 2 are accepted and 3 fails with "(it has 3)".
  if (*n < 0 || static_cast<NSUInteger>(*n) >= control->numberOfSegments())
    return CommandResult::failure(name + " has no segment " + index + " (it has " + std::to_string(control->numberOfSegments()) + ")");
  control->userSelectSegment(static_cast<NSInteger>(*n));
  return CommandResult::success();
}

CommandResult SettingsCommands::slide(const std::string& reference, const std::string& value) {
  auto target = parseReal(value);
  if (!target) return usage("slider ROW VALUE");
  std::string name, error;
  auto control = touchableControl<UISlider>(reference, "slider", &name, &error);
  if (!control) return CommandResult::failure(error);
  // The list holds a single position, the value at which the drag ends.
  control->userDrag({static_cast<float>(*target)});
  return CommandResult::success();
}

CommandResult SettingsCommands::type(const std::string& reference, const std::string& text) {
  std::string name, error;
  auto field = touchableControl<UITextField>(reference, "text field", &name, &error);
  if (!field) return CommandResult::failure(error);
  // A field can be reachable by touch and still refuse the keyboard, so this failure has its own
  // message.
  if (!field->userType(text)) return CommandResult::failure("the text field of " + name + " does not take the keyboard");
  return CommandResult::success();
}

CommandResult SettingsCommands::pressReturn() {
  // No row is named here: the key goes to whichever field is first responder, so some field must
  // have been given the keyboard before.
  auto field = UITextField::firstResponder();
  if (!field) return CommandResult::failure("no text field holds the keyboard");
  field->userPressReturn();
  return CommandResult::success();
}

// Works on the whole window, so the field matters only for the check that one holds the keyboard.
// The leading :: in the call is needed because this member hides the free function of the same
// name.
CommandResult SettingsCommands::endEditing() {
  auto field = UITextField::firstResponder();
  if (!field) return CommandResult::failure("no text field holds the keyboard");
  ::endEditing(*navigation_.window(), true);
  return CommandResult::success();
}

CommandResult SettingsCommands::button(const std::string& reference, const std::string& title) {
  std::string error;
  auto row = findRow(reference, &error);
  if (!row) return CommandResult::failure(error);
  // Gathers the titles passed over, for the failure message: a cell with the buttons Add and
  // Remove, asked for Edit, answers (it has "Add", "Remove").
  std::string titles;
  for (UIButton* b : buttonsIn(*row->cell)) {
    const std::string current = b->currentTitle().value_or("");
    if (current != title) {
      titles += (titles.empty() ? "" : ", ") + quoteString(current);
      continue;
    }
    // The first button with the title decides: if it takes no touches the command fails, without
    // trying a later one of the same title.
    if (!reachableByTouch(*b)) return CommandResult::failure("the button " + quoteString(title) + " of " + row->name + " takes no touches");
    // shared_from_this() gives a pointer to a base type, so it is cast back to the view that
    // simulateTap() is given.
    simulateTap(std::static_pointer_cast<UIView>(b->shared_from_this()));
    return CommandResult::success();
  }
  return CommandResult::failure(row->name + " has no button " + quoteString(title) +
                                (titles.empty() ? std::string(" (it has none)") : " (it has " + titles + ")"));
}

CommandResult SettingsCommands::barButton(const std::string& which) {
  if (auto why = alertInTheWay(); !why.empty()) return CommandResult::failure(why);
  if (auto why = presentedInTheWay(); !why.empty()) return CommandResult::failure(why);
  auto pane = navigation_.topPane();
  const auto& items = pane->navigationItem()->rightBarButtonItems();
  UIBarButtonItemRef item;
  // A word that parses as an integer is an index and is not compared with titles. With two items,
  // 0 and 1 pick one, while 2 leaves item null and fails below.
  if (auto index = parseInteger(which)) {
    if (*index >= 0 && static_cast<std::size_t>(*index) < items.size()) item = items[static_cast<std::size_t>(*index)];
  } else {
    // An item without a title is matched by its system item: the word must be the beginning of its
    // description. The loop runs to the end, so of several matches the last is kept.
    for (const auto& candidate : items)
      if (candidate->title() == which || (!candidate->title() && candidate->systemItem() && candidate->describe().rfind(which, 0) == 0))
        item = candidate;
  }
  const std::string screen = classNameOf(*pane);
  if (!item) return CommandResult::failure(screen + " has no bar button " + quoteString(which) + " (it has " + std::to_string(items.size()) + ")");
  if (!item->isEnabled()) return CommandResult::failure("the bar button " + quoteString(which) + " of " + screen + " is disabled");
  // A custom view is tapped as a view, so it must be reachable by touch; an item without one is
  // triggered directly.
  if (auto custom = item->customView()) {
    if (!reachableByTouch(*custom)) return CommandResult::failure("the bar button " + quoteString(which) + " of " + screen + " takes no touches");
    simulateTap(custom);
  } else {
    item->tap();
  }
  return CommandResult::success();
}

CommandResult SettingsCommands::back() {
  if (auto why = alertInTheWay(); !why.empty()) return CommandResult::failure(why);
  if (auto why = presentedInTheWay(); !why.empty()) return CommandResult::failure(why);
  auto pane = navigation_.topPane();
  // The Settings list stays at the bottom of the stack, so a pop needs at least two panes.
  if (navigation_.panes().size() < 2) return CommandResult::failure("the Settings list is the first screen: it has no back button");
  if (pane->navigationItem()->hidesBackButton()) return CommandResult::failure(std::string(classNameOf(*pane)) + " hides its back button");
  send<id>(navigation_.inner(), "popViewControllerAnimated:"_sel, true);
  return CommandResult::success();
}

CommandResult SettingsCommands::alertButton(const std::string& index) {
  if (!parseInteger(index)) return usage("alert button N");
  // The themed alert, when one is shown, stands over the platform's plain one.
  if (auto tapped = tapAlertButton<ThemedAlertView>(index)) return *tapped;
  // Reached only when no themed alert is shown: a themed alert that lacks the button has already
  // returned its failure, and a plain one is then not tried.
  if (auto tapped = tapAlertButton<UIAlertView>(index)) return *tapped;
  return CommandResult::failure("no alert is shown");
}

CommandResult SettingsCommands::mail(const std::string& result) {
  static const std::pair<const char*, MFMailComposeResult> results[] = {{"sent", MFMailComposeResultSent},
                                                                        {"saved", MFMailComposeResultSaved},
                                                                        {"cancelled", MFMailComposeResultCancelled},
                                                                        {"failed", MFMailComposeResultFailed}};
  for (const auto& [word, value] : results) {
    if (result != word) continue;
    auto composer = std::dynamic_pointer_cast<MFMailComposeViewController>(navigation_.presented());
    // A composer that has finished but is still presented counts as gone, so a second result is
    // refused.
    if (!composer || composer->isFinished()) return CommandResult::failure("no mail composer is on screen");
    composer->finish(value);
    return CommandResult::success();
  }
  // Reached only by a word that is not in the table, since a known one returns inside the loop.
  return usage("mail sent|saved|cancelled|failed");
}

CommandResult SettingsCommands::share(const std::string& result) {
  if (result != "done" && result != "cancel") return usage("share done|cancel");
  // presented() gives the deepest presented controller, so with another kind of controller over
  // the sheet the cast gives null and the command fails.
  auto sheet = std::dynamic_pointer_cast<SLComposeViewController>(navigation_.presented());
  if (!sheet || sheet->isFinished()) return CommandResult::failure("no share sheet is on screen");
  if (result == "done") sheet->done();
  else sheet->cancel();
  return CommandResult::success();
}

}  // namespace zk::device
