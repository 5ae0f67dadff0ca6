/*
 * Builds a table row from a specifier in two steps that both go through the runtime:
 * initWithSpecifier picks the reuse identifier and sends the longer initializer, which sends the
 * table cell's own one and then applies label, icon, accessory and selection style. The specifier
 * is kept afterwards because the preferred height is read from it on each request.
 */
#include "preferences/PSTableCell.h"

#include "uikit/UIImage.h"

namespace {

PSTableCell* cell(Object* self) { return static_cast<PSTableCell*>(self); }
id msgSpecifier(Object* self, SEL) { return cell(self)->specifier(); }
void msgSetSpecifier(Object* self, SEL, id specifier) {
  // An object that is not a PSSpecifier becomes null here and clears the stored one.
  cell(self)->setSpecifier(std::dynamic_pointer_cast<PSSpecifier>(specifier));
}

}  // namespace

PSTableCell::PSTableCell(Class cls) : UITableViewCell(cls) {}

Class PSTableCell::staticClass() {
  static const Class cls =
      ClassBuilder<PSTableCell>("PSTableCell", UITableViewCell::staticClass())
          .method<&PSTableCell::initWithSpecifier>("initWithSpecifier:")
          .method<&PSTableCell::initWithStyleReuseIdentifierSpecifier>("initWithStyle:reuseIdentifier:specifier:")
          .imp("specifier", &msgSpecifier)
          .imp("setSpecifier:", &msgSetSpecifier)
          .method<&PSTableCell::preferredHeightForWidth>("preferredHeightForWidth:")
          .method<&PSTableCell::layoutSubviews>("layoutSubviews")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(PSTableCell)

std::shared_ptr<UITableViewCell> PSTableCell::makeWithSpecifier(Class cls, const PSSpecifierRef& specifier) {
  // The cast answers null when the class initializes to something that is no table cell.
  return std::dynamic_pointer_cast<UITableViewCell>(
      send<id>(send<id>(cls, "alloc"_sel), "initWithSpecifier:"_sel, id(specifier)));
}

std::string PSTableCell::reuseIdentifierFor(const PSSpecifier& specifier) {
  // The raw string is used, so an unknown kind keeps its own identifier although cellType treats
  // it as static text.
  return specifier.stringProperty(PSKey::cell).value_or("PSTableCell");
}

id PSTableCell::initWithSpecifier(id specifier) {
  auto s = std::dynamic_pointer_cast<PSSpecifier>(specifier);
  id identifier = s ? id(NSStr(reuseIdentifierFor(*s))) : id{};
  // Sent as a message so that a subclass version runs; for a PSSwitchTableCell this reaches the
  // code that adds the switch.
  return send<id>(this, "initWithStyle:reuseIdentifier:specifier:"_sel,
                  static_cast<NSInteger>(UITableViewCellStyleDefault), identifier, specifier);
}

id PSTableCell::initWithStyleReuseIdentifierSpecifier(NSInteger style, id reuseIdentifier, id specifier) {
  id self = send<id>(this, "initWithStyle:reuseIdentifier:"_sel, style, reuseIdentifier);
  if (!self) return nullptr;
  specifier_ = std::dynamic_pointer_cast<PSSpecifier>(specifier);
  // A nil or foreign object still gives a usable cell, only without label, icon or row style.
  if (!specifier_) return self;
  if (auto label = specifier_->name()) textLabel()->setText(*label);
  if (const std::string icon = iconPathOf(*specifier_); !icon.empty())
    if (auto image = UIImage::imageWithContentsOfFile(icon)) imageView()->setImage(image);
  const NSInteger kind = specifier_->cellType();
  if (kind == PSLinkCell) setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
  // Rows that do nothing when tapped do not light up either.
  if (kind == PSStaticTextCell || kind == PSSwitchCell) setSelectionStyle(UITableViewCellSelectionStyleNone);
  return self;
}

std::string PSTableCell::iconPathOf(const PSSpecifier& specifier) {
  auto icon = specifier.iconName();
  if (!icon || icon->empty()) return "";
  // With a bundle at "/A/B.bundle", "wifi.png" becomes "/A/B.bundle/wifi.png", while
  // "/tmp/wifi.png" is returned unchanged.
  if (icon->front() == '/') return *icon;
  const auto& bundle = specifier.bundle();
  if (!bundle || bundle->bundlePath().empty()) return "";
  return bundle->bundlePath() + "/" + *icon;
}

float PSTableCell::preferredHeightForWidth(float) {
  const CGFloat height = specifier_ ? specifier_->height() : 0;
  // A height of 60 is used as given; zero, which also stands for a missing key, and negative
  // values give 44.
  return height > 0 ? height : kDefaultHeight;
}

void PSTableCell::layoutSubviews() { UITableViewCell::layoutSubviews(); }
