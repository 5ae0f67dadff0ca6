// The colour pickers: a table of the 39 colour names, each with its swatch, where a tap stores the
// row's colour index under the picker's key, posts the settings notification and then tells the
// colour group cells in-process. The navigation bar shows a preview in the stored colour, and its
// "Preview" button plays the preview for one second.
//
// The progress picker and the label picker differ only in what their TintPickerKind says: the
// preview's view and how it shows a colour, a step and rest, the key and the in-process
// notification. Each picker class registers the same messages on itself with its own kind.
//
// Messages: "init", "loadView", "viewDidLoad", "tableView", "numberOfSectionsInTableView:",
// "tableView:numberOfRowsInSection:", "tableView:heightForRowAtIndexPath:",
// "tableView:estimatedHeightForRowAtIndexPath:", "tableView:cellForRowAtIndexPath:",
// "tableView:didSelectRowAtIndexPath:", "animateTapped:" (the "Preview" button).
//
// A preview run: a repeating 0.1 s timer steps the preview from its run's own value 0, the button
// is disabled, and 1.0 s after the tap (on the main queue) the timer stops, the preview returns to
// rest and the button is enabled again. The timer refers to the picker without keeping it; the
// end holds it until then, so a picker left during a run goes once its run has ended.
#pragma once

#include "preferences/PSViewController.h"
#include "runtime/ClassBuilder.h"
#include "uikit/UITableView.h"

#include <string>

struct TintPickerKind {
  const char* key;           // where the picked index is stored
  const char* notification;  // posted in-process after each pick, once the file is written
  std::shared_ptr<UIView> (*makePreview)();
  // Shows a colour (none: the view's default look).
  void (*showColor)(UIView& preview, const UIColorRef& color);
  double step;  // added to the run's value at each tick
  void (*showStep)(UIView& preview, float value);
  void (*rest)(UIView& preview);  // the end of a run
};

// The two kinds.
extern const TintPickerKind kProgressTintPicker;
extern const TintPickerKind kLabelTintPicker;

class TintPickerController : public PSViewController {
 public:
  static constexpr NSInteger kRowCount = 39;
  static constexpr CGFloat kRowHeight = 44;
  static constexpr NSTimeInterval kStepInterval = 0.1;
  static constexpr NSTimeInterval kRunDuration = 1.0;
  static constexpr const char* kCellIdentifier = "Cell";

  TintPickerController(Class cls, const TintPickerKind& kind);

  // The messages, registered on each picker class by registerPickerMessages.
  id init();
  void loadView();
  void viewDidLoad();
  id tableView() const;
  NSInteger numberOfSections(id table);
  NSInteger numberOfRows(id table, NSInteger section);
  CGFloat heightForRow(id table, id indexPath);
  id cellForRow(id table, id indexPath);
  void didSelectRow(id table, id indexPath);
  void animateTapped(id sender);

  const TintPickerKind& kind() const { return kind_; }
  // The navigation item's title view.
  const std::shared_ptr<UIView>& preview() const { return preview_; }
  const id& colorNames() const { return colorNames_; }

 private:
  void showStoredColor();

  const TintPickerKind& kind_;
  id colorNames_;
  std::shared_ptr<UIView> preview_;
};

// Every message of a picker, on the class of `T` (a TintPickerController), below PSViewController.
template <class T>
Class registerPickerClass(std::string_view name) {
  using P = TintPickerController;
  return ClassBuilder<T>(name, PSViewController::staticClass())
      .template method<&P::init>("init")
      .template method<&P::loadView>("loadView")
      .template method<&P::viewDidLoad>("viewDidLoad")
      .template method<&P::tableView>("tableView")
      .template method<&P::numberOfSections>("numberOfSectionsInTableView:")
      .template method<&P::numberOfRows>("tableView:numberOfRowsInSection:")
      .template method<&P::heightForRow>("tableView:heightForRowAtIndexPath:")
      .template method<&P::heightForRow>("tableView:estimatedHeightForRowAtIndexPath:")
      .template method<&P::cellForRow>("tableView:cellForRowAtIndexPath:")
      .template method<&P::didSelectRow>("tableView:didSelectRowAtIndexPath:")
      .template method<&P::animateTapped>("animateTapped:")
      .done();
}
