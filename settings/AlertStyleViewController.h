// The alert style screen: how the download information alert looks. Section 0 picks the style
// ("White Style", "Dark Style", "Custom Style", stored as alertSelected); for the custom style
// three more sections follow: the text colour (alertTextColor), the background's opacity (a
// slider and a field, alertAlpha) and its colour, one of the 39 named colours (alertColor, with
// the row as alertStyle). A swatch left of "Preview" in the navigation bar shows the chosen
// colour; "Preview" shows a demo alert themed exactly as the tweak themes the real one.
//
// The screen keeps no copy of the settings: every check mark, slider, field and swatch comes from
// a fresh read of the file as it is built, and every change is written at once by the write
// protocol, which also posts the settings notification.
//
// Messages: "init", "loadView", "viewDidLoad", "viewWillAppear:", "tableView",
// "updateColor:toColor:" (bool, a colour or nil), the table's data source and delegate
// ("numberOfSectionsInTableView:", "tableView:numberOfRowsInSection:",
// "tableView:cellForRowAtIndexPath:", "tableView:didSelectRowAtIndexPath:",
// "tableView:titleForHeaderInSection:", "tableView:titleForFooterInSection:",
// "tableView:shouldHighlightRowAtIndexPath:", "tableView:heightForRowAtIndexPath:"),
// "animateTapped:", "alphaChanged:" (the slider), the field's delegate ("textFieldShouldReturn:",
// "textFieldDidEndEditing:"), "padDone:" and "padCancel:".
#pragma once

#include "preferences/PSViewController.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UISlider.h"
#include "uikit/UITableViewCell.h"
#include "uikit/UITextField.h"

class AlertStyleViewController : public PSViewController {
 public:
  enum Section : NSInteger { kStyleSection = 0, kTextColorSection = 1, kOpacitySection = 2, kColorSection = 3 };
  static constexpr NSInteger kCustomStyle = 2;
  static constexpr CGFloat kRowHeight = 44;

  explicit AlertStyleViewController(Class cls);
  static Class staticClass();

  id init();
  void loadView();
  void viewDidLoad();
  void viewWillAppear(bool animated);
  id tableView() const;
  void updateColor(bool useGivenColor, id color);

  NSInteger numberOfSections(id table);
  NSInteger numberOfRows(id table, NSInteger section);
  id cellForRow(id table, id indexPath);
  void didSelectRow(id table, id indexPath);
  id titleForHeader(id table, NSInteger section);
  id titleForFooter(id table, NSInteger section);
  bool shouldHighlightRow(id table, id indexPath);
  CGFloat heightForRow(id table, id indexPath);

  void animateTapped(id sender);
  void alphaChanged(id slider);
  bool textFieldShouldReturn(id field);
  void textFieldDidEndEditing(id field);
  void padDone(id sender);
  void padCancel(id sender);

  const UIColorRef& selectedColor() const { return selectedColor_; }
  const UITextFieldRef& alphaTextField() const { return alphaTextField_; }
  const UISliderRef& alphaSlider() const { return alphaSlider_; }
  const UIBarButtonItemRef& previewItem() const { return previewItem_; }

 private:
  void showStyleRow(UITableViewCell& cell, NSInteger section, NSInteger row);
  void showSlider(UITableViewCell& cell);
  void showField(UITableViewCell& cell);
  // The opacity typed into `field` (the screen's field when it is no field), written; the table is
  // rebuilt from it.
  void storeTypedOpacity(const id& field, bool moveSlider);
  void reloadTable();

  id styles_;
  id textColors_;
  id colorNames_;
  UIColorRef selectedColor_;
  UITextFieldRef alphaTextField_;
  UISliderRef alphaSlider_;
  UIBarButtonItemRef previewItem_;
};
using AlertStyleViewControllerRef = std::shared_ptr<AlertStyleViewController>;
