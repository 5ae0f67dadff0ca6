// The scenario commands of the Settings app, host word `settings`, each done as the user would
// do it: through the table, the controls' user actions, the keyboard and the bars. ROW is "S.R"
// or a label unique on the screen (SettingsScreen.h); a row off screen is scrolled into view.
//   settings open "LABEL"           back to the Settings list, then a tap on that entry
//   settings tap ROW
//   settings switch ROW on|off      a flip of the row's switch, when it is not so already
//   settings segment ROW N          a tap on segment N of the row's segmented control
//   settings slider ROW VALUE       a drag of the row's slider's thumb, let go at VALUE
//   settings type ROW "TEXT"        the row's field takes the keyboard and the text
//   settings return                 the return key of the field holding the keyboard
//   settings end-editing            a tap beside the field: it gives up the keyboard
//   settings button ROW "TITLE"     a tap on the button with that title in the row's cell
//   settings bar-button "TITLE"|N   a right bar button, by title or from the right edge (0 first)
//   settings back                   the back button
//   settings alert button N         a button of the alert on top (themed, else plain)
//   settings mail sent|saved|cancelled|failed   the mail composer on screen finishes
//   settings share done|cancel      the share sheet on screen is posted or cancelled
// While an alert is shown nothing under it takes a touch, and a presented screen covers the
// bars; a command that cannot act fails with a message naming what it did not find.
#pragma once

#include "host/HostApp.h"
#include "preferences/SettingsNavigation.h"
#include "preferences/SettingsScreen.h"

#include <optional>
#include <string>
#include <vector>

namespace zk::device {

class SettingsCommands {
 public:
  explicit SettingsCommands(SettingsNavigation& navigation) : navigation_(navigation) {}

  // The words of one command, "settings" first.
  CommandResult run(const std::vector<std::string>& words);

 private:
  struct Row {
    SettingsScreen screen;
    NSIndexPathRef indexPath;
    UITableViewCellRef cell;
    std::string name;  // `row 1.2 "Label"`
  };

  // The row on the screen in front, revealed; nullopt with *error.
  std::optional<Row> findRow(const std::string& row, std::string* error);
  // The row's control of that kind ("switch", "slider"...) when a touch reaches it; nil with
  // *error. *name gets the row's name for later messages.
  template <class T>
  std::shared_ptr<T> touchableControl(const std::string& row, const std::string& kind, std::string* name, std::string* error);
  // Why the screen takes no touch now (an alert over it), or "".
  std::string alertInTheWay() const;
  std::string presentedInTheWay() const;

  CommandResult open(const std::string& label);
  CommandResult tap(const std::string& row);
  CommandResult flip(const std::string& row, const std::string& state);
  CommandResult segment(const std::string& row, const std::string& index);
  CommandResult slide(const std::string& row, const std::string& value);
  CommandResult type(const std::string& row, const std::string& text);
  CommandResult pressReturn();
  CommandResult endEditing();
  CommandResult button(const std::string& row, const std::string& title);
  CommandResult barButton(const std::string& which);
  CommandResult back();
  CommandResult alertButton(const std::string& index);
  CommandResult mail(const std::string& result);
  CommandResult share(const std::string& result);

  SettingsNavigation& navigation_;
};

}  // namespace zk::device
