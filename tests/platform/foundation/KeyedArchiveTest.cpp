/*
 * Archives object graphs with NSKeyedArchiver, reads them back, and looks at the property list in
 * between. Swatch is a class with its own coder: registerSwatch() ties its name to an encode and a
 * decode function, and has to run before a Swatch is archived. Other tests feed xmlArchive() to
 * the unarchiver, bending one reference or the class names to see which archives give nil.
 */
#include "foundation/KeyedArchive.h"

#include "foundation/PropertyList.h"
#include "runtime/ClassBuilder.h"

#include <gtest/gtest.h>

namespace {

// A small coded class, in the way the UI module codes its colour.
class Swatch : public Object {
 public:
  explicit Swatch(Class cls) : Object(cls) {}
  static Class staticClass();
  float red = 0;
  bool opaque = false;
  std::int64_t index = 0;
  std::string name;
  id extra;
};

Class Swatch::staticClass() {
  static const Class cls = ClassBuilder<Swatch>("TestSwatch", Object::staticClass()).done();
  return cls;
}

// Two tests call this, so one run can register the same name twice, and that has to do no harm.
void registerSwatch() {
  registerArchiveCoder("TestSwatch", {{"TestSwatch", "NSObject"},
                                      [](const Object& obj, NSKeyedArchiver& out) {
                                        auto& s = static_cast<const Swatch&>(obj);
                                        out.encodeFloat(s.red, "UIRed");
                                        out.encodeBool(s.opaque, "opaque");
                                        // A leading dollar could clash with the archive's own keys
                                        // such as $class, so this field is stored as $$index; the
                                        // decoder still asks for $index.
                                        out.encodeInt(s.index, "$index");
                                        out.encodeObject(NSStr(s.name), "name");
                                        out.encodeObject(s.extra, "extra");
                                        out.encodeBytes({'1', ' ', '0'}, "NSRGB");
                                      },
                                      [](NSKeyedUnarchiver& in) -> id {
                                        // The encoder writes UIRed without condition, so its
                                        // absence means these fields are no Swatch, and the answer
                                        // is nil rather than a half-filled object.
                                        if (!in.containsValueForKey("UIRed")) return nullptr;
                                        auto s = std::make_shared<Swatch>(Swatch::staticClass());
                                        s->red = in.decodeFloat("UIRed");
                                        s->opaque = in.decodeBool("opaque");
                                        s->index = in.decodeInt("$index");
                                        s->name = stringOf(in.decodeObject("name")).value_or("");
                                        s->extra = in.decodeObject("extra");
                                        // These checks run inside the unarchive call of the
                                        // current test. EXPECT lets the lambda go on and return
                                        // its object; ASSERT would not compile here, since it
                                        // returns without a value.
                                        EXPECT_EQ(in.decodeBytes("NSRGB"), (std::vector<std::uint8_t>{'1', ' ', '0'}));
                                        EXPECT_FALSE(in.containsValueForKey("missing"));
                                        return s;
                                      }});
}

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

TEST(KeyedArchive, AGraphRoundTripsWithSharedObjectsKeptShared) {
  registerSwatch();
  auto swatch = std::make_shared<Swatch>(Swatch::staticClass());
  swatch->red = 0.25f;
  swatch->opaque = true;
  swatch->index = -3;
  swatch->name = "teal";
  auto shared = NSStr("shared");
  auto mutableList = NSMutableArray::make({shared, NSNumber::withInteger(5)});
  auto root = NSMutableDictionary::make({{"swatch", swatch},
                                         {"list", mutableList},
                                         {"again", shared},
                                         {"when", NSDate::withTimeIntervalSinceReferenceDate(12.5)},
                                         {"bytes", NSData::make({9, 8})},
                                         {"flag", NSNumber::withBool(false)},
                                         {"$dollar", NSNumber::withDouble(1.5)}});
  auto data = NSKeyedArchiver::archivedDataWithRootObject(root);
  ASSERT_NE(data, nullptr);
  // The cast also checks that mutability survives: a plain NSDictionary would give null here.
  auto back = std::dynamic_pointer_cast<NSMutableDictionary>(NSKeyedUnarchiver::unarchiveObjectWithData(*data));
  ASSERT_NE(back, nullptr);
  auto s = back->objectForKeyAs<Swatch>("swatch");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->red, 0.25f);
  EXPECT_TRUE(s->opaque);
  EXPECT_EQ(s->index, -3);
  EXPECT_EQ(s->name, "teal");
  EXPECT_EQ(s->extra, nullptr);  // nil encodes as UID 0
  auto list = back->objectForKeyAs<NSMutableArray>("list");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->objectAtIndex(0), back->objectForKey("again"));  // one object, twice referenced
  EXPECT_EQ(back->objectForKeyAs<NSDate>("when")->timeIntervalSinceReferenceDate(), 12.5);
  EXPECT_EQ(back->objectForKeyAs<NSData>("bytes")->length(), 2u);
  EXPECT_EQ(back->objectForKeyAs<NSNumber>("flag")->kind(), NSNumber::Kind::Boolean);
  EXPECT_EQ(back->objectForKeyAs<NSNumber>("$dollar")->doubleValue(), 1.5);
}

// Walks the archive as a plain property list: the root under $top is a UID, its value is an index
// into $objects, the dictionary found there holds the fields, and its $class is a second UID
// leading to the class description.
TEST(KeyedArchive, TheArchiveHasThePlatformsLayoutInBinary) {
  registerSwatch();
  auto swatch = std::make_shared<Swatch>(Swatch::staticClass());
  auto data = NSKeyedArchiver::archivedDataWithRootObject(swatch);
  ASSERT_NE(data, nullptr);
  ASSERT_GE(data->length(), 8u);
  EXPECT_EQ(std::string(data->bytes().begin(), data->bytes().begin() + 8), "bplist00");
  auto archive = PlistParseDictionary(data->bytes());
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(stringOf(archive->objectForKey("$archiver")), "NSKeyedArchiver");
  EXPECT_EQ(archive->objectForKeyAs<NSNumber>("$version")->longLongValue(), 100000);
  auto rootUid = archive->objectForKeyAs<NSDictionary>("$top")->objectForKeyAs<NSKeyedArchiveUID>("root");
  ASSERT_NE(rootUid, nullptr);
  auto objects = archive->objectForKeyAs<NSArray>("$objects");
  // Index 0 is taken by the nil marker, which is why a reference with UID 0 reads as nil.
  EXPECT_EQ(stringOf(objects->objectAtIndex(0)), "$null");
  auto fields = std::dynamic_pointer_cast<NSDictionary>(objects->objectAtIndex(rootUid->value()));
  ASSERT_NE(fields, nullptr);
  EXPECT_NE(fields->objectForKey("$$index"), nullptr);  // "$" keys are escaped
  EXPECT_EQ(fields->objectForKeyAs<NSNumber>("UIRed")->kind(), NSNumber::Kind::Real);
  auto classUid = fields->objectForKeyAs<NSKeyedArchiveUID>("$class");
  auto cls = std::dynamic_pointer_cast<NSDictionary>(objects->objectAtIndex(classUid->value()));
  EXPECT_EQ(stringOf(cls->objectForKey("$classname")), "TestSwatch");
  EXPECT_EQ(cls->objectForKeyAs<NSArray>("$classes")->count(), 2u);
}

// An archive in XML, UIDs in their CF$UID form, as a device's tools print one.
const char* kXmlArchive = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>$archiver</key><string>NSKeyedArchiver</string>
<key>$version</key><integer>100000</integer>
<key>$top</key><dict><key>root</key><dict><key>CF$UID</key><integer>1</integer></dict></dict>
<key>$objects</key><array>
  <string>$null</string>
  <dict><key>NS.objects</key><array><dict><key>CF$UID</key><integer>2</integer></dict><dict><key>CF$UID</key><integer>%d</integer></dict></array>
        <key>$class</key><dict><key>CF$UID</key><integer>3</integer></dict></dict>
  <string>hello</string>
  <dict><key>$classname</key><string>NSArray</string><key>$classes</key><array><string>NSArray</string><string>NSObject</string></array></dict>
</array></dict></plist>)";

// Fills in the array's second reference. The objects are 0 $null, 1 the array, 2 "hello" and 3 the
// class, so 2 gives a good archive. The template is the format string: another percent sign in it
// would be read as a conversion, and text beyond 2047 characters would be cut.
std::string xmlArchive(int secondRef) {
  char buffer[2048];
  std::snprintf(buffer, sizeof buffer, kXmlArchive, secondRef);
  return buffer;
}

TEST(KeyedArchive, ReadsXmlArchivesAndRefusesDamagedOnes) {
  auto array = std::dynamic_pointer_cast<NSArray>(NSKeyedUnarchiver::unarchiveObjectWithData(*NSData::make(bytesOf(xmlArchive(2)))));
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(array->count(), 2u);
  EXPECT_EQ(stringOf(array->objectAtIndex(1)), "hello");

  // The first three rows bend one reference: 40 is past the last index, 3; 1 makes the array hold
  // itself; 0 puts nil in an array. The last row parses as a list but names another archiver.
  const struct {
    const char* what;
    std::string text;
  } damaged[] = {
      {"UID out of range", xmlArchive(40)},
      {"cycle", xmlArchive(1)},
      {"nil inside a collection", xmlArchive(0)},
      {"garbage", "garbage"},
      {"not an archive", "<plist><dict><key>$archiver</key><string>Other</string></dict></plist>"},
  };
  for (const auto& d : damaged)
    EXPECT_EQ(NSKeyedUnarchiver::unarchiveObjectWithData(*NSData::make(bytesOf(d.text))), nullptr) << d.what;
}

TEST(KeyedArchive, WhatNoCoderKnowsIsNotArchivedAndUnknownClassesDecodeToNil) {
  EXPECT_EQ(NSKeyedArchiver::archivedDataWithRootObject(std::make_shared<Object>(Object::staticClass())), nullptr);
  std::string unknown = xmlArchive(2);
  // 24 is the length of <string>NSArray</string>. The longer search text picks the occurrence:
  // first the $classname, then the head of $classes. Both have to change, so that the class
  // description names NSArray nowhere.
  unknown.replace(unknown.find("<string>NSArray</string><key>"), 24, "<string>NSGadget</string>");
  unknown.replace(unknown.find("<string>NSArray</string><string>NSObject"), 24, "<string>NSGadget</string>");
  EXPECT_EQ(NSKeyedUnarchiver::unarchiveObjectWithData(*NSData::make(bytesOf(unknown))), nullptr);
  // A nil root is archived all the same and reads back as nil, so a nil result alone does not tell
  // a nil root from a damaged archive.
  auto nilRoot = NSKeyedArchiver::archivedDataWithRootObject(nullptr);
  ASSERT_NE(nilRoot, nullptr);
  EXPECT_EQ(NSKeyedUnarchiver::unarchiveObjectWithData(*nilRoot), nullptr);
}

}  // namespace
