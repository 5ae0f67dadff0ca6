#include "common/MoreColors.h"

#include "foundation/RunLoop.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace {

UIColorRef opaque(float red, float green, float blue) { return UIColor::colorWithRed(red, green, blue, 1); }

// Set once the first random colour has seeded the generator; atomic so that a stray call from
// another thread is not a data race (the colour lookups themselves belong to the main thread).
std::atomic<unsigned char> seeded{0};

// The device's time in whole seconds since 1970, as time() answers on the device: read from the
// process's clock, so that a run on the virtual clock draws the same colours every time.
std::int64_t deviceTimeInSeconds() {
  constexpr double kUnixSecondsAtReferenceDate = 978307200.0;
  return static_cast<std::int64_t>(std::floor(Clock::current().now() + kUnixSecondsAtReferenceDate));
}

float randomChannel() {
  // random() answers 0 to 2^31 - 1; in single precision the largest draws become exactly 2^31,
  // so a channel can reach 1.
  return static_cast<float>(random()) / 2147483648.0f;
}

}  // namespace

namespace MoreColors {

UIColorRef violetColor() { return opaque(0.659f, 0, 1); }
UIColorRef darkBlueColor() { return opaque(0, 0, 0.545f); }
UIColorRef lightBlueColor() { return opaque(0.067f, 1, 1); }
UIColorRef darkOrchidColor() { return opaque(0.49f, 0.106f, 0.494f); }
UIColorRef chocolateColor() { return opaque(0.824f, 0.412f, 0.118f); }
UIColorRef goldColor() { return opaque(1, 0.843f, 0); }
UIColorRef forestGreenColor() { return opaque(0.012f, 0.545f, 0.133f); }
UIColorRef skyBlueColor() { return opaque(0.529f, 0.808f, 0.922f); }
UIColorRef indigoColor() { return opaque(0.294f, 0, 0.51f); }
UIColorRef deepPinkColor() { return opaque(1, 0.078f, 0.576f); }
UIColorRef crimsonColor() { return opaque(0.863f, 0.078f, 0.235f); }
UIColorRef cornFlowerBlueColor() { return opaque(0.392f, 0.584f, 0.929f); }
UIColorRef charteuseColor() { return opaque(0.498f, 1, 0); }
UIColorRef tealColor() { return opaque(0, 0.502f, 0.502f); }
UIColorRef plumColor() { return opaque(0.867f, 0.627f, 0.867f); }
UIColorRef oliveColor() { return opaque(0.502f, 0.502f, 0); }
UIColorRef navyColor() { return opaque(0, 0, 0.502f); }
UIColorRef oliveDrabColor() { return opaque(0.42f, 0.557f, 0.137f); }
UIColorRef goldenRodColor() { return opaque(0.855f, 0.647f, 0.125f); }
UIColorRef dodgerBlueColor() { return opaque(0.118f, 0.565f, 1); }
UIColorRef fireBrickColor() { return opaque(0.698f, 0.133f, 0.133f); }
UIColorRef darkMagentaColor() { return opaque(0.545f, 0, 0.545f); }
UIColorRef aquaMarineColor() { return opaque(0.498f, 1, 0.831f); }
UIColorRef darkCyanColor() { return opaque(0, 0.545f, 0.545f); }

UIColorRef randomColor() {
  if (seeded.exchange(1) == 0) srandom(static_cast<unsigned>(deviceTimeInSeconds()));
  const float red = randomChannel();
  const float green = randomChannel();
  const float blue = randomChannel();
  return opaque(red, green, blue);
}

}  // namespace MoreColors

UIColorRef colorInt(std::int32_t index, const UIColorRef& fallback) {
  using ColorMaker = UIColorRef (*)();
  // Index order of the preference file; 0 (the caller's fallback) is handled before the table.
  static constexpr ColorMaker kColors[] = {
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
      &MoreColors::violetColor,
      &MoreColors::darkBlueColor,
      &MoreColors::lightBlueColor,
      &MoreColors::darkOrchidColor,
      &MoreColors::chocolateColor,
      &MoreColors::goldColor,
      &MoreColors::forestGreenColor,
      &MoreColors::skyBlueColor,
      &MoreColors::indigoColor,
      &MoreColors::deepPinkColor,
      &MoreColors::crimsonColor,
      &MoreColors::cornFlowerBlueColor,
      &MoreColors::charteuseColor,
      &MoreColors::tealColor,
      &MoreColors::plumColor,
      &MoreColors::oliveColor,
      &MoreColors::navyColor,
      &MoreColors::oliveDrabColor,
      &MoreColors::goldenRodColor,
      &MoreColors::dodgerBlueColor,
      &MoreColors::fireBrickColor,
      &MoreColors::darkMagentaColor,
      &MoreColors::aquaMarineColor,
      &MoreColors::darkCyanColor,
      &MoreColors::randomColor,
  };
  static_assert(std::size(kColors) == kRandomColorIndex + 1);

  // Taken as unsigned, a negative index is out of range too.
  const auto slot = static_cast<std::uint32_t>(index);
  if (slot > static_cast<std::uint32_t>(kRandomColorIndex)) return nullptr;
  if (slot == 0) return fallback;
  return kColors[slot]();
}
