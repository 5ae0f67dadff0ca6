/*
 * Binds one fixed image name, title and text to a PromotionCell subclass and registers that class.
 */
#include "ZentakAdCell.h"

namespace {

// The adjacent literals join into one string, so each trailing space keeps two sentences apart.
constexpr PromotionCell::Content kLaneRush = {
    "LaneRush.png",
    "Lane Rush",
    "Slide your finger left and right to steer your car past the traffic coming at you. "
    "Challenge your friends to beat your best run and unlock achievements on the way. "
    "Then switch on night mode and race through the dark in a blaze of lights.",
};

}  // namespace

ZentakAdCell::ZentakAdCell(Class cls) : PromotionCell(cls, kLaneRush) {}

Class ZentakAdCell::staticClass() {
  static const Class cls = FixedCell::classBuilder<ZentakAdCell>("ZentakAdCell").done();
  return cls;
}
ZK_REGISTER_CLASS(ZentakAdCell)
