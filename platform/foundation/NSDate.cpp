/*
 * Stores a moment as seconds from the platform's reference date, and takes the present from the
 * current Clock, so replacing that clock changes both date and timeIntervalSinceNow.
 */
#include "foundation/Values.h"

#include "foundation/RunLoop.h"

NSDate::NSDate(Class cls, double sinceReferenceDate) : Object(cls), seconds_(sinceReferenceDate) {}

namespace {
id class_date(Class) { return NSDate::date(); }
}  // namespace

Class NSDate::staticClass() {
  static const Class cls = ClassBuilder<NSDate>("NSDate", Object::staticClass())
                               .method<&NSDate::timeIntervalSinceReferenceDate>("timeIntervalSinceReferenceDate")
                               .method<&NSDate::timeIntervalSince1970>("timeIntervalSince1970")
                               .method<&NSDate::timeIntervalSinceNow>("timeIntervalSinceNow")
                               .classMethod<&class_date>("date")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(NSDate)

std::shared_ptr<NSDate> NSDate::date() { return withTimeIntervalSinceReferenceDate(Clock::current().now()); }

std::shared_ptr<NSDate> NSDate::withTimeIntervalSinceReferenceDate(double seconds) {
  return std::make_shared<NSDate>(staticClass(), seconds);
}

std::shared_ptr<NSDate> NSDate::withTimeIntervalSince1970(double seconds) {
  // Shifts from the 1970 epoch to the reference date, the only scale that is stored.
  return withTimeIntervalSinceReferenceDate(seconds - kUnixEpochOffset);
}

// Positive for a date in the future, negative for one in the past.
double NSDate::timeIntervalSinceNow() const { return seconds_ - Clock::current().now(); }
