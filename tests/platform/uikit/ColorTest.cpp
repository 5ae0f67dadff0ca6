/*
 * Pins down colour values, their conversions and their keyed archives. Colours come from named
 * selectors, component constructors or hue, and are compared exactly, with a tolerance only where
 * hue is converted. The archive tests run both ways: stored device archives are decoded, and new
 * ones are encoded, taken apart as property lists and read back. One helper edits a field inside
 * an archive to show that the decoder refuses components that are not finite.
 */
#include "uikit/UIColor.h"

#include "foundation/DeviceFiles.h"
#include "foundation/KeyedArchive.h"
#include "foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// One row for each named colour: the selector to send, the colour space expected and the
// components. For a grey the g and b columns are unused zeros, not expected values.
struct Named {
  const char* selector;
  UIColor::Space space;
  float r, g, b, a;  // for a grey, r is the white
};

const Named kNamed[] = {
    {"blackColor", UIColor::Space::White, 0, 0, 0, 1},
    {"darkGrayColor", UIColor::Space::White, 1.0f / 3.0f, 0, 0, 1},
    {"lightGrayColor", UIColor::Space::White, 2.0f / 3.0f, 0, 0, 1},
    {"whiteColor", UIColor::Space::White, 1, 0, 0, 1},
    {"grayColor", UIColor::Space::White, 0.5f, 0, 0, 1},
    {"redColor", UIColor::Space::RGB, 1, 0, 0, 1},
    {"greenColor", UIColor::Space::RGB, 0, 1, 0, 1},
    {"blueColor", UIColor::Space::RGB, 0, 0, 1, 1},
    {"cyanColor", UIColor::Space::RGB, 0, 1, 1, 1},
    {"yellowColor", UIColor::Space::RGB, 1, 1, 0, 1},
    {"magentaColor", UIColor::Space::RGB, 1, 0, 1, 1},
    {"orangeColor", UIColor::Space::RGB, 1, 0.5f, 0, 1},
    {"purpleColor", UIColor::Space::RGB, 0.5f, 0, 0.5f, 1},
    {"brownColor", UIColor::Space::RGB, 0.6f, 0.4f, 0.2f, 1},
    {"clearColor", UIColor::Space::White, 0, 0, 0, 0},
    {"lightTextColor", UIColor::Space::White, 1, 0, 0, 0.6f},
    {"darkTextColor", UIColor::Space::White, 0, 0, 0, 1},
};

TEST(UIColorTest, NamedColoursHaveThePlatformValues) {
  for (const auto& n : kNamed) {
    SCOPED_TRACE(n.selector);
    // The selector is looked up by name at run time, which lets the table drive the same messages
    // a bundle would send.
    auto c = send<std::shared_ptr<UIColor>>(UIColor::staticClass(), sel_registerName(n.selector));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->space(), n.space);
    EXPECT_EQ(c->alpha(), n.a);
    if (n.space == UIColor::Space::White) {
      EXPECT_EQ(c->white(), n.r);
      // A grey answers the RGB getters too, giving its white level for each: lightGrayColor reads
      // 2/3 for red and for blue.
      EXPECT_EQ(c->red(), n.r);
      EXPECT_EQ(c->blue(), n.r);
    } else {
      EXPECT_EQ(c->red(), n.r);
      EXPECT_EQ(c->green(), n.g);
      EXPECT_EQ(c->blue(), n.b);
    }
  }
}

TEST(UIColorTest, ConstructorsAlphaAndEquality) {
  auto c = send<std::shared_ptr<UIColor>>(UIColor::staticClass(), "colorWithRed:green:blue:alpha:"_sel, 0.1f, 0.2f, 0.3f, 1.0f);
  ASSERT_NE(c, nullptr);
  // Makes a new colour and leaves `c` as it was, which the comparisons below depend on.
  auto faded = c->colorWithAlphaComponent(0.25f);
  EXPECT_EQ(faded->red(), 0.1f);
  EXPECT_EQ(faded->blue(), 0.3f);
  EXPECT_EQ(faded->alpha(), 0.25f);
  EXPECT_FALSE(faded->isEqual(*c));
  // Setting alpha back to 1 must restore equality, so the other components pass through two copies
  // without any rounding.
  EXPECT_TRUE(faded->colorWithAlphaComponent(1)->isEqual(*c));
  EXPECT_TRUE(send<bool>(c, "isEqual:"_sel, id(UIColor::colorWithRed(0.1f, 0.2f, 0.3f, 1))));
  // A grey and an RGB colour of the same look are different colours to the platform.
  EXPECT_FALSE(UIColor::colorWithWhite(1, 1)->isEqual(*UIColor::colorWithRed(1, 1, 1, 1)));
  EXPECT_EQ(UIColor::colorWithWhite(0.9f, 1)->describe(), "0.900,0.900,0.900,1.000");

  // Hue 0.608 * 6 = 3.648, so sector 3 with fraction 0.648. Red is 0.97 * (1 - 0.92) = 0.0776,
  // green is 0.97 * (1 - 0.92 * 0.648) = 0.3917, and blue is the brightness, 0.97.
  auto blue = UIColor::colorWithHue(0.608f, 0.92f, 0.97f, 1);
  EXPECT_NEAR(blue->red(), 0.0776, 1e-3);
  EXPECT_NEAR(blue->green(), 0.3917, 1e-3);
  EXPECT_NEAR(blue->blue(), 0.97, 1e-6);
}

// Here a grey's row repeats its white level in r, g and b, because the test compares all three
// getters whatever the space.
struct ArchiveCase {
  const char* file;
  UIColor::Space space;
  float r, g, b, a;
};

TEST(UIColorArchive, DeviceArchivesDecodeToTheSameComponents) {
  const ArchiveCase cases[] = {
      {"color-rgb.archive", UIColor::Space::RGB, 0.2f, 0.4f, 0.6f, 0.5f},
      {"color-white.archive", UIColor::Space::White, 0.9f, 0.9f, 0.9f, 1},
      {"color-nsrgb-only.archive", UIColor::Space::RGB, 1, 0.5f, 0, 1},
      {"color-nswhite-only.archive", UIColor::Space::White, 0.25f, 0.25f, 0.25f, 0.75f},
      {"color-ui-wins.archive", UIColor::Space::RGB, 0.1f, 0.2f, 0.3f, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto bytes = readHostFile(std::string(ZK_UIKIT_FIXTURES) + "/" + c.file);
    // The bytes are dereferenced next, so a fixture that cannot be read has to stop the test here.
    ASSERT_TRUE(bytes);
    auto color = std::dynamic_pointer_cast<UIColor>(NSKeyedUnarchiver::unarchiveObjectWithData(*NSData::make(*bytes)));
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->space(), c.space);
    EXPECT_EQ(color->red(), c.r);
    EXPECT_EQ(color->green(), c.g);
    EXPECT_EQ(color->blue(), c.b);
    EXPECT_EQ(color->alpha(), c.a);
  }
}

// The archived object of a colour, as a dictionary of its keys.
NSDictionaryRef archivedFields(const UIColorRef& color) {
  // Encodes the colour and then parses the result as a plain property list, so the checks see the
  // stored keys without going through the decoder. Any step that fails gives null.
  auto data = NSKeyedArchiver::archivedDataWithRootObject(color);
  if (!data) return nullptr;
  auto root = std::dynamic_pointer_cast<NSDictionary>(PlistParse(data->bytes()));
  if (!root) return nullptr;
  auto objects = root->objectForKeyAs<NSArray>("$objects");
  // Entry 0 of a keyed archive's object table is the "$null" placeholder, so the root object, here
  // the colour, is entry 1.
  return objects ? std::dynamic_pointer_cast<NSDictionary>(objects->objectAtIndex(1)) : nullptr;
}

// These fields hold their text as raw data, not as a string. An absent field, or one of another
// type, reads "<missing>", so the comparison fails with a readable message.
std::string text(const NSDictionaryRef& fields, const std::string& key) {
  auto data = fields->objectForKeyAs<NSData>(key);
  return data ? std::string(data->bytes().begin(), data->bytes().end()) : "<missing>";
}

TEST(UIColorArchive, ArchivesInTheDeviceLayoutAndReadsBack) {
  auto rgb = archivedFields(UIColor::colorWithRed(0.2f, 0.4f, 0.6f, 1));
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(text(rgb, "NSRGB"), "0.2 0.4 0.6");  // no alpha when opaque
  EXPECT_EQ(rgb->objectForKeyAs<NSNumber>("NSColorSpace")->intValue(), 2);
  // The count includes alpha even when the text form leaves it out: three colours and alpha make 4
  // here, white and alpha make 2 for the grey below.
  EXPECT_EQ(rgb->objectForKeyAs<NSNumber>("UIColorComponentCount")->intValue(), 4);
  // Compared exactly as a float, so the value must survive storage without loss. The next check
  // also requires it to be stored as a real number.
  EXPECT_EQ(rgb->objectForKeyAs<NSNumber>("UIRed")->floatValue(), 0.2f);
  EXPECT_EQ(rgb->objectForKeyAs<NSNumber>("UIRed")->kind(), NSNumber::Kind::Real);

  auto grey = archivedFields(UIColor::colorWithWhite(0.5f, 0.25f));
  ASSERT_NE(grey, nullptr);
  // This colour is not opaque, so its alpha follows the white level in the text.
  EXPECT_EQ(text(grey, "NSWhite"), "0.5 0.25");
  EXPECT_EQ(grey->objectForKeyAs<NSNumber>("NSColorSpace")->intValue(), 4);
  EXPECT_EQ(grey->objectForKeyAs<NSNumber>("UIColorComponentCount")->intValue(), 2);
  EXPECT_EQ(grey->objectForKey("UIRed"), nullptr);

  // One translucent RGB colour and one opaque grey, so the round trip covers both spaces and both
  // ways of writing alpha.
  for (const auto& original : {UIColor::colorWithRed(0.659f, 0, 1, 0.65f), UIColor::colorWithWhite(0.9f, 1)}) {
    auto data = NSKeyedArchiver::archivedDataWithRootObject(original);
    ASSERT_NE(data, nullptr);
    auto back = std::dynamic_pointer_cast<UIColor>(NSKeyedUnarchiver::unarchiveObjectWithData(*data));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isEqual(*original)) << back->describe();
  }
}

// The archive of a colour with one field of its object set to `value`, in the binary form, which
// holds NaN and the infinities as they are.
NSDataRef archiveWithField(const UIColorRef& color, const std::string& key, double value) {
  auto data = NSKeyedArchiver::archivedDataWithRootObject(color);
  // The parsed dictionaries are copied into mutable ones to be edited. Each copy is separate from
  // its source, so the changed object has to be put back into the array, and the array back into
  // the root, before serializing.
  auto root = NSMutableDictionary::copyOf(std::dynamic_pointer_cast<NSDictionary>(PlistParse(data->bytes())).get());
  std::vector<id> objects = root->objectForKeyAs<NSArray>("$objects")->items();
  auto fields = NSMutableDictionary::copyOf(std::dynamic_pointer_cast<NSDictionary>(objects.at(1)).get());
  fields->setObject(NSNumber::withDouble(value), key);
  objects[1] = fields;
  root->setObject(NSArray::make(objects), "$objects");
  auto bytes = PlistSerialize(root, PlistFormat::Binary);
  return bytes ? NSData::make(*bytes) : nullptr;
}

TEST(UIColorArchive, AComponentThatIsNotFiniteMakesNoColour) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const auto rgb = UIColor::colorWithRed(0.2f, 0.4f, 0.6f, 0.5f);
  const auto grey = UIColor::colorWithWhite(0.5f, 0.25f);
  struct Case {
    const char* what;
    UIColorRef color;
    const char* key;
    double value;
    bool decodes;
  };
  // Each row spoils a single field of an otherwise good colour. The value 1e300 is finite as a
  // double but far above the largest float, about 3.4e38, so it must be refused as well. The last
  // row separates range from finiteness: 2.5 lies outside 0 to 1 and still decodes.
  const Case cases[] = {
      {"red NaN", rgb, "UIRed", nan, false},
      {"green infinite", rgb, "UIGreen", inf, false},
      {"blue minus infinity", rgb, "UIBlue", -inf, false},
      {"alpha NaN", rgb, "UIAlpha", nan, false},
      {"alpha beyond a float", rgb, "UIAlpha", 1e300, false},
      {"white infinite", grey, "UIWhite", inf, false},
      {"grey alpha NaN", grey, "UIAlpha", nan, false},
      {"a finite component out of range still decodes", rgb, "UIRed", 2.5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto archive = archiveWithField(c.color, c.key, c.value);
    // Makes sure the edited archive was really written, so that a null result below comes from
    // decoding it.
    ASSERT_NE(archive, nullptr);
    // Kept as a plain id without a cast, so null means that no object at all was decoded, not one
    // of another class.
    id decoded = NSKeyedUnarchiver::unarchiveObjectWithData(*archive);
    EXPECT_EQ(decoded != nullptr, c.decodes);
  }
}

}  // namespace
