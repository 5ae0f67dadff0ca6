/*
 * Pins down which colour colorInt gives for an index: a fixed colour for 1 to 37, the caller's
 * fallback for 0, a new random colour for kRandomColorIndex and null outside the list. Named
 * colours are checked both through the index and through their own maker, so the two cannot drift
 * apart. The random tests depend on the C library's generator, whose state belongs to the whole
 * process. The seeding test therefore runs in a process of its own and replays the draws from a
 * known seed.
 */
#include "common/MoreColors.h"

#include "FreshProcess.h"
#include "foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using ColorMaker = UIColorRef (*)();

void expectColor(const UIColorRef& color, float red, float green, float blue) {
  ASSERT_NE(color, nullptr);
  // The components are then compared exactly, without a tolerance, so the tables must hold the
  // same single-precision values as the makers.
  EXPECT_EQ(color->space(), UIColor::Space::RGB);
  EXPECT_EQ(color->red(), red);
  EXPECT_EQ(color->green(), green);
  EXPECT_EQ(color->blue(), blue);
  EXPECT_EQ(color->alpha(), 1.0f);
}

TEST(ColorIndex, FixedColoursInIndexOrder) {
  // The platform's own colours first; their values are the platform's.
  const ColorMaker platform[] = {
      nullptr,
      &UIColor::whiteColor,
      &UIColor::redColor,
      &UIColor::greenColor,
      &UIColor::blueColor,
      &UIColor::darkGrayColor,
      &UIColor::lightGrayColor,
      &UIColor::grayColor,
      &UIColor::cyanColor,
      &UIColor::yellowColor,
      &UIColor::magentaColor,
      &UIColor::orangeColor,
      &UIColor::purpleColor,
      &UIColor::brownColor,
  };

  // Starts at 1 because entry 0 is a null filler that makes array positions equal colour indexes;
  // calling it would crash.
  for (int index = 1; index <= 13; ++index) {
    SCOPED_TRACE("index " + std::to_string(index));
    // Black is not in the list, so a lookup that wrongly returned the fallback fails the
    // comparison.
    const UIColorRef color = colorInt(index, UIColor::blackColor());
    ASSERT_NE(color, nullptr);
    EXPECT_TRUE(color->isEqual(*platform[index]())) << color->describe();
  }

  // Then the named colours, each from its single-precision components.
  struct Named {
    std::int32_t index;
    ColorMaker maker;
    float red, green, blue;
  };
  const Named named[] = {
      {14, &MoreColors::violetColor, 0.659f, 0, 1},
      {15, &MoreColors::darkBlueColor, 0, 0, 0.545f},
      {16, &MoreColors::lightBlueColor, 0.067f, 1, 1},
      {17, &MoreColors::darkOrchidColor, 0.49f, 0.106f, 0.494f},
      {18, &MoreColors::chocolateColor, 0.824f, 0.412f, 0.118f},
      {19, &MoreColors::goldColor, 1, 0.843f, 0},
      {20, &MoreColors::forestGreenColor, 0.012f, 0.545f, 0.133f},
      {21, &MoreColors::skyBlueColor, 0.529f, 0.808f, 0.922f},
      {22, &MoreColors::indigoColor, 0.294f, 0, 0.51f},
      {23, &MoreColors::deepPinkColor, 1, 0.078f, 0.576f},
      {24, &MoreColors::crimsonColor, 0.863f, 0.078f, 0.235f},
      {25, &MoreColors::cornFlowerBlueColor, 0.392f, 0.584f, 0.929f},
      {26, &MoreColors::charteuseColor, 0.498f, 1, 0},
      {27, &MoreColors::tealColor, 0, 0.502f, 0.502f},
      {28, &MoreColors::plumColor, 0.867f, 0.627f, 0.867f},
      {29, &MoreColors::oliveColor, 0.502f, 0.502f, 0},
      {30, &MoreColors::navyColor, 0, 0, 0.502f},
      {31, &MoreColors::oliveDrabColor, 0.42f, 0.557f, 0.137f},
      {32, &MoreColors::goldenRodColor, 0.855f, 0.647f, 0.125f},
      {33, &MoreColors::dodgerBlueColor, 0.118f, 0.565f, 1},
      {34, &MoreColors::fireBrickColor, 0.698f, 0.133f, 0.133f},
      {35, &MoreColors::darkMagentaColor, 0.545f, 0, 0.545f},
      {36, &MoreColors::aquaMarineColor, 0.498f, 1, 0.831f},
      {37, &MoreColors::darkCyanColor, 0, 0.545f, 0.545f},
  };
  for (const Named& n : named) {
    SCOPED_TRACE("index " + std::to_string(n.index));
    // With a null fallback, an index that is not recognised stops at the null check in
    // expectColor.
    expectColor(colorInt(n.index, nullptr), n.red, n.green, n.blue);
    expectColor(n.maker(), n.red, n.green, n.blue);
  }
}

TEST(ColorIndex, ZeroPassesTheFallbackThrough) {
  const UIColorRef fallback = MoreColors::lightBlueColor();
  // Compares the references, not the components: the caller gets back the very object it passed
  // in.
  EXPECT_EQ(colorInt(0, fallback), fallback);
  EXPECT_EQ(colorInt(0, nullptr), nullptr);
}

TEST(ColorIndex, IndexesOutsideTheListGiveNoColour) {
  // Not null, so that a null result proves the fallback is used for 0 and not for every unknown
  // index.
  const UIColorRef fallback = UIColor::whiteColor();
  for (std::int32_t index : {-1, 39, 40, INT32_MAX, INT32_MIN}) {
    EXPECT_EQ(colorInt(index, fallback), nullptr) << "index " << index;
  }
}

TEST(ColorIndex, RandomColourIsDrawnAnewAtEachLookup) {
  const UIColorRef first = colorInt(kRandomColorIndex, nullptr);
  const UIColorRef second = colorInt(kRandomColorIndex, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  for (const UIColorRef& c : {first, second}) {
    EXPECT_EQ(c->alpha(), 1.0f);
    for (float channel : {c->red(), c->green(), c->blue()}) {
      EXPECT_GE(channel, 0.0f);
      // Exactly 1 can occur: the largest draw, 2147483647, rounds to 2147483648 as a float, and
      // dividing by 2147483648 gives 1.
      EXPECT_LE(channel, 1.0f);
    }
  }
  EXPECT_FALSE(first->isEqual(*second)) << first->describe();
}

// The colour the random colour makes from the generator's next three draws.
std::string nextDraws() {
  // Three separate statements fix the order red, green, blue. Written as arguments of one call,
  // the draws could happen in any order.
  const float red = static_cast<float>(random()) / 2147483648.0f;
  const float green = static_cast<float>(random()) / 2147483648.0f;
  const float blue = static_cast<float>(random()) / 2147483648.0f;
  return UIColor::colorWithRed(red, green, blue, 1)->describe();
}

// Reseeds the generator for the whole process, so the colour under test must be made before this
// is called.
std::string drawsAfterSeed(unsigned seed) {
  srandom(seed);
  return nextDraws();
}

TEST(ColorIndex, FirstRandomColourSeedsFromTheClockOnlyOnce) {
  expectInFreshProcess([] {
    // The process's first random colour is seeded with the device's time in whole seconds since
    // 1970: replaying that seed replays the colour. 2014-09-17 09:41:30.75 UTC on the device.
    useVirtualClock(432639690.75);
    // Must be the process's first random colour, since the seeding it checks happens only once.
    const std::string first = MoreColors::randomColor()->describe();
    // The virtual clock counts from 2001, which is 978307200 seconds after 1970: 432639690.75 +
    // 978307200 = 1410946890.75, and the fraction is dropped.
    const std::string fromDeviceClock = drawsAfterSeed(1410946890u);
    if (first != fromDeviceClock) {
      // The check runs in a child process that reports only an exit status, so the two colours are
      // printed here before false turns into a failing status.
      std::fprintf(stderr, "first random colour %s, not the one seeded from the device's clock %s\n", first.c_str(),
                   fromDeviceClock.c_str());
      return false;
    }
    // Later calls draw on without seeding again.
    srandom(12345);
    // Had this call seeded from the clock again, it would have overwritten 12345 and the replay
    // below would differ.
    const std::string later = MoreColors::randomColor()->describe();
    const std::string replayed = drawsAfterSeed(12345);
    if (later != replayed) {
      std::fprintf(stderr, "second random colour %s, not the generator's next draws %s\n", later.c_str(),
                   replayed.c_str());
      return false;
    }
    return true;
  });
}

}  // namespace
