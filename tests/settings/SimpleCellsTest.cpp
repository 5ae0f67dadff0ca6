/*
 * Lays out the bundle's three simple table cells and checks the icon and accessory they end up
 * with. laidOut builds a cell from a specifier and runs its layout, and lookOf reduces the result
 * to a Look that can be compared. The cell classes are also run through subclasses that deny
 * having a tintColor, which shows what the rows look like on a system without tint colours.
 */
#include "BundleScreenFixture.h"
#include "KillswitchCell.h"
#include "RespringCell.h"
#include "TintedCell.h"

#include "preferences/PSSpecifier.h"
#include "preferences/PSSwitchTableCell.h"
#include "uikit/UIImageView.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// A cell of a system before tint colours: it does not answer tintColor.
template <class Cell>
class UntintedCell : public Cell {
 public:
  explicit UntintedCell(Class cls) : Cell(cls) {}
  static Class make(const char* name) {
    // Registers a runtime class below the cell's own, so layout and drawing are inherited and just
    // the answer to respondsToSelector: differs.
    return ClassBuilder<UntintedCell>(name, Cell::staticClass())
        .template method<&UntintedCell::answers>("respondsToSelector:")
        .done();
  }
  // Denies the one selector and passes others on to the usual lookup, so the cell's remaining
  // abilities are still reported.
  bool answers(SEL sel) { return sel != "tintColor"_sel && respondsToSelector(this, sel); }
};

Class untinted(const std::string& cls) {
  // Function-local statics register each name once per process, however often the table asks;
  // RespringCell alone is asked for twice.
  static const Class tinted = UntintedCell<TintedCell>::make("UntintedTintedCell");
  static const Class respring = UntintedCell<RespringCell>::make("UntintedRespringCell");
  static const Class killswitch = UntintedCell<KillswitchCell>::make("UntintedKillswitchCell");
  if (cls == "TintedCell") return tinted;
  if (cls == "RespringCell") return respring;
  // Names other than the two above end up here, so a further cell class needs its own branch.
  return killswitch;
}

// What the row shows of its icon and accessory once laid out.
struct Look {
  std::string image;  // "none", or the image's file name with ",template" when drawn as one
  NSInteger accessoryType;
  bool switchAccessory;
  bool operator==(const Look&) const = default;
};
// googletest finds this by argument type and uses it in failure messages, for example
// "killswitch.png,template accessory=0 switch".
void PrintTo(const Look& look, std::ostream* out) {
  *out << look.image << " accessory=" << look.accessoryType << (look.switchAccessory ? " switch" : "");
}

class SimpleCellsTest : public BundleScreenFixture {
 protected:
  static UITableViewCellRef laidOut(Class cls, const char* cellKind) {
    const auto specifier = PSSpecifier::fromDictionary(
        *NSDictionary::make({{"cell", NSStr(cellKind)}, {"label", NSStr("Row")}, {"icon", NSStr("respring.png")}}),
        nullptr, NSBundle::bundleWithPath(kBundle));
    auto cell = PSTableCell::makeWithSpecifier(cls, specifier);
    // EXPECT and a separate return, because googletest's ASSERT macros cannot be used in a
    // function that returns a value.
    EXPECT_NE(cell, nullptr);
    if (!cell) return cell;
    cell->setFrame(CGRectMake(0, 0, 320, 44));
    send(cell, "layoutSubviews"_sel);
    send(cell, "layoutSubviews"_sel);  // a second layout changes nothing
    return cell;
  }
  static Look lookOf(const UITableViewCellRef& cell) {
    const auto view = cell->existingImageView();
    std::string image = "none";
    if (view && view->image()) {
      const std::string described = view->image()->describe();
      const auto name = described.find(".png");
      // Cuts the file name out of the description, from after the last space to the end of ".png".
      // In "image respring.png 29x29" the dot is at 14 and the start at 6, so 12 characters are
      // taken: "respring.png".
      const auto start = described.rfind(' ', name) + 1;
      image = described.substr(start, name + 4 - start);
      if (view->image()->renderingMode() == UIImageRenderingModeAlwaysTemplate) image += ",template";
    }
    const bool hasSwitch = std::dynamic_pointer_cast<UISwitch>(cell->accessoryView()) != nullptr;
    return {image, cell->accessoryType(), hasSwitch};
  }
};

TEST_F(SimpleCellsTest, IconsTakeTheTintOnlyWhereCellsHaveOne) {
  struct Case {
    const char* cls;
    const char* kind;
    Look tinted;
    Look untinted;  // as the platform draws the row
  };
  const NSInteger none = UITableViewCellAccessoryNone;
  const NSInteger chevron = UITableViewCellAccessoryDisclosureIndicator;
  // With tints, RespringCell drops the link row's chevron and KillswitchCell swaps the specifier's
  // icon for its own. Without them both keep the specifier's icon and the accessory of the row's
  // kind.
  const Case cases[] = {
      {"TintedCell", "PSLinkCell", {"respring.png,template", chevron, false}, {"respring.png", chevron, false}},
      {"RespringCell", "PSLinkCell", {"respring.png,template", none, false}, {"respring.png", chevron, false}},
      {"RespringCell", "PSButtonCell", {"respring.png,template", none, false}, {"respring.png", none, false}},
      {"KillswitchCell", "PSSwitchCell", {"killswitch.png,template", none, true}, {"respring.png", none, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + " in a " + c.kind);
    const auto tinted = laidOut(objc_getClass(c.cls), c.kind);
    ASSERT_NE(tinted, nullptr);
    EXPECT_EQ(lookOf(tinted), c.tinted);
    const auto plain = laidOut(untinted(c.cls), c.kind);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(lookOf(plain), c.untinted);
  }
}

TEST_F(SimpleCellsTest, TheKillswitchIconIsReadAtEveryLayoutAndPlacedBesideTheLabel) {
  const auto cell = laidOut(KillswitchCell::staticClass(), "PSSwitchCell");
  ASSERT_NE(cell, nullptr);
  const auto icon = cell->existingImageView();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->frame().size, icon->image()->size());
  // The label must begin to the right of the icon's right edge, so the two do not overlap.
  EXPECT_GT(cell->textLabel()->frame().origin.x, icon->frame().origin.x + icon->frame().size.width);

  // The file goes away between two layouts of the same cell, so an icon kept from the first layout
  // would still show and fail the check.
  ASSERT_TRUE(NSFileManager::defaultManager()->removeItemAtPath(std::string(kBindle) + "/killswitch.png"));
  send(cell, "layoutSubviews"_sel);
  EXPECT_EQ(lookOf(cell).image, "none") << "a missing file leaves the row without icon";
  EXPECT_EQ(cell->textLabel()->frame().origin.x, icon->frame().origin.x) << "and the label takes its place";
}

TEST_F(SimpleCellsTest, ACellWithoutIconStaysWithoutOne) {
  // KillswitchCell is left out because it brings its own icon, whatever the specifier names.
  for (const char* cls : {"TintedCell", "RespringCell"}) {
    SCOPED_TRACE(cls);
    const auto specifier = PSSpecifier::fromDictionary(*NSDictionary::make({{"cell", NSStr("PSButtonCell")}}));
    const auto cell = PSTableCell::makeWithSpecifier(objc_getClass(cls), specifier);
    ASSERT_NE(cell, nullptr);
    cell->setFrame(CGRectMake(0, 0, 320, 44));
    send(cell, "layoutSubviews"_sel);
    EXPECT_EQ(lookOf(cell).image, "none");
  }
}

}  // namespace
