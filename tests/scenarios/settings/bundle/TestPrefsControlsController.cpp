// The test bundle's screen with a table of its own (not a specifier list): one row of each kind
// of control and accessory a settings screen shows, each change stored in the test domain and
// announced, device-wide or in-process.
#include "foundation/DarwinNotify.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "uikit/UIButton.h"
#include "uikit/UIColor.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UISegmentedControl.h"
#include "uikit/UISlider.h"
#include "uikit/UISwitch.h"
#include "uikit/UITableView.h"
#include "uikit/UITextField.h"
#include "uikit/UIViewController.h"
#include "uikit/UINavigationItem.h"

namespace {

constexpr const char* kPrefs = "/var/mobile/Library/Preferences/com.zentak.test.prefs.plist";
constexpr const char* kIcon = "/Library/PreferenceBundles/TestPrefs.bundle/icon.png";
const char* const kLabels[] = {"Mode", "Level", "Amount", "Dimmed", "Style", "Color", "Dot", "Checked"};
// Has to equal the number of labels: cellForRow indexes kLabels by row without a check of its own
// and relies on the table asking for rows 0 to 7.
constexpr NSInteger kRows = 8;

// Reads the whole file, changes one key in a copy and writes everything back, so the other
// settings survive. The handlers call this before they post, so an observer that reads the file on
// the notification finds the new value.
void store(const std::string& key, id value) {
  auto prefs = NSMutableDictionary::copyOf(PlistReadDictionaryFromFile(kPrefs).get());
  prefs->setObject(std::move(value), key);
  (void)PlistWriteDictionaryAtomically(*prefs, kPrefs);
}

// Makes a new view on each call, since a view can sit under one parent only and both the bar item
// and the Color row need a swatch.
std::shared_ptr<UIView> swatch(UIColorRef color) {
  auto view = UIView::make(CGRectMake(0, 0, 20, 20));
  view->setBackgroundColor(std::move(color));
  return view;
}

class TestPrefsControlsController : public UIViewController {
 public:
  using UIViewController::UIViewController;

  static Class staticClass() {
    using Self = TestPrefsControlsController;
    // The table and the text field reach the controller by these selectors, not by the C++ names,
    // so a further data source or delegate method has to be bound here as well.
    static const Class cls = ClassBuilder<Self>("TestPrefsControlsController", UIViewController::staticClass())
                                 .method<&Self::init>("init")
                                 .method<&Self::loadView>("loadView")
                                 .method<&Self::numberOfRows>("tableView:numberOfRowsInSection:")
                                 .method<&Self::cellForRow>("tableView:cellForRowAtIndexPath:")
                                 .method<&Self::titleForHeader>("tableView:titleForHeaderInSection:")
                                 .method<&Self::shouldHighlight>("tableView:shouldHighlightRowAtIndexPath:")
                                 .method<&Self::textFieldShouldReturn>("textFieldShouldReturn:")
                                 .done();
    return cls;
  }

  // The base initialiser runs first, and its result is what the caller gets. The label becomes the
  // title view and so takes the place of the "Controls" title in the bar.
  id init() {
    id self = UIViewController::init();
    setTitle(std::string("Controls"));
    auto label = UILabel::make(CGRectMake(0, 0, 40, 20));
    label->setText(std::string("0%"));
    label->setTextColor(UIColor::redColor());
    navigationItem()->setTitleView(label);
    navigationItem()->setRightBarButtonItems({UIBarButtonItem::withCustomView(swatch(UIColor::greenColor()))});
    return self;
  }

  // Makes the table itself the controller's view, without calling the base method.
  // shared_from_this() needs an object already owned by a shared pointer, which is why this could
  // not be done in the constructor.
  void loadView() {
    auto table = UITableView::make(CGRectMake(0, 0, 320, 504), UITableViewStyleGrouped);
    table->setDataSource(shared_from_this());
    table->setDelegate(shared_from_this());
    setView(table);
  }

  NSInteger numberOfRows(id, NSInteger) { return kRows; }
  id titleForHeader(id, NSInteger) { return NSStr("Style"); }
  // Only row 4, the Style row with the disclosure indicator, lights up under a touch.
  bool shouldHighlight(id, id indexPath) { return send<NSInteger>(indexPath, "row"_sel) == 4; }

  // Builds a new cell on every call. The controls start from constants, such as the first segment
  // or 0.65, and the stored settings are not read here.
  id cellForRow(id, id indexPath) {
    const NSInteger row = send<NSInteger>(indexPath, "row"_sel);
    // Row 7 sets a detail text, which needs a style with a detail label; the default style has
    // none.
    auto cell = UITableViewCell::make(row == 7 ? UITableViewCellStyleValue1 : UITableViewCellStyleDefault);
    cell->textLabel()->setText(std::string(kLabels[row]));
    std::weak_ptr<Object> weakSelf = weak_from_this();
    switch (row) {
      case 0: {
        auto control = UISegmentedControl::withItems({"A", "B", "C"});
        control->setSelectedSegmentIndex(0);
        // The handler captures nothing, so the control does not keep the controller alive. The
        // cast holds because the handler is attached to this segmented control alone.
        control->addHandler(UIControlEventValueChanged, [](UIControl& c) {
          store("mode", NSNumber::withInteger(static_cast<UISegmentedControl&>(c).selectedSegmentIndex()));
          // A Darwin notification crosses processes and carries a name only, hence the null object
          // and user info; a receiver has to read the value from the file.
          CFNotificationCenterPostNotification(CFNotificationCenterGetDarwinNotifyCenter(), "com.zentak.test.prefs.mode",
                                               nullptr, nullptr, true);
        });
        cell->setAccessoryView(control);
        break;
      }
      case 1: {
        auto control = UISlider::make(CGRectMake(20, 0, 200, 10));
        control->setValue(0.65f);
        control->addHandler(UIControlEventValueChanged, [](UIControl& c) {
          store("level", NSNumber::withDouble(static_cast<UISlider&>(c).value()));
          // Posted inside this process only, unlike the change of mode above.
          NSNotificationCenter::defaultCenter()->postNotificationName("testPrefsLevel", nullptr);
        });
        cell->setAccessoryView(control);
        break;
      }
      case 2: {
        auto field = UITextField::make(CGRectMake(20, 0, 200, 30));
        field->setText("0.65");
        // Makes the Return key arrive at textFieldShouldReturn, which is where the amount is
        // stored; typing alone stores nothing.
        field->setDelegate(shared_from_this());
        cell->setAccessoryView(field);
        break;
      }
      case 3:
        cell->setAccessoryView(UISwitch::make());
        // The alpha dims the content view with its label, while turning interaction off covers the
        // whole cell and so the switch too.
        cell->contentView()->setAlpha(0.4f);
        cell->setUserInteractionEnabled(false);
        break;
      case 4: {
        auto label = UILabel::make(CGRectMake(0, 0, 80, 44));
        label->setText(std::string("Dark Style"));
        cell->setAccessoryView(label);
        cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
        break;
      }
      case 5: cell->setAccessoryView(swatch(UIColor::redColor())); break;
      case 6: {
        auto dot = UIView::make(CGRectMake(280, 0, 15, 15));
        dot->setBackgroundColor(UIColor::blueColor());
        // The dot is placed in the cell itself, the button below in its content view, so the
        // screen has a subview of each kind.
        cell->addSubview(dot);
        auto go = UIButton::buttonWithType(UIButtonTypeSystem);
        go->setTitle(std::string("Go"), UIControlStateNormal);
        go->setFrame(CGRectMake(200, 7, 40, 30));
        go->addHandler(UIControlEventTouchUpInside,
                       [](UIControl&) { NSNotificationCenter::defaultCenter()->postNotificationName("testPrefsGo", nullptr); });
        cell->contentView()->addSubview(go);
        break;
      }
      // Stands for row 7, the last one, given the count of kRows.
      default: {
        cell->setAccessoryType(UITableViewCellAccessoryCheckmark);
        cell->detailTextLabel()->setText(std::string("42"));
        // As a template the image gives only its shape and is drawn in the tint colour. If the
        // icon cannot be read, the row simply has no image.
        auto icon = UIImage::imageWithContentsOfFile(kIcon);
        if (icon) cell->imageView()->setImage(icon->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate));
        break;
      }
    }
    return cell;
  }

  // Runs when Return is pressed: stores the text, with no text stored as an empty string, then
  // gives up the keyboard and passes on the field's answer.
  bool textFieldShouldReturn(id field) {
    store("amount", NSStr(stringOf(send<id>(field, "text"_sel)).value_or("")));
    return send<bool>(field, "resignFirstResponder"_sel);
  }
};
ZK_REGISTER_CLASS(TestPrefsControlsController)

}  // namespace
