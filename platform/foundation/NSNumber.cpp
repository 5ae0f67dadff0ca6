#include "foundation/Values.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// Real to integer as the device's processor converts: the fraction dropped towards zero, NaN to
// zero, values beyond the range to its nearest end. A plain cast would be undefined behaviour for
// the last two.
template <class Int>
Int saturatingTruncate(double value) {
  if (std::isnan(value)) return 0;
  constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::min());  // exact: a power of two
  constexpr double beyond = -lowest;                                               // max + 1, exact
  if (value <= lowest) return std::numeric_limits<Int>::min();
  if (value >= beyond) return std::numeric_limits<Int>::max();
  return static_cast<Int>(value);
}

std::int32_t saturatingNarrow(std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

// Double to single precision with IEEE rounding; beyond the float range the result is infinite
// (values that still round to FLT_MAX give FLT_MAX), spelled out because the conversion of an
// out-of-range value is undefined in C++.
float toFloat(double value) {
  if (std::isnan(value) || std::fabs(value) <= FLT_MAX) return static_cast<float>(value);
  const double roundsToMax = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);  // half an ulp above
  if (std::fabs(value) < roundsToMax) return value > 0 ? FLT_MAX : -FLT_MAX;
  return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

}  // namespace

NSNumber::NSNumber(Class cls, Kind kind, std::int64_t integer, double real)
    : Object(cls), kind_(kind), integer_(integer), real_(real) {
  if (kind_ == Kind::Boolean) integer_ = integer_ != 0 ? 1 : 0;
}

Class NSNumber::staticClass() {
  static const Class cls = ClassBuilder<NSNumber>("NSNumber", Object::staticClass())
                               .method<&NSNumber::boolValue>("boolValue")
                               .method<&NSNumber::intValue>("intValue")
                               .method<&NSNumber::longLongValue>("longLongValue")
                               .method<&NSNumber::floatValue>("floatValue")
                               .method<&NSNumber::doubleValue>("doubleValue")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(NSNumber)

std::shared_ptr<NSNumber> NSNumber::withBool(bool value) {
  return std::make_shared<NSNumber>(staticClass(), Kind::Boolean, value ? 1 : 0, 0);
}
std::shared_ptr<NSNumber> NSNumber::withInteger(std::int64_t value) {
  return std::make_shared<NSNumber>(staticClass(), Kind::Integer, value, 0);
}
std::shared_ptr<NSNumber> NSNumber::withDouble(double value) {
  return std::make_shared<NSNumber>(staticClass(), Kind::Real, 0, value);
}

bool NSNumber::boolValue() const { return kind_ == Kind::Real ? real_ != 0 : integer_ != 0; }

std::int32_t NSNumber::intValue() const {
  return kind_ == Kind::Real ? saturatingTruncate<std::int32_t>(real_) : saturatingNarrow(integer_);
}

std::int64_t NSNumber::longLongValue() const {
  return kind_ == Kind::Real ? saturatingTruncate<std::int64_t>(real_) : integer_;
}

float NSNumber::floatValue() const { return toFloat(doubleValue()); }

double NSNumber::doubleValue() const { return kind_ == Kind::Real ? real_ : static_cast<double>(integer_); }
