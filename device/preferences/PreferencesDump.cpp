/*
 * Describes the Settings screen as text by reading the live views. dumpSettingsScreen takes the
 * top pane and adds its lines from the outside in: screen, bar buttons, table sections with their
 * rows, alerts, then a presented mail or share sheet. The smaller helpers each return or append
 * one piece, and DumpLine puts the fields together. Row lines draw on three sources: the cell
 * itself, its specifier if it has one, and the table's delegate.
 */
#include "preferences/PreferencesDump.h"

#include "components/ThemedAlertView.h"
#include "host/AlertLines.h"
#include "host/DumpFormat.h"
#include "preferences/SettingsScreen.h"
#include "services/MFMailComposeViewController.h"
#include "services/SLComposeViewController.h"
#include "uikit/CALayer.h"
#include "uikit/UIAlertView.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UIProgressView.h"
#include "uikit/UISegmentedControl.h"
#include "uikit/UISlider.h"
#include "uikit/UISwitch.h"
#include "uikit/UITextField.h"
#include "uikit/ViewDescription.h"

#include <sstream>

namespace zk::device {

namespace {

// No image gives "none" and an image without a file name "unnamed"; a template image called
// icon.png gives "icon.png,template".
std::string imageName(const UIImageRef& image) {
  if (!image) return "none";
  std::string name = image->fileName().empty() ? "unnamed" : image->fileName();
  if (image->renderingMode() == UIImageRenderingModeAlwaysTemplate) name += ",template";
  return name;
}

// Compares the exact class, so a label or any other UIView subclass does not count. That is what
// lets a bare coloured view be reported as a swatch or a dot.
bool isPlainView(const std::shared_ptr<UIView>& view) { return view && view->isa() == UIView::staticClass(); }

// The casts also accept subclasses, so a custom label still shows its text; a view of no listed
// kind falls through to its class name.
std::string titleView(const std::shared_ptr<UIView>& view) {
  if (!view) return "none";
  if (auto image = std::dynamic_pointer_cast<UIImageView>(view)) return "image:" + imageName(image->image());
  if (auto label = std::dynamic_pointer_cast<UILabel>(view))
    return "label:" + dumpString(label->textOrEmpty()) + ",color=" + dumpColor(label->textColor());
  if (auto bar = std::dynamic_pointer_cast<UIProgressView>(view))
    return "progress:" + dumpFixed(bar->progress()) + ",color=" + dumpColor(bar->progressTintColor());
  return std::string("view:") + classNameOf(*view);
}

std::string screenLine(const SettingsNavigation& navigation, const UIViewControllerRef& pane) {
  auto item = pane->navigationItem();
  // Asks only for a view that already exists, so that dumping does not load one; without it the
  // tint is passed on as a null colour.
  auto view = pane->viewIfLoaded();
  return DumpLine("screen")
      .field("depth", std::to_string(navigation.panes().size() - 1))
      .field("class", classNameOf(*pane))
      .string("title", item->title().value_or(""))
      .field("title-view", titleView(item->titleView()))
      .field("nav-tint", dumpColor(navigation.visibleBar()->ownTintColor()))
      .field("view-tint", dumpColor(view ? view->ownTintColor() : nullptr));
}

// What the button says: its title, or the name of its system kind.
std::string barButtonTitle(const UIBarButtonItem& item) {
  if (item.title()) return *item.title();
  std::string text = item.describe();
  // The enabled state has a field of its own, so the suffix, 9 characters with its space, is cut:
  // "Done disabled" (13) becomes "Done" (4).
  if (text.ends_with(" disabled")) text.resize(text.size() - 9);
  return text;
}

std::vector<std::string> barButtonLines(const UIViewControllerRef& pane) {
  std::vector<std::string> lines;
  const auto& items = pane->navigationItem()->rightBarButtonItems();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const UIBarButtonItem& item = *items[i];
    DumpLine line("bar-button");
    line.word(std::to_string(i));
    // A title wins over an image. An item with a custom view and no image gets neither field here
    // and is described by its view below.
    if (item.image() && !item.title()) line.field("image", item.image()->fileName());
    else if (!item.customView()) line.string("title", barButtonTitle(item));
    line.yesNo("enabled", item.isEnabled());
    if (auto custom = item.customView()) {
      if (isPlainView(custom)) line.field("swatch", dumpColor(custom->backgroundColor()));
      else line.field("view", classNameOf(*custom));
    }
    lines.push_back(line);
  }
  return lines;
}

// The list answers directly for its own table. For another table the data source is asked by
// selector, and 0 stands in when it does not implement the method.
NSInteger headerAlignment(SettingsScreen& screen, NSInteger section) {
  if (screen.isOwnTableOfList()) return screen.list()->headerAlignment(section);
  id source = screen.table()->dataSource();
  SEL sel = "tableView:titleAlignmentForHeaderInSection:"_sel;
  return respondsToSelector(source, sel) ? send<NSInteger>(source, sel, id(screen.table()), section) : 0;
}

std::string sectionLine(SettingsScreen& screen, NSInteger section) {
  const auto& table = *screen.table();
  return DumpLine("section")
      .word(std::to_string(section))
      .string("header", table.titleForHeaderInSection(section).value_or(""))
      .string("footer", table.titleForFooterInSection(section).value_or(""))
      .field("align", headerAlignment(screen, section) == PSListController::kTitleAlignmentCentered ? "center" : "natural");
}

// Every type other than none and checkmark is reported as "disclosure", the detail button kinds
// included.
const char* accessoryName(NSInteger type) {
  switch (type) {
    case UITableViewCellAccessoryNone: return "none";
    case UITableViewCellAccessoryCheckmark: return "check";
    default: return "disclosure";
  }
}

// The delegate's answer is final when it implements the method. Otherwise a row without a
// specifier highlights, and one with a specifier does so only as a link or button cell.
bool highlights(SettingsScreen& screen, const NSIndexPathRef& ip, const PSSpecifierRef& specifier) {
  id delegate = screen.table()->delegate();
  SEL sel = "tableView:shouldHighlightRowAtIndexPath:"_sel;
  if (respondsToSelector(delegate, sel)) return send<bool>(delegate, sel, id(screen.table()), id(ip));
  if (!specifier) return true;
  return specifier->cellType() == PSLinkCell || specifier->cellType() == PSButtonCell;
}

// The checks are independent, so a cell holding several kinds of control gets a field for each.
void addControls(DumpLine& line, const UITableViewCell& cell) {
  if (auto control = shownInCell<UISwitch>(cell))
    line.field("switch", control->isOn() ? "on" : "off").field("on-tint", dumpColor(control->onTintColor()));
  if (auto control = shownInCell<UISegmentedControl>(cell)) {
    std::vector<std::string> items;
    for (NSUInteger i = 0; i < control->numberOfSegments(); ++i) items.push_back(control->titleForSegmentAtIndex(i).value_or(""));
    // With no segment selected the index is negative (UIKit uses -1), which is written as "none".
    const NSInteger selected = control->selectedSegmentIndex();
    line.field("segment", selected < 0 ? "none" : std::to_string(selected)).string("items", joinDumpItems(items));
  }
  if (auto control = shownInCell<UISlider>(cell)) line.field("slider", dumpFixed(control->value()));
  if (auto control = shownInCell<UITextField>(cell)) line.string("field", control->text());
  auto accessory = cell.accessoryView();
  if (auto label = std::dynamic_pointer_cast<UILabel>(accessory)) line.string("style-label", label->textOrEmpty());
  else if (isPlainView(accessory)) line.field("swatch", dumpColor(accessory->backgroundColor()));
  // A dot: a plain view of the cell's own, beside its content view.
  for (const auto& sub : cell.subviews())
    if (isPlainView(sub) && sub != cell.contentView() && sub != accessory) {
      // Only the first such view is reported. The accessory is left out of the search because it
      // already has its swatch field.
      line.field("dot", dumpColor(sub->backgroundColor()));
      break;
    }
}

// A link cell's detail class comes before its action. A button cell never reports a class, only
// its action, and other kinds add nothing.
void addSpecifierFields(DumpLine& line, const PSSpecifierRef& specifier) {
  if (!specifier) return;
  const NSInteger kind = specifier->cellType();
  if (kind == PSLinkCell && specifier->detailClassName()) line.field("pane", *specifier->detailClassName());
  else if ((kind == PSLinkCell || kind == PSButtonCell) && specifier->actionName())
    line.field("action", *specifier->actionName());
}

// The height is the table's rectangle for the row, not the cell's frame, and the alpha is the
// content view's where there is one, so fading the content shows up in the line.
std::string rowLine(SettingsScreen& screen, const NSIndexPathRef& ip, const UITableViewCell& cell) {
  auto specifier = screen.specifierAt(ip);
  DumpLine line("row");
  line.word(rowReference(ip))
      .string("label", screen.labelOf(ip))
      .field("cell", classNameOf(cell))
      .field("height", ViewProperties::number(CGRectGetHeight(screen.table()->rectForRowAtIndexPath(ip))))
      .field("alpha", dumpFixed(cell.contentView() ? cell.contentView()->alpha() : cell.alpha()))
      .yesNo("touches", cell.isUserInteractionEnabled())
      .yesNo("highlight", highlights(screen, ip, specifier))
      .field("accessory", accessoryName(cell.accessoryType()));
  addControls(line, cell);
  if (auto image = cell.existingImageView(); image && image->image()) line.field("image", imageName(image->image()));
  if (auto detail = cell.existingDetailTextLabel()) line.string("detail", detail->textOrEmpty());
  addSpecifierFields(line, specifier);
  return line;
}

// The description is one text with line breaks; it is split so that each entry of the dump stays a
// single line.
void addViewTree(std::vector<std::string>& lines, const UIView& view) {
  std::istringstream tree(describeViewTree(view));
  for (std::string text; std::getline(tree, text);) lines.push_back("  " + text);
}

// Every section gets its line, even with none of its rows on screen. The visible rows are fetched
// once and filtered per section, which keeps each row under its own header.
void addTable(std::vector<std::string>& lines, SettingsScreen& screen, bool views) {
  if (!screen.table()) return;
  const auto onScreen = screen.rowsOnScreen();
  for (NSInteger s = 0; s < screen.table()->numberOfSections(); ++s) {
    lines.push_back(sectionLine(screen, s));
    for (const auto& ip : onScreen) {
      if (ip->section() != s) continue;
      auto cell = screen.table()->cellForRowAtIndexPath(ip);
      // The table may have no cell for the path; such a row is left out.
      if (!cell) continue;
      lines.push_back(rowLine(screen, ip, *cell));
      if (views) addViewTree(lines, *cell);
    }
  }
}

// A composer that has finished is skipped even if it is still the presented controller. A
// controller of any other class adds no line.
void addPresented(std::vector<std::string>& lines, const UIViewControllerRef& presented) {
  if (auto mail = std::dynamic_pointer_cast<MFMailComposeViewController>(presented); mail && !mail->isFinished()) {
    DumpLine line("mail");
    line.string("to", joinDumpItems(mail->toRecipients())).string("subject", mail->subject()).string("body", mail->messageBody());
    if (mail->attachments().empty()) {
      line.field("attachment", "none");
    } else {
      // Only the first attachment is described; the check for an empty list above must come before
      // front().
      const auto& first = mail->attachments().front();
      line.field("attachment", first.fileName).field("type", first.mimeType).field("bytes", std::to_string(first.bytes.size()));
    }
    lines.push_back(line);
  }
  if (auto share = std::dynamic_pointer_cast<SLComposeViewController>(presented); share && !share->isFinished()) {
    std::vector<std::string> urls;
    // A null URL becomes an empty item, so the others keep their positions.
    for (const auto& url : share->urls()) urls.push_back(url ? url->absoluteString() : "");
    const std::string service = share->serviceType() == "com.apple.social.twitter" ? "twitter" : share->serviceType();
    lines.push_back(DumpLine("share")
                        .field("service", service)
                        .string("text", share->initialText())
                        .string("urls", joinDumpItems(urls)));
  }
}

}  // namespace

// Without a top pane the result is empty, and the helpers rely on this check. The two alert kinds
// are looked up separately, so both can appear, the plain one first.
std::vector<std::string> dumpSettingsScreen(const SettingsNavigation& navigation, bool views) {
  std::vector<std::string> lines;
  auto pane = navigation.topPane();
  if (!pane) return lines;
  lines.push_back(screenLine(navigation, pane));
  for (auto& line : barButtonLines(pane)) lines.push_back(std::move(line));
  SettingsScreen screen(pane);
  addTable(lines, screen, views);
  if (auto alert = UIAlertView::topAlert()) lines.push_back(plainAlertLine(*alert));
  if (auto alert = ThemedAlertView::topAlert()) lines.push_back(themedAlertLine(*alert));
  addPresented(lines, navigation.presented());
  return lines;
}

}  // namespace zk::device
