/*
 * Checks that floatPref returns a stored number when it is a finite float, whatever its range, and
 * otherwise the default it was given, as it does for a missing dictionary.
 */
#include "common/Prefs.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(FloatPref, ANumberThatIsNotAFiniteFloatReadsAsMissing) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    id value;
    float expected;
  };
  const Case cases[] = {
      {"a real", NSNumber::withDouble(0.25), 0.25f},
      {"an integer", NSNumber::withInteger(1), 1.0f},
      {"a real above 1 is no concern of the reader", NSNumber::withDouble(1.5), 1.5f},
      {"the largest float", NSNumber::withDouble(std::numeric_limits<float>::max()), std::numeric_limits<float>::max()},
      {"NaN", NSNumber::withDouble(nan), 0.65f},
      {"infinity", NSNumber::withDouble(inf), 0.65f},
      {"minus infinity", NSNumber::withDouble(-inf), 0.65f},
      {"a real beyond what a float holds", NSNumber::withDouble(1e300), 0.65f},
      {"a string", NSStr("0.5"), 0.65f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto prefs = NSDictionary::make({{"alertAlpha", c.value}});
    // The default 0.65 equals none of the readable values, so the result shows which way was
    // taken; the string "0.5" is not parsed.
    EXPECT_EQ(floatPref(prefs, "alertAlpha", 0.65f), c.expected);
  }
  EXPECT_EQ(floatPref(NSDictionaryRef(), "alertAlpha", 0.65f), 0.65f);
}

}  // namespace
