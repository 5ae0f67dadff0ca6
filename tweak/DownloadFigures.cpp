#include "DownloadFigures.h"

#include "foundation/Bundle.h"
#include "foundation/Values.h"

#include <cmath>
#include <cstdio>
#include <limits>

std::int32_t truncToInt32(double value) {
  // A plain cast is undefined for NaN and for anything whose truncation does not fit, so every
  // such case is decided before the cast.
  constexpr double kAboveMax = 2147483648.0;   // 2^31: the first value that truncates too high
  constexpr double kBelowMin = -2147483649.0;  // -2^31 - 1: the first that truncates too low
  if (std::isnan(value)) return 0;
  if (value >= kAboveMax) return std::numeric_limits<std::int32_t>::max();
  if (value <= kBelowMin) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

namespace {

// IEEE 754 division, with the zero divisor written out: C++ leaves a division by zero undefined
// even for floating point. A non-zero numerator gives an infinity whose sign is the product of
// both signs (a zero's sign included); zero or NaN over zero gives NaN.
template <class F>
F divide(F numerator, F denominator) {
  if (denominator != 0) return numerator / denominator;
  if (numerator == 0 || std::isnan(numerator)) return std::numeric_limits<F>::quiet_NaN();
  const bool negative = std::signbit(numerator) != std::signbit(denominator);
  return negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
}

}  // namespace

DownloadFigures estimateTimeLeft(double fractionDone, std::int64_t bytesDone, std::int64_t bytesTotal,
                                 const id& startDate, NSTimeInterval now) {
  DownloadFigures f;
  // Rounding the product to single precision first is what makes 0.29 read as 29, not 28.
  f.percent = truncToInt32(static_cast<float>(fractionDone * 100.0));

  // The start date's interval from now, negated: positive when the download started in the past.
  const auto start = std::dynamic_pointer_cast<NSDate>(startDate);
  const double sinceNow = start ? start->timeIntervalSinceReferenceDate() - now : 0.0;
  const double elapsed = -sinceNow;

  // No elapsed time gives an infinite or NaN speed, which the conversion below turns into a
  // defined number of seconds.
  f.speed = static_cast<float>(divide(static_cast<double>(bytesDone), elapsed));

  // Wrapping 64-bit subtraction, read as unsigned: more bytes done than total gives a huge count.
  const std::uint64_t remainingBytes = static_cast<std::uint64_t>(bytesTotal) - static_cast<std::uint64_t>(bytesDone);
  const float remaining = static_cast<float>(remainingBytes);
  f.secondsLeft = truncToInt32(divide(remaining, f.speed));

  f.hours = f.secondsLeft / 3600;
  f.minutes = (f.secondsLeft - 3600 * f.hours) / 60;
  f.seconds = f.secondsLeft - 3600 * f.hours - 60 * f.minutes;
  return f;
}

double downloadFractionDone(const id& download) { return send<double>(download, "percentComplete"_sel); }

std::int64_t downloadBytesDone(const id& download) { return send<std::int64_t>(download, "bytesDownloaded"_sel); }

std::int64_t downloadBytesTotal(const id& download) { return send<std::int64_t>(download, "bytesTotal"_sel); }

id downloadStartDate(const id& download) {
  const id metadata = send<id>(download, "metadata"_sel);
  const auto dictionary = std::dynamic_pointer_cast<NSDictionary>(send<id>(metadata, "dictionary"_sel));
  return dictionary ? dictionary->objectForKey("purchaseDate") : nullptr;
}

DownloadFigures figuresOfDownload(const id& download) {
  return estimateTimeLeft(downloadFractionDone(download), downloadBytesDone(download), downloadBytesTotal(download),
                          downloadStartDate(download), Clock::current().now());
}

namespace {

// Without a main bundle, or without an entry, the key itself is the word.
std::string unitWord(const std::string& key) {
  const NSBundleRef bundle = NSBundle::mainBundle();
  return bundle ? bundle->localizedStringForKey(key, "") : key;
}

}  // namespace

std::string stringWithBytes(std::int64_t count) {
  double value = static_cast<double>(count);
  std::string unit = unitWord("Bytes");
  if (value > 1024) {
    unit = unitWord("KB");
    value /= 1024;
    if (value > 1024) {
      unit = unitWord("MB");
      value /= 1024;
      if (value > 1024) {
        unit = unitWord("GB");
        value /= 1024;
      }
    }
  }
  // 2^63 bytes is about 8.6e9 GB: the number never takes more than a few dozen characters.
  char number[64];
  std::snprintf(number, sizeof number, "%.2f", value);
  return std::string(number) + " " + unit;
}
