/*
 * Checks the value classes: how numbers convert and keep their kind, how objects are found and
 * messaged by name, and how mutable containers treat null and bad indexes. The conversion cases
 * sit in one table, so a new rule needs only a new row. Nothing here needs a clock, files or a run
 * loop.
 */
#include "foundation/Values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct IntCase {
  const char* what;
  NSNumberRef number;
  std::int32_t expected;
};

TEST(NSNumber, IntValueFollowsThePlatformsConversion) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Fractions are cut towards zero and values out of range stop at the nearest limit. The limit
  // matters for 1 << 40: its low 32 bits are all zero, so a plain narrowing would give 0 instead
  // of INT32_MAX.
  const IntCase cases[] = {
      {"fraction towards zero", NSNumber::withDouble(1.9), 1},
      {"negative fraction towards zero", NSNumber::withDouble(-1.9), -1},
      {"NaN", NSNumber::withDouble(nan), 0},
      {"real above range", NSNumber::withDouble(1e10), INT32_MAX},
      {"real below range", NSNumber::withDouble(-1e10), INT32_MIN},
      {"infinity", NSNumber::withDouble(INFINITY), INT32_MAX},
      {"integer above range", NSNumber::withInteger(std::int64_t{1} << 40), INT32_MAX},
      {"integer below range", NSNumber::withInteger(-(std::int64_t{1} << 40)), INT32_MIN},
      {"integer", NSNumber::withInteger(-7), -7},
      {"true", NSNumber::withBool(true), 1},
      {"false", NSNumber::withBool(false), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.number->intValue(), c.expected) << c.what;
}

TEST(NSNumber, KeepsItsKindAndAnswersEveryReader) {
  auto b = NSNumber::withBool(true);
  auto i = NSNumber::withInteger(2);
  auto r = NSNumber::withDouble(0.65);
  EXPECT_EQ(b->kind(), NSNumber::Kind::Boolean);
  EXPECT_EQ(i->kind(), NSNumber::Kind::Integer);
  EXPECT_EQ(r->kind(), NSNumber::Kind::Real);
  EXPECT_TRUE(i->boolValue());                    // "not zero"
  EXPECT_TRUE(NSNumber::withDouble(0.25)->boolValue());
  EXPECT_FALSE(NSNumber::withDouble(0.0)->boolValue());
  EXPECT_EQ(r->floatValue(), 0.65f);
  EXPECT_EQ(i->floatValue(), 2.0f);
  EXPECT_EQ(b->doubleValue(), 1.0);
  // The two readers treat range differently: a double beyond float's range becomes infinity, while
  // one below the 64-bit range stops at the minimum.
  EXPECT_EQ(NSNumber::withDouble(1e300)->floatValue(), std::numeric_limits<float>::infinity());
  EXPECT_EQ(NSNumber::withDouble(-1e300)->longLongValue(), std::numeric_limits<std::int64_t>::min());
}

TEST(Values, EveryClassIsFoundByNameAndAnswersMessages) {
  for (const char* name : {"NSString", "NSNumber", "NSData", "NSDate", "NSArray", "NSMutableArray", "NSDictionary",
                           "NSMutableDictionary", "NSKeyedArchiveUID", "NSFileManager", "NSNotification",
                           "NSNotificationCenter", "NSTimer", "NSCalendar", "NSDateComponents", "NSDateFormatter",
                           "NSBundle", "NSURL"})
    EXPECT_NE(objc_getClass(name), nullptr) << name;
  id n = NSNumber::withDouble(2.5);
  // The message finds the method from the selector, and the result is the same cut towards zero:
  // 2.5 gives 2.
  EXPECT_EQ(send<int>(n, "intValue"_sel), 2);
  EXPECT_TRUE(isKindOfClass(NSMutableDictionary::make(), objc_getClass("NSDictionary")));
  id dict = NSDictionary::make({{"k", NSStr("v")}});
  EXPECT_EQ(stringOf(send<id>(dict, "objectForKey:"_sel, std::string("k"))), "v");
  // The text has 7 UTF-8 bytes: 1 for h, 2 for the accented letter, 4 for the emoji. In UTF-16
  // these take 1, 1 and 2 units, the last being a surrogate pair, so the length is 4.
  EXPECT_EQ(send<unsigned long>(NSStr("h\xC3\xA9\xF0\x9F\x98\x80"), "length"_sel), 4u);  // UTF-16 units
}

TEST(Values, MutableContainers) {
  auto d = NSMutableDictionary::make();
  d->setObject(NSStr("a"), "k");
  d->setObject(nullptr, "k");  // nil removes
  EXPECT_EQ(d->count(), 0u);
  auto original = NSDictionary::make({{"x", NSNumber::withInteger(1)}});
  // The copy has its own storage, so the new key does not show in the original. Copying null gives
  // an empty dictionary, not null.
  auto copy = NSMutableDictionary::copyOf(original.get());
  copy->setObject(NSStr("y"), "y");
  EXPECT_EQ(original->count(), 1u);
  EXPECT_EQ(copy->count(), 2u);
  EXPECT_EQ(NSMutableDictionary::copyOf(nullptr)->count(), 0u);

  auto a = NSMutableArray::make();
  a->addObject(NSStr("one"));
  // Adding null and removing at index 5 both change nothing, which leaves the two strings.
  a->addObject(nullptr);
  a->addObject(NSStr("two"));
  a->removeObjectAtIndex(5);
  EXPECT_EQ(a->count(), 2u);
  a->removeObjectAtIndex(0);
  EXPECT_EQ(stringOf(a->objectAtIndex(0)), "two");
  EXPECT_EQ(a->objectAtIndex(1), nullptr);
  // A number is not turned into text: stringOf answers for strings only.
  EXPECT_EQ(stringOf(NSNumber::withInteger(1)), std::nullopt);
}

}  // namespace
