/*
 * Checks that property lists keep their values and kinds through PlistSerialize and PlistParse, in
 * XML and in binary, and that bad, too deep or too large input gives an empty result. Binary lists
 * have two readers, a direct one and libplist; handLaidList() builds lists byte by byte, and
 * samePropertyList() holds PlistParse to what libplist alone reads. everyKind() and
 * expectEveryKind() are a pair shared by the round-trip and file tests. The file tests work under
 * a temporary device root, and the last one kills a writing child process to show that a write
 * replaces the file whole.
 */
#include "foundation/PropertyList.h"

#include "TempDeviceRoot.h"

#include "foundation/KeyedArchive.h"
#include "foundation/internal/BinaryPlist.h"

#include <plist/plist.h>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// Wraps the body without checking it, so tests can pass broken markup as well.
std::string xmlDocument(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

NSNumberRef numberAt(const NSDictionaryRef& d, const std::string& key) { return d ? d->objectForKeyAs<NSNumber>(key) : nullptr; }

// Each call builds new objects, which lets the comparison test set two equal but separate lists
// side by side. A new entry also needs its check and a higher count in expectEveryKind(). The date
// is a whole number of seconds, since XML would not keep a fraction.
NSDictionaryRef everyKind() {
  return NSDictionary::make({
      {"bool", NSNumber::withBool(true)},
      {"false", NSNumber::withBool(false)},
      {"int", NSNumber::withInteger(42)},
      {"negative", NSNumber::withInteger(-5)},
      {"min", NSNumber::withInteger(std::numeric_limits<std::int64_t>::min())},
      {"max", NSNumber::withInteger(std::numeric_limits<std::int64_t>::max())},
      {"real", NSNumber::withDouble(0.65f)},
      {"wholeReal", NSNumber::withDouble(3.0)},
      {"string", NSStr("caf\xC3\xA9 <&> \"quoted\"")},
      {"empty", NSStr("")},
      {"data", NSData::make({0, 1, 2, 0xFF})},
      {"date", NSDate::withTimeIntervalSinceReferenceDate(700000000)},
      {"uid", NSKeyedArchiveUID::make(7)},
      {"array", NSArray::make({NSStr("a"), NSNumber::withInteger(1), NSArray::make({})})},
      {"dict", NSDictionary::make({{"$inner", NSNumber::withBool(false)}})},
  });
}

// The ASSERTs return from this helper only; the calling test goes on after a failure.
void expectEveryKind(const NSDictionaryRef& d) {
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->count(), 15u);
  EXPECT_EQ(numberAt(d, "bool")->kind(), NSNumber::Kind::Boolean);
  EXPECT_TRUE(numberAt(d, "bool")->boolValue());
  EXPECT_EQ(numberAt(d, "false")->kind(), NSNumber::Kind::Boolean);
  EXPECT_EQ(numberAt(d, "int")->kind(), NSNumber::Kind::Integer);
  EXPECT_EQ(numberAt(d, "int")->longLongValue(), 42);
  EXPECT_EQ(numberAt(d, "negative")->longLongValue(), -5);
  EXPECT_EQ(numberAt(d, "min")->longLongValue(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(numberAt(d, "max")->longLongValue(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(numberAt(d, "real")->kind(), NSNumber::Kind::Real);
  // The value went in as 0.65f widened to a double, so narrowing it again gives exactly 0.65f;
  // compared as a double with 0.65 it would differ.
  EXPECT_EQ(numberAt(d, "real")->floatValue(), 0.65f);
  EXPECT_EQ(numberAt(d, "wholeReal")->kind(), NSNumber::Kind::Real);  // 3.0 stays a real
  EXPECT_EQ(stringOf(d->objectForKey("string")), "caf\xC3\xA9 <&> \"quoted\"");
  EXPECT_EQ(stringOf(d->objectForKey("empty")), "");
  EXPECT_EQ(d->objectForKeyAs<NSData>("data")->bytes(), (std::vector<std::uint8_t>{0, 1, 2, 0xFF}));
  EXPECT_EQ(d->objectForKeyAs<NSDate>("date")->timeIntervalSinceReferenceDate(), 700000000);
  EXPECT_EQ(d->objectForKeyAs<NSKeyedArchiveUID>("uid")->value(), 7u);
  auto array = d->objectForKeyAs<NSArray>("array");
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(array->count(), 3u);
  EXPECT_EQ(stringOf(array->objectAtIndex(0)), "a");
  // An empty array has to stay an array and must not turn into nil.
  EXPECT_NE(std::dynamic_pointer_cast<NSArray>(array->objectAtIndex(2)), nullptr);
  auto inner = d->objectForKeyAs<NSDictionary>("dict");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(numberAt(inner, "$inner")->kind(), NSNumber::Kind::Boolean);
}

class PlistRoundTrip : public testing::TestWithParam<PlistFormat> {};

TEST_P(PlistRoundTrip, EveryKindKeepsItsKindAndValue) {
  auto bytes = PlistSerialize(everyKind(), GetParam());
  ASSERT_TRUE(bytes);
  expectEveryKind(PlistParseDictionary(*bytes));
}

TEST_P(PlistRoundTrip, DatesKeepTheirFractionInBinaryAndTheirSecondsInXml) {
  // The negative times matter for rounding: in XML, -99.5 may come back as -99 or as -100, and
  // both lie within the allowed second. Binary has to return -99.5 itself.
  for (double t : {0.0, 1.5, -99.5, -3600.25, 978307200.0}) {
    auto bytes = PlistSerialize(NSArray::make({NSDate::withTimeIntervalSinceReferenceDate(t)}), GetParam());
    ASSERT_TRUE(bytes);
    auto array = std::dynamic_pointer_cast<NSArray>(PlistParse(*bytes));
    ASSERT_NE(array, nullptr);
    const double back = std::dynamic_pointer_cast<NSDate>(array->objectAtIndex(0))->timeIntervalSinceReferenceDate();
    if (GetParam() == PlistFormat::Binary) EXPECT_DOUBLE_EQ(back, t) << t;
    else EXPECT_NEAR(back, t, 1.0) << t;  // the XML form holds whole seconds, as the platform writes it
  }
}

// The lambda names the two runs XML and Binary. A third format would also be named Binary, and
// test names within a suite must be unique.
INSTANTIATE_TEST_SUITE_P(Formats, PlistRoundTrip, testing::Values(PlistFormat::XML, PlistFormat::Binary),
                         [](const auto& info) { return info.param == PlistFormat::XML ? "XML" : "Binary"; });

TEST(PlistSerialize, RefusesWhatIsNotAPropertyList) {
  EXPECT_FALSE(PlistSerialize(nullptr, PlistFormat::XML));
  EXPECT_FALSE(PlistSerialize(NSArray::make({NSNumber::withInteger(1), nullptr}), PlistFormat::Binary));
  // 1e12 seconds is some 31,700 years from the reference date, and the XML writer has to refuse
  // it.
  EXPECT_FALSE(PlistSerialize(NSDictionary::make({{"k", NSDate::withTimeIntervalSinceReferenceDate(1e12)}}), PlistFormat::XML));
  auto cycle = NSMutableArray::make();
  cycle->addObject(cycle);
  EXPECT_FALSE(PlistSerialize(cycle, PlistFormat::Binary));
  // The array holds a shared pointer to itself, so it would never be freed unless emptied here.
  cycle->removeAllObjects();
}

// A binary list as another writer lays it out: libplist's own writer, fed through its own API.
TEST(PlistParse, ReadsABinaryListWrittenByAnotherWriter) {
  // The dictionary takes over each item set into it, so the single plist_free(root) below releases
  // them all.
  plist_t root = plist_new_dict();
  plist_dict_set_item(root, "isEnabled", plist_new_bool(0));
  plist_dict_set_item(root, "progressBarStyle", plist_new_uint(2));
  // Cast to unsigned, -3 becomes 18446744073709551613; the reader has to turn it back into -3.
  plist_dict_set_item(root, "offset", plist_new_uint(static_cast<std::uint64_t>(-3)));
  plist_dict_set_item(root, "alertAlpha", plist_new_real(0.5));
  plist_dict_set_item(root, "alertColor", plist_new_data("\x01\x02", 2));
  // Seconds and microseconds, so 250000 is the quarter second in the 86400.25 expected below.
  plist_dict_set_item(root, "when", plist_new_date(86400, 250000));
  plist_dict_set_item(root, "ref", plist_new_uid(3));
  char* bin = nullptr;
  std::uint32_t length = 0;
  plist_to_bin(root, &bin, &length);
  plist_free(root);
  ASSERT_NE(bin, nullptr);
  // Copied first, because the buffer belongs to libplist and goes back through its own free
  // function on the next line.
  std::vector<std::uint8_t> bytes(bin, bin + length);
  plist_to_bin_free(bin);
  ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "bplist00");

  auto d = PlistParseDictionary(bytes);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(numberAt(d, "isEnabled")->kind(), NSNumber::Kind::Boolean);
  EXPECT_FALSE(numberAt(d, "isEnabled")->boolValue());
  EXPECT_EQ(numberAt(d, "progressBarStyle")->kind(), NSNumber::Kind::Integer);
  EXPECT_EQ(numberAt(d, "progressBarStyle")->intValue(), 2);
  EXPECT_EQ(numberAt(d, "offset")->intValue(), -3);
  EXPECT_EQ(numberAt(d, "alertAlpha")->kind(), NSNumber::Kind::Real);
  EXPECT_EQ(numberAt(d, "alertAlpha")->floatValue(), 0.5f);
  EXPECT_EQ(d->objectForKeyAs<NSData>("alertColor")->length(), 2u);
  EXPECT_DOUBLE_EQ(d->objectForKeyAs<NSDate>("when")->timeIntervalSinceReferenceDate(), 86400.25);
  EXPECT_EQ(d->objectForKeyAs<NSKeyedArchiveUID>("ref")->value(), 3u);
}

// What the platform reads in an XML list, where libplist alone would read something else.
TEST(PlistParse, ReadsXmlIntegersRealsAndUidsAsThePlatformDoes) {
  // A leading zero does not mean octal, so 010 is 10 and not 8, while 0x1F is read as hex, 31.
  // Integers beyond 64 bits stop at the nearest limit instead of wrapping. An integer inside a
  // comment is not counted as an element. CF$UID makes a UID when its value is an integer; with a
  // string the dictionary stays a dictionary.
  const std::string xml = xmlDocument(
      "<dict>"
      "<key>leadingZero</key><integer>010</integer>"
      "<key>negative</key><integer>-42</integer>"
      "<key>spaced</key><integer> 7 </integer>"
      "<key>hex</key><integer>0x1F</integer>"
      "<key>huge</key><integer>99999999999999999999999</integer>"
      "<key>hugeNegative</key><integer>-18446744073709551615</integer>"
      "<key>real</key><real>0.65</real>"
      "<key>uid</key><dict><key>CF$UID</key><integer>12</integer></dict>"
      "<!-- <integer>not an element</integer> -->"
      "<key>notUid</key><dict><key>CF$UID</key><string>12</string></dict>"
      "</dict>");
  auto d = PlistParseDictionary(bytesOf(xml));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(numberAt(d, "leadingZero")->longLongValue(), 10);
  EXPECT_EQ(numberAt(d, "negative")->longLongValue(), -42);
  EXPECT_EQ(numberAt(d, "spaced")->longLongValue(), 7);
  EXPECT_EQ(numberAt(d, "hex")->longLongValue(), 31);
  EXPECT_EQ(numberAt(d, "huge")->longLongValue(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(numberAt(d, "hugeNegative")->longLongValue(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(numberAt(d, "real")->floatValue(), 0.65f);
  EXPECT_EQ(d->objectForKeyAs<NSKeyedArchiveUID>("uid")->value(), 12u);
  EXPECT_NE(d->objectForKeyAs<NSDictionary>("notUid"), nullptr);
}

TEST(PlistParse, WhatIsNoDictionaryGivesNone) {
  const std::vector<std::uint8_t> garbage = {0x00, 0xFF, 0x13, 'b', 'p', 'l', 'i', 's', 't'};
  // Has the right first eight bytes, but with 28 bytes in all it is shorter than the 32-byte
  // trailer a binary list ends with.
  const std::string truncatedBinary = std::string("bplist00") + std::string(20, '\x01');
  const std::string cases[] = {
      "",
      "not a property list",
      xmlDocument("<array><string>a</string></array>"),
      xmlDocument("<dict><key>k</key><integer>12abc</integer></dict>"),
      xmlDocument("<dict><key>k</key><integer/></dict>"),
      xmlDocument("<dict><key>k</key>"),
      truncatedBinary,
  };
  for (const auto& c : cases) EXPECT_EQ(PlistParseDictionary(bytesOf(c)), nullptr) << c;
  EXPECT_EQ(PlistParseDictionary(garbage), nullptr);
  EXPECT_NE(PlistParse(bytesOf(xmlDocument("<array><string>a</string></array>"))), nullptr);  // any root
}

// A binary list laid out by hand from the bytes of its objects, object 0 the top: offsets of two
// bytes, references of `refSize`.
std::vector<std::uint8_t> handLaidList(const std::vector<std::vector<std::uint8_t>>& objects, std::uint8_t refSize = 1) {
  std::vector<std::uint8_t> out = bytesOf("bplist00");
  std::vector<std::uint16_t> offsets;
  for (const auto& object : objects) {
    // The offset is taken before the object is appended, so it marks the object's first byte;
    // object 0 starts at 8, right after the header.
    offsets.push_back(static_cast<std::uint16_t>(out.size()));
    out.insert(out.end(), object.begin(), object.end());
  }
  // The offset table starts where the objects end. For the single object {0x51, 'x'} that is 10.
  // Offsets are written in two bytes, high byte first, so the objects must end below 65536.
  const auto table = out.size();
  for (auto o : offsets) out.insert(out.end(), {static_cast<std::uint8_t>(o >> 8), static_cast<std::uint8_t>(o)});
  // Byte 6 is the size of an offset, byte 7 the size of a reference, byte 15 the number of
  // objects, and bytes 30 and 31 the start of the offset table. The top object's index stays 0.
  // One byte for the count limits a list to 255 objects.
  const std::uint8_t trailer[32] = {0, 0, 0, 0, 0, 0, 2, refSize, 0, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(objects.size()),
                                    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(table >> 8),
                                    static_cast<std::uint8_t>(table)};
  out.insert(out.end(), trailer, trailer + 32);
  return out;
}

// Object k (k < levels) is an array holding object k + 1 twice; the last is the string "x".
// libplist would copy every shared object at every reference.
std::vector<std::uint8_t> doublingList(int levels) {
  std::vector<std::vector<std::uint8_t>> objects;
  // 0xA2 is an array of two, followed by its two references. With 3 levels the objects are {A2 1
  // 1}, {A2 2 2}, {A2 3 3} and the string, which a copying reader would build 2^3 = 8 times.
  for (int k = 0; k < levels; ++k)
    objects.push_back({0xA2, static_cast<std::uint8_t>(k + 1), static_cast<std::uint8_t>(k + 1)});
  objects.push_back({0x51, 'x'});
  return handLaidList(objects);
}

// Lists that would exhaust the stack or the memory of a reader that builds them naively.
TEST(PlistParse, RefusesListsTooDeepOrTooLargeToBuild) {
  auto nested = [](int depth) {
    std::string body;
    for (int i = 0; i < depth; ++i) body += "<array>";
    for (int i = 0; i < depth; ++i) body += "</array>";
    return bytesOf(xmlDocument(body));
  };
  // The depth limit lies somewhere between these two: 100 levels must still be read, and 100000
  // must give nil rather than run out of stack.
  EXPECT_NE(PlistParse(nested(100)), nullptr);
  EXPECT_EQ(PlistParse(nested(100000)), nullptr);
  EXPECT_NE(PlistParse(doublingList(3)), nullptr);
  EXPECT_EQ(PlistParse(doublingList(60)), nullptr);  // 2^60 copies
  // In memory these are 41 arrays and one string, but written out without sharing they would be
  // 2^40 strings, so the writer has to refuse them too.
  auto shared = NSArray::make({NSStr("x")});
  for (int i = 0; i < 40; ++i) shared = NSArray::make({shared, shared});
  EXPECT_FALSE(PlistSerialize(shared, PlistFormat::Binary));
}

// The binary lists the platform's writers make are read without libplist, and every list reads
// as libplist reads it: the same value, or nil from both.
TEST(PlistParse, ReadsBinaryListsDirectlyAsLibplistDoes) {
  using Bytes = std::vector<std::uint8_t>;
  // Takes the value out of the result unchecked, so it suits only values known to serialize.
  auto serialized = [](const id& value) { return *PlistSerialize(value, PlistFormat::Binary); };
  // Works on a copy of the entries and takes out what the direct reader leaves to libplist: the
  // date, and the text with a character beyond ASCII.
  auto plainKinds = everyKind()->entries();
  plainKinds.erase("date");
  plainKinds["string"] = NSStr("plain <&> \"quoted\"");  // text beyond ASCII is written as UTF-16
  // The low half of an integer's marker is a power of two: 0x14 means 2^4 = 16 bytes of value.
  Bytes sixteen{0x14};
  sixteen.insert(sixteen.end(), 16, 0x01);
  // A low half of F says that the length follows as an integer object: here 0x10 and one byte, 20.
  // The text below uses 0x11 and two bytes for the same length.
  Bytes longData{0x4F, 0x10, 20};
  longData.insert(longData.end(), 20, 0xAB);
  Bytes longText{0x5F, 0x11, 0x00, 20};
  longText.insert(longText.end(), 20, 'a');
  // 0x13 announces 2^3 = 8 bytes; all of them 0xFF make -1 as a signed 64-bit integer.
  Bytes maxInteger{0x13};
  maxInteger.insert(maxInteger.end(), 8, 0xFF);
  struct Case {
    const char* what;
    Bytes bytes;
    // False covers two sorts of list: those left to libplist, such as dates, and those no reader
    // accepts, such as a reference to no object.
    bool direct;  // read without libplist
  };
  // A marker's high half is the kind and its low half the size or count. In the row with two-byte
  // references, 0xD1 is a dictionary of one pair, then 0 1 refers to object 1 as its key and 0 2
  // to object 2 as its value.
  const Case cases[] = {
      {"every kind but a date", serialized(NSDictionary::make(plainKinds)), true},
      {"text beyond ASCII", serialized(everyKind()->objectForKey("string")), false},
      {"a keyed archive", NSKeyedArchiver::archivedDataWithRootObject(NSArray::make({NSStr("a"), NSNumber::withDouble(0.5)}))->bytes(), true},
      {"integers of every width", handLaidList({{0xA4, 1, 2, 3, 4}, {0x10, 0xFF}, {0x11, 0x12, 0x34}, {0x12, 0, 0, 0, 5}, maxInteger}), true},
      {"a single-precision real", handLaidList({{0x22, 0x3F, 0x26, 0x66, 0x66}}), true},
      {"lengths of one and two more bytes", handLaidList({{0xA2, 1, 2}, longData, longText}), true},
      {"references of two bytes", handLaidList({{0xD1, 0, 1, 0, 2}, {0x51, 'k'}, {0x09}}, 2), true},
      {"shared objects", doublingList(3), true},
      {"a date", handLaidList({{0x33, 0x41, 0xC4, 0, 0, 0, 0, 0, 0}}), false},
      {"UTF-16 text", handLaidList({{0x61, 0x00, 0xE9}}), false},
      {"ASCII text with a byte above 127", handLaidList({{0x51, 0xE9}}), false},
      {"a set", handLaidList({{0xC1, 1}, {0x09}}), false},
      {"a null", handLaidList({{0x00}}), false},
      {"a 16-byte integer", handLaidList({sixteen}), false},
      {"a UID of three bytes", handLaidList({{0x82, 1, 2, 3}}), false},
      {"a UID of 32 bits", handLaidList({{0x87, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}}), true},
      {"a UID beyond 32 bits", handLaidList({{0x87, 0, 0, 0, 1, 0, 0, 0, 0}}), false},
      {"a key met twice", handLaidList({{0xD2, 1, 1, 2, 3}, {0x51, 'k'}, {0x09}, {0x08}}), false},
      {"a key that is no string", handLaidList({{0xD1, 1, 2}, {0x10, 1}, {0x09}}), false},
      {"a length past the offset table", handLaidList({{0x5F, 0x10, 0x7F, 'a'}}), false},
      {"a reference to no object", handLaidList({{0xA1, 9}}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Pins down which reader does the work. The result comparison below could not show it, since
    // it also passes when the direct reader gives up.
    EXPECT_EQ(zk::foundation::readBinaryPlistDirectly(c.bytes.data(), c.bytes.size()) != nullptr, c.direct);
    // Both temporaries live until the end of the full expression, so the raw pointers stay valid
    // during the comparison. Two nils count as the same.
    EXPECT_TRUE(zk::foundation::samePropertyList(PlistParse(c.bytes).get(),
                                                 zk::foundation::PlistParseThroughLibplist(c.bytes).get()));
  }
}

// The comparison the direct reader is held to tells apart what a reader could get wrong.
TEST(PlistParse, TheReadersComparisonTellsValuesApart) {
  using zk::foundation::samePropertyList;
  const id every = everyKind();
  EXPECT_TRUE(samePropertyList(every.get(), everyKind().get()));
  EXPECT_TRUE(samePropertyList(nullptr, nullptr));
  // Each pair differs in one respect, such as kind, value, length or key. Some look alike at first
  // sight: true and 1, a UID and a dictionary with a CF$UID key, or 0.65 and 0.65f, which as a
  // double is about 0.64999998.
  const std::pair<id, id> differing[] = {
      {NSNumber::withBool(true), NSNumber::withInteger(1)},
      {NSNumber::withInteger(2), NSNumber::withInteger(3)},
      {NSNumber::withDouble(0.65), NSNumber::withDouble(0.65f)},
      {NSStr("a"), NSStr("b")},
      {NSData::make({1}), NSData::make({1, 2})},
      {NSKeyedArchiveUID::make(1), NSKeyedArchiveUID::make(2)},
      {NSKeyedArchiveUID::make(1), NSDictionary::make({{"CF$UID", NSNumber::withInteger(1)}})},
      {NSArray::make({NSStr("a")}), NSArray::make({NSStr("a"), NSStr("a")})},
      {NSDictionary::make({{"a", NSStr("x")}}), NSDictionary::make({{"b", NSStr("x")}})},
      {NSDictionary::make({{"a", NSStr("x")}}), NSDictionary::make({{"a", NSStr("y")}})},
      {every, nullptr},
  };
  for (const auto& [a, b] : differing) {
    // Both orders are tried, because a comparison that walks the first list only would find {"a"}
    // equal to {"a", "a"} one way round.
    EXPECT_FALSE(samePropertyList(a.get(), b.get()));
    EXPECT_FALSE(samePropertyList(b.get(), a.get()));
  }
}

TEST(PlistFiles, ReadsAndWritesUnderTheDeviceRoot) {
  TempDeviceRoot root;
  const std::string path = "/var/mobile/Library/Preferences/test.plist";
  EXPECT_EQ(PlistReadDictionaryFromFile(path), nullptr);  // missing file
  // The directory has to exist first, as a write does not create it; the next test counts on that
  // failing.
  ASSERT_TRUE(NSFileManager::defaultManager()->createDirectoryAtPath("/var/mobile/Library/Preferences"));
  const WriteResult written = PlistWriteDictionaryAtomically(*everyKind(), path);
  ASSERT_TRUE(written.ok) << written.error;
  EXPECT_TRUE(written.error.empty());
  // Read from the host path without the list parser, to see the bytes as they are on disk.
  auto raw = readHostFile(root.host(path));
  ASSERT_TRUE(raw);
  EXPECT_EQ(std::string(raw->begin(), raw->begin() + 5), "<?xml");  // written as XML
  expectEveryKind(PlistReadDictionaryFromFile(path));
}

// Three different causes end in the same kind of result: a missing directory, a value that is no
// property list, and a path that is not absolute.
TEST(PlistFiles, FailedWritesAreReportedNotThrown) {
  TempDeviceRoot root;
  WriteResult r = PlistWriteDictionaryAtomically(*everyKind(), "/no/such/directory/x.plist");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  r = PlistWriteDictionaryAtomically(*NSDictionary::make({{"bad", std::make_shared<Object>(Object::staticClass())}}), "/x.plist");
  EXPECT_FALSE(r.ok);
  r = PlistWriteDictionaryAtomically(*everyKind(), "relative/x.plist");
  EXPECT_FALSE(r.ok);
}

// A writer killed at any moment leaves the old file or the new one, never a part of either.
TEST(PlistFiles, AWriterKilledMidWriteNeverLeavesATornFile) {
  TempDeviceRoot root;
  const std::string path = "/prefs.plist";
  // Large enough that a write takes a while, so the kill lands inside one.
  std::string big(256 * 1024, 'a');
  // The two lists differ in length and in fill, so a file cut short or mixed from both would match
  // neither.
  const auto first = NSDictionary::make({{"which", NSStr("first")}, {"fill", NSStr(big)}});
  const auto second = NSDictionary::make({{"which", NSStr("second")}, {"fill", NSStr(std::string(300 * 1024, 'b'))}});
  // Serialized before the loop, so the file can be compared byte for byte with the only two
  // contents allowed.
  const auto firstBytes = *PlistSerialize(first, PlistFormat::XML);
  const auto secondBytes = *PlistSerialize(second, PlistFormat::XML);

  for (int round = 0; round < 6; ++round) {
    int progress[2];
    ASSERT_EQ(::pipe(progress), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(progress[0]);
      // Writes first on even turns and second on odd ones, without end, and sends one byte after
      // each write that succeeded. The child leaves through _exit, so it never returns into the
      // test or runs the exit handlers it got from the parent.
      for (int i = 0;; ++i) {
        if (!PlistWriteDictionaryAtomically(i % 2 ? *second : *first, path).ok) ::_exit(2);
        if (::write(progress[1], "w", 1) != 1) ::_exit(3);
      }
    }
    ::close(progress[1]);
    // Wait until the child has finished `round + 1` writes and is inside the next one.
    char c;
    bool writing = true;
    // Round 2, for instance, waits for three bytes. The parent closed its own writing end above,
    // so if the child dies early, read returns 0 and the loop ends instead of blocking for good.
    for (int done = 0; done <= round && writing; ++done) writing = ::read(progress[0], &c, 1) == 1;
    ::kill(child, SIGKILL);
    // Waiting for the child makes sure that it is gone before the file is looked at, and leaves no
    // zombie behind.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(progress[0]);
    // These checks come after the kill, the wait and the close, so a failure leaves no child or
    // open pipe. A writer that stopped by itself, with code 2 or 3, fails here and is not taken
    // for a killed one.
    ASSERT_TRUE(writing) << "the writer stopped on its own";
    ASSERT_TRUE(WIFSIGNALED(status));
    // At least one write had finished before the kill, so a missing file is a failure too.
    const auto onDisk = readHostFile(root.host(path));
    ASSERT_TRUE(onDisk) << "round " << round;
    // Compared inside EXPECT_TRUE, so a failure does not print hundreds of kilobytes of file.
    EXPECT_TRUE(*onDisk == firstBytes || *onDisk == secondBytes) << "torn file in round " << round;
    EXPECT_NE(PlistReadDictionaryFromFile(path), nullptr);
  }
}

}  // namespace
