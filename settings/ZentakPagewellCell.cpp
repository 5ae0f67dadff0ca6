/*
 * Supplies an image name, a title and a two-line text to PromotionCell, and adds no layout code.
 */
#include "ZentakPagewellCell.h"

namespace {

// Static storage keeps this valid for every cell, even after its constructor returns.
constexpr PromotionCell::Content kPagewell = {
    "Pagewell.png",
    "Pagewell",
    "Write notes the way you think, with bold, italic and coloured text that makes what matters stand out.\n"
    "Every note stays in step on all your devices through iCloud.",
};

}  // namespace

ZentakPagewellCell::ZentakPagewellCell(Class cls) : PromotionCell(cls, kPagewell) {}

Class ZentakPagewellCell::staticClass() {
  static const Class cls = FixedCell::classBuilder<ZentakPagewellCell>("ZentakPagewellCell").done();
  return cls;
}
ZK_REGISTER_CLASS(ZentakPagewellCell)
