// The hour (0 to 23) and minute (0 to 59) of a date in the current calendar and the process's
// default time zone. The same are answered by NSDate objects to the messages "hour" and "minute"
// (NSInteger), added to the date class when this library loads.
#pragma once

#include "foundation/Values.h"
#include "uikit/UIKitDefines.h"

namespace DateUtility {
NSInteger hour(const NSDate& date);
NSInteger minute(const NSDate& date);
}  // namespace DateUtility
