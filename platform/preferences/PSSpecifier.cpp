/*
 * Keeps one settings row as a mutable dictionary and reads it afresh through typed accessors, so a
 * value stored with setProperty shows in the next call of cellType, name or action. The free
 * functions adapt messages to those accessors, converting between runtime strings and std::string,
 * and staticClass enters them in the method table. Rows are made by fromDictionary, which creates
 * the object through the runtime and only then fills in its dictionary, target and bundle.
 */
#include "preferences/PSSpecifier.h"

#include <utility>

namespace {

PSSpecifier* spec(Object* self) { return static_cast<PSSpecifier*>(self); }

// A missing label and a label that is not a string both answer nil, while msgIdentifier answers a
// string even when nothing is set.
id msgName(Object* self, SEL) {
  auto name = spec(self)->name();
  return name ? NSStr(*name) : nullptr;
}
void msgSetName(Object* self, SEL, id name) { spec(self)->setName(stringOf(name)); }
id msgIdentifier(Object* self, SEL) { return NSStr(spec(self)->identifier()); }
id msgPropertyForKey(Object* self, SEL, id key) {
  auto k = stringOf(key);
  return k ? spec(self)->property(*k) : nullptr;
}
// A key that is not a string is dropped silently, just as msgPropertyForKey answers nil for one.
void msgSetProperty(Object* self, SEL, id value, id key) {
  if (auto k = stringOf(key)) spec(self)->setProperty(std::move(value), *k);
}
id msgProperties(Object* self, SEL) { return spec(self)->properties(); }
id msgTarget(Object* self, SEL) { return spec(self)->target(); }
void msgSetTarget(Object* self, SEL, id target) { spec(self)->setTarget(target); }

struct KindName {
  const char* name;
  PSCellType type;
};
constexpr KindName kKinds[] = {
    {"PSGroupCell", PSGroupCell},   {"PSLinkCell", PSLinkCell},
    {"PSSwitchCell", PSSwitchCell}, {"PSButtonCell", PSButtonCell},
    {"PSStaticTextCell", PSStaticTextCell},
};

}  // namespace

PSSpecifier::PSSpecifier(Class cls) : Object(cls), properties_(NSMutableDictionary::make()) {}

Class PSSpecifier::staticClass() {
  // The static makes this run once; a second build under the same name would abort in
  // ClassBuilder. The superclass is evaluated first, as registration needs it registered already.
  static const Class cls = ClassBuilder<PSSpecifier>("PSSpecifier", Object::staticClass())
                               .imp("name", &msgName)
                               .imp("setName:", &msgSetName)
                               .imp("identifier", &msgIdentifier)
                               .imp("propertyForKey:", &msgPropertyForKey)
                               .imp("setProperty:forKey:", &msgSetProperty)
                               .imp("properties", &msgProperties)
                               .method<&PSSpecifier::cellType>("cellType")
                               .imp("target", &msgTarget)
                               .imp("setTarget:", &msgSetTarget)
                               .method<&PSSpecifier::detailControllerClass>("detailControllerClass")
                               .method<&PSSpecifier::action>("action")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(PSSpecifier)

std::shared_ptr<PSSpecifier> PSSpecifier::fromDictionary(const NSDictionary& entry, const id& target,
                                                         NSBundleRef bundle) {
  // The static cast relies on alloc using the factory ClassBuilder sets for this class and on init
  // answering that same object.
  auto s = std::static_pointer_cast<PSSpecifier>(send<id>(send<id>(staticClass(), "alloc"_sel), "init"_sel));
  s->properties_ = NSMutableDictionary::copyOf(&entry);
  s->target_ = target;
  s->bundle_ = std::move(bundle);
  return s;
}

NSInteger PSSpecifier::cellTypeNamed(const std::string& name) {
  // The match is exact: "PSSwitchCell" gives 2, while "PSSliderCell" is not in the table and gives
  // 4, a static row.
  for (const auto& k : kKinds)
    if (name == k.name) return k.type;
  return PSStaticTextCell;
}

NSInteger PSSpecifier::cellType() const {
  auto kind = stringProperty(PSKey::cell);
  return kind ? cellTypeNamed(*kind) : PSStaticTextCell;
}

std::optional<std::string> PSSpecifier::name() const { return stringProperty(PSKey::label); }

void PSSpecifier::setName(std::optional<std::string> name) {
  setProperty(name ? id(NSStr(*name)) : id{}, PSKey::label);
}

std::string PSSpecifier::identifier() const {
  // An `id` that is present but empty still wins over the label.
  if (auto ident = stringProperty(PSKey::identifier)) return *ident;
  return name().value_or("");
}

id PSSpecifier::property(const std::string& key) const { return properties_->objectForKey(key); }

std::optional<std::string> PSSpecifier::stringProperty(const std::string& key) const { return stringOf(property(key)); }

void PSSpecifier::setProperty(id value, const std::string& key) { properties_->setObject(std::move(value), key); }

NSDictionaryRef PSSpecifier::properties() const { return NSDictionary::make(properties_->entries()); }

bool PSSpecifier::isController() const {
  // Only a number counts, so the string "YES" reads as false.
  auto flag = std::dynamic_pointer_cast<NSNumber>(property(PSKey::isController));
  return flag && flag->boolValue();
}

CGFloat PSSpecifier::height() const {
  auto number = std::dynamic_pointer_cast<NSNumber>(property(PSKey::height));
  return number ? number->floatValue() : 0;
}

Class PSSpecifier::detailControllerClass() const {
  auto name = detailClassName();
  return name && !name->empty() ? objc_getClass(*name) : nullptr;
}

SEL PSSpecifier::action() const {
  auto name = actionName();
  // Registering creates the selector if it is new, so a non-null answer does not show that the
  // target implements it.
  return name && !name->empty() ? sel_registerName(*name) : nullptr;
}
