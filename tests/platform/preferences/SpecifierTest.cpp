/*
 * Builds specifiers from in-memory dictionaries and checks what is read back, through the C++
 * accessors and through messages sent by selector. One test fills in the known keys plus a target
 * and then edits the result, one maps cell names to kinds, and one gives values of the wrong kind.
 * The last two build through specifierOf, which passes no target.
 */
#include "preferences/PSSpecifier.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The static registers the class on the first call only. The first test calls this before it
// builds a specifier, so the name given under "detail" has a class to resolve to.
Class paneClass() {
  static const Class cls = ClassBuilder<Object>("SpecifierTestPane", Object::staticClass()).done();
  return cls;
}

PSSpecifierRef specifierOf(NSDictionary::Storage entries) {
  return PSSpecifier::fromDictionary(*NSDictionary::make(std::move(entries)));
}

TEST(PSSpecifierTest, EveryKeyIsReadAndUnknownKeysAreKept) {
  (void)paneClass();
  auto target = send<id>(Object::staticClass(), "new"_sel);
  auto s = PSSpecifier::fromDictionary(*NSDictionary::make({
                                           {"cell", NSStr("PSLinkCell")},
                                           {"label", NSStr("More")},
                                           {"key", NSStr("isEnabled")},
                                           {"defaults", NSStr("com.example.app")},
                                           {"default", NSNumber::withBool(true)},
                                           {"PostNotification", NSStr("com.example.app.notify")},
                                           {"detail", NSStr("SpecifierTestPane")},
                                           {"isController", NSNumber::withBool(true)},
                                           {"cellClass", NSStr("FancyCell")},
                                           {"action", NSStr("reset:")},
                                           {"icon", NSStr("more.png")},
                                           {"footerText", NSStr("Below")},
                                           {"height", NSNumber::withInteger(80)},
                                           {"id", NSStr("more")},
                                           {"somethingElse", NSStr("kept")},
                                       }),
                                       target);
  EXPECT_EQ(s->cellType(), PSLinkCell);
  EXPECT_EQ(s->name(), "More");
  EXPECT_EQ(s->key(), "isEnabled");
  EXPECT_EQ(s->defaultsDomain(), "com.example.app");
  // The default value may be an object of another class, and then the cast gives null; the
  // assertion ends the test before the pointer is used.
  auto fallback = std::dynamic_pointer_cast<NSNumber>(s->defaultValue());
  ASSERT_NE(fallback, nullptr);
  EXPECT_TRUE(fallback->boolValue());
  EXPECT_EQ(s->postNotification(), "com.example.app.notify");
  EXPECT_EQ(s->detailClassName(), "SpecifierTestPane");
  EXPECT_TRUE(s->isController());
  EXPECT_EQ(s->cellClassName(), "FancyCell");
  EXPECT_EQ(s->actionName(), "reset:");
  EXPECT_EQ(s->iconName(), "more.png");
  EXPECT_EQ(s->footerText(), "Below");
  EXPECT_EQ(s->height(), 80.0f);
  // The label is "More", so the lower-case answer shows that "id" is preferred to the label.
  EXPECT_EQ(s->identifier(), "more");
  EXPECT_EQ(s->target(), target);

  // What the bundle's code and the host reach through the runtime.
  EXPECT_EQ(stringOf(send<id>(s, "name"_sel)), "More");
  EXPECT_EQ(stringOf(send<id>(s, "identifier"_sel)), "more");
  // send takes its argument types from the call, so the key is wrapped to travel as a plain id and
  // not as a string reference.
  EXPECT_EQ(stringOf(send<id>(s, "propertyForKey:"_sel, id(NSStr("somethingElse")))), "kept");
  EXPECT_EQ(send<NSInteger>(s, "cellType"_sel), PSLinkCell);
  EXPECT_EQ(send<Class>(s, "detailControllerClass"_sel), paneClass());
  EXPECT_EQ(send<SEL>(s, "action"_sel), "reset:"_sel);
  auto all = std::dynamic_pointer_cast<NSDictionary>(send<id>(s, "properties"_sel));
  ASSERT_NE(all, nullptr);
  // Fourteen keys with an accessor plus "somethingElse": reading a key does not take it out of the
  // properties.
  EXPECT_EQ(all->count(), 15u);

  send(s, "setProperty:forKey:"_sel, id(NSStr("Less")), id(NSStr("label")));
  EXPECT_EQ(s->name(), "Less");
  // A null value removes the entry. It is written id{} so that the argument still has the type id.
  send(s, "setProperty:forKey:"_sel, id{}, id(NSStr("somethingElse")));
  EXPECT_EQ(s->property("somethingElse"), nullptr);
  EXPECT_EQ(all->count(), 15u);  // the properties answered before are a copy
}

TEST(PSSpecifierTest, CellKindsByName) {
  // The cell is an id and not a string, so the table can also hold a number and null.
  const struct {
    id cell;
    NSInteger kind;
  } cases[] = {
      {NSStr("PSGroupCell"), PSGroupCell},
      {NSStr("PSLinkCell"), PSLinkCell},
      {NSStr("PSSwitchCell"), PSSwitchCell},
      {NSStr("PSButtonCell"), PSButtonCell},
      {NSStr("PSStaticTextCell"), PSStaticTextCell},
      {NSStr("PSSliderCell"), PSStaticTextCell},  // a kind this platform does not build: a plain row
      {NSNumber::withInteger(1), PSStaticTextCell},
      {nullptr, PSStaticTextCell},
  };
  for (const auto& c : cases) {
    NSDictionary::Storage entries;
    // The null case leaves the key out altogether, so it tests a dictionary without "cell".
    if (c.cell) entries["cell"] = c.cell;
    EXPECT_EQ(specifierOf(entries)->cellType(), c.kind) << stringOf(c.cell).value_or("(none)");
  }
}

TEST(PSSpecifierTest, KeysOfAnotherKindReadAsAbsent) {
  auto s = specifierOf({{"label", NSNumber::withInteger(3)},
                        {"height", NSStr("80")},
                        {"detail", NSStr("NoSuchPaneClass")},
                        {"action", NSStr("")},
                        {"isController", NSStr("YES")}});
  EXPECT_EQ(s->name(), std::nullopt);
  EXPECT_EQ(s->identifier(), "");
  // The text "80" is not parsed as a number, so the height stays at zero.
  EXPECT_EQ(s->height(), 0.0f);
  EXPECT_EQ(s->detailControllerClass(), nullptr);
  EXPECT_EQ(s->action(), nullptr);
  EXPECT_FALSE(s->isController());
  // The absent name is nullopt to C++ callers and nil to callers by message.
  EXPECT_EQ(send<id>(s, "name"_sel), nullptr);
  // With no "id" in the dictionary, the identifier falls back to the label.
  EXPECT_EQ(specifierOf({{"label", NSStr("Version")}})->identifier(), "Version");
}

}  // namespace
