/*
 * Turns an alert view into one dump line by chaining fields onto a DumpLine, which converts to the
 * returned string. Scripts read these lines, so the keys and their order are part of the format.
 */
#include "host/AlertLines.h"

#include "components/ThemedAlertView.h"
#include "host/DumpFormat.h"
#include "uikit/UIAlertView.h"
#include "uikit/UIProgressView.h"

namespace zk::device {

namespace {

// The view itself is tried before its subviews, as the content view may be the bar.
std::shared_ptr<UIProgressView> firstBar(const std::shared_ptr<UIView>& view) {
  if (!view) return nullptr;
  if (auto bar = std::dynamic_pointer_cast<UIProgressView>(view)) return bar;
  return view->firstSubviewOfType<UIProgressView>();
}

// A template because the two alert classes are handled alike through the same two calls. A button
// without a title becomes an empty item, so the items keep the positions of the buttons.
template <class Alert>
std::string buttonTitles(const Alert& alert) {
  std::vector<std::string> titles;
  for (NSInteger i = 0; i < alert.numberOfButtons(); ++i) titles.push_back(alert.buttonTitleAtIndex(i).value_or(""));
  return joinDumpItems(titles);
}

}  // namespace

std::string themedAlertLine(const ThemedAlertView& alert) {
  auto bar = firstBar(alert.contentView());
  const AlertTheme& theme = alert.appliedTheme();
  return DumpLine("alert")
      .string("title", alert.title().value_or(""))
      .string("message", alert.message())
      .field("bar", bar ? dumpFixed(bar->progress()) : "none")
      .string("buttons", buttonTitles(alert))
      .field("panel", dumpColor(theme.backgroundColor()))
      .field("title-color", dumpColor(theme.titleColor()));
}

std::string plainAlertLine(const UIAlertView& alert) {
  return DumpLine("alert")
      .string("title", alert.title().value_or(""))
      .string("message", alert.message().value_or(""))
      .string("buttons", buttonTitles(alert))
      .field("tag", std::to_string(alert.tag()));
}

}  // namespace zk::device
