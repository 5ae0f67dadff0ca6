#include "ZentakPagewellCell.h"

namespace {

constexpr PromotionCell::Content kPagewell = {
    "Pagewell.png",
    "Pagewell",
    "Write notes the way you think, with bold, italic and coloured text that makes what matters stand out.\n"
    "Every note stays in step on all your devices through iCloud.",
};

}  // namespace

ZentakPagewellCell::ZentakPagewellCell(Class cls) : PromotionCell(cls) {}

Class ZentakPagewellCell::staticClass() {
  using Self = ZentakPagewellCell;
  static const Class cls = ClassBuilder<Self>("ZentakPagewellCell", PSTableCell::staticClass())
                               .method<&Self::initWithSpecifier>("initWithSpecifier:")
                               .method<&PromotionCell::preferredHeightForWidth>("preferredHeightForWidth:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(ZentakPagewellCell)

id ZentakPagewellCell::initWithSpecifier(id specifier) { return initWithSpecifierAndContent(specifier, kPagewell); }
