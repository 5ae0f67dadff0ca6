/*
 * Checks the arithmetic behind a download's percent, speed, time left and byte texts. The first
 * tests give estimateTimeLeft plain numbers and a fixed time; later ones send the same figures
 * through a fake download, whose messages figuresOfDownload reads against the process clock.
 * Results that do not fit are expected to saturate or become zero, since the speed may be infinite
 * or NaN. The unit word test replaces the process's main bundle, and the tests that expect the
 * plain unit words stand before it.
 */
#include "DownloadFigures.h"

#include "foundation/Bundle.h"
#include "foundation/Values.h"
#include "runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// C++ leaves a cast from double to int32 undefined when the truncated value does not fit, so the
// limits have to be handled before the cast. Fractions go toward zero, NaN becomes 0 and
// everything beyond the range stops at the nearer limit.
TEST(DownloadFigures, ConversionToInt32IsDefinedForEveryValue) {
  struct Case {
    double value;
    std::int32_t want;
  };
  const Case cases[] = {
      {1.9, 1},
      {-1.9, -1},
      {-0.5, 0},
      {kNaN, 0},
      {kInf, kMax},
      {-kInf, kMin},
      {2147483647.9, kMax},
      {2147483648.0, kMax},
      {1e300, kMax},
      {-2147483648.9, kMin},
      {-2147483649.0, kMin},
      {-1e300, kMin},
  };
  for (const Case& c : cases) EXPECT_EQ(truncToInt32(c.value), c.want) << "value " << c.value;
}

// In double precision 0.29 * 100 is just below 29 and would truncate to 28; rounded to float it is
// 29. The same rounding lifts 99.999999 to 100, while 99.99999 stays below and gives 99.
TEST(DownloadFigures, PercentIsRoundedToSinglePrecisionBeforeTruncation) {
  struct Case {
    double fraction;
    std::int32_t percent;
  };
  const Case cases[] = {
      {0.29, 29}, {0.57, 57}, {0.9999999, 99}, {0.99999999, 100}, {0, 0},
      {1, 100},   {kNaN, 0},  {1e30, kMax},    {-1e30, kMin},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(estimateTimeLeft(c.fraction, 0, 0, nullptr, 0).percent, c.percent) << "fraction " << c.fraction;
  }
}

// Speed is bytes done over seconds elapsed, and time left is the remaining bytes over speed: 300
// bytes in 10 s give 30 per second, and 600 / 30 leaves 20 s. The clock is passed in, so the test
// sets no virtual one.
TEST(DownloadFigures, SpeedAndTimeLeft) {
  constexpr double kNow = 500000000;  // some day in 2016, as seconds since the reference date
  struct Case {
    const char* name;
    std::int64_t done, total;
    std::optional<double> startAgo;  // seconds before now; none: no start date
    float speed;                     // NaN and infinities are compared by kind
    std::int32_t secondsLeft, hours, minutes, seconds;
  };
  // A zero speed makes the time left infinite, which stops at kMax and splits into 596523:14:07.
  // With more done than total the result is also kMax, not -1. A future start makes the speed
  // negative, and hours, minutes and seconds each carry the sign.
  const Case cases[] = {
      {"ten seconds, 300 of 900", 300, 900, 10, 30, 20, 0, 0, 20},
      {"hours, minutes, seconds", 10, 10 + 3725, 10, 1, 3725, 1, 2, 5},
      {"one second short of a day", 10, 10 + 86399, 10, 1, 86399, 23, 59, 59},
      {"hours do not wrap at a day", 10, 10 + 90000, 10, 1, 90000, 25, 0, 0},
      {"byte counts beyond 32 bits", std::int64_t{1} << 32, std::int64_t{1} << 33, 1 << 20, 4096, 1048576, 291, 16,
       16},
      {"no download", 0, 0, std::nullopt, NAN, 0, 0, 0, 0},
      {"no start date", 300, 900, std::nullopt, INFINITY, 0, 0, 0, 0},
      {"no time elapsed", 300, 900, 0, INFINITY, 0, 0, 0, 0},
      {"no time elapsed, no bytes done", 0, 900, 0, NAN, 0, 0, 0, 0},
      {"time passed, no bytes done", 0, 900, 10, 0, kMax, 596523, 14, 7},
      {"more bytes done than total", 1000, 900, 10, 100, kMax, 596523, 14, 7},
      {"a start in the future", 10, 10 + 3725, -10, -1, -3725, -1, -2, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const id start = c.startAgo ? id(NSDate::withTimeIntervalSinceReferenceDate(kNow - *c.startAgo)) : nullptr;
    const DownloadFigures f = estimateTimeLeft(0.5, c.done, c.total, start, kNow);
    // NaN is unequal even to itself, so EXPECT_EQ could not pass for it. For an infinite speed the
    // sign is not compared.
    if (std::isnan(c.speed)) EXPECT_TRUE(std::isnan(f.speed)) << f.speed;
    else if (std::isinf(c.speed)) EXPECT_TRUE(std::isinf(f.speed)) << f.speed;
    else EXPECT_EQ(f.speed, c.speed);
    EXPECT_EQ(f.secondsLeft, c.secondsLeft);
    EXPECT_EQ(f.hours, c.hours);
    EXPECT_EQ(f.minutes, c.minutes);
    EXPECT_EQ(f.seconds, c.seconds);
  }
}

// A string in place of the date is treated like a missing start: 0 bytes over 0 seconds gives NaN,
// and the percent is still worked out from the fraction.
TEST(DownloadFigures, StartEntryThatIsNoDateCountsAsNoTimeElapsed) {
  const DownloadFigures f = estimateTimeLeft(0.25, 0, 900, NSStr("2016-01-01"), 1000);
  EXPECT_EQ(f.percent, 25);
  EXPECT_TRUE(std::isnan(f.speed));
  EXPECT_EQ(f.secondsLeft, 0);
}

// A host download and its metadata, answering the messages a store download answers.
class FakeMetadata : public Object {
 public:
  explicit FakeMetadata(Class cls) : Object(cls) {}
  static Class staticClass() {
    // Built once and kept, so later calls get the same class and do not register its name again.
    static const Class cls = ClassBuilder<FakeMetadata>("FakeDownloadMetadata", Object::staticClass())
                                 .method<&FakeMetadata::dictionary>("dictionary")
                                 .done();
    return cls;
  }
  id dictionary() const { return entries; }
  NSDictionaryRef entries;
};

class FakeDownload : public Object {
 public:
  explicit FakeDownload(Class cls) : Object(cls) {}
  static Class staticClass() {
    static const Class cls = ClassBuilder<FakeDownload>("FakeDownload", Object::staticClass())
                                 .method<&FakeDownload::percentComplete>("percentComplete")
                                 .method<&FakeDownload::bytesDownloaded>("bytesDownloaded")
                                 .method<&FakeDownload::bytesTotal>("bytesTotal")
                                 .method<&FakeDownload::metadata>("metadata")
                                 .done();
    return cls;
  }
  // Despite the selector's name this is a fraction: 0.29 stands for 29 percent.
  double percentComplete() const { return fraction; }
  std::int64_t bytesDownloaded() const { return done; }
  std::int64_t bytesTotal() const { return total; }
  id metadata() const { return meta; }

  double fraction = 0;
  std::int64_t done = 0, total = 0;
  id meta;
};

std::shared_ptr<FakeDownload> makeDownload(double fraction, std::int64_t done, std::int64_t total, id startDate) {
  auto meta = std::static_pointer_cast<FakeMetadata>(class_createInstance(FakeMetadata::staticClass()));
  NSDictionary::Storage entries;
  // Without a date the key is left out altogether, which is how the undated case below is made.
  if (startDate) entries["purchaseDate"] = startDate;
  meta->entries = NSDictionary::make(entries);
  auto download = std::static_pointer_cast<FakeDownload>(class_createInstance(FakeDownload::staticClass()));
  download->fraction = fraction;
  download->done = done;
  download->total = total;
  download->meta = meta;
  return download;
}

TEST(DownloadFigures, ReadFromAHostDownloadAtTheProcessClock) {
  // figuresOfDownload takes no time argument, so the process clock is fixed: 1000 - 990 gives the
  // 10 seconds behind 30 bytes per second.
  useVirtualClock(1000);
  const id started = NSDate::withTimeIntervalSinceReferenceDate(990);
  const DownloadFigures f = figuresOfDownload(makeDownload(0.29, 300, 900, started));
  EXPECT_EQ(f.percent, 29);
  EXPECT_EQ(f.speed, 30.0f);
  EXPECT_EQ(f.secondsLeft, 20);

  // Without a start date in the metadata, and without any download at all.
  const DownloadFigures undated = figuresOfDownload(makeDownload(0.5, 300, 900, nullptr));
  EXPECT_EQ(undated.percent, 50);
  EXPECT_EQ(undated.secondsLeft, 0);
  const DownloadFigures none = figuresOfDownload(nullptr);
  EXPECT_EQ(none.percent, 0);
  EXPECT_TRUE(std::isnan(none.speed));
  EXPECT_EQ(none.secondsLeft, 0);
  EXPECT_EQ(stringWithBytes(downloadBytesDone(nullptr)), "0.00 Bytes");
}

// A count moves to the next unit only when it exceeds 1024: 1024 stays in bytes and 1025 becomes
// 1.00 KB. GB is the last unit, so 2^41 reads 2048.00 GB.
TEST(DownloadFigures, ByteTextsStepUpOnlyAboveTheLimit) {
  struct Case {
    std::int64_t count;
    const char* text;
  };
  const Case cases[] = {
      {0, "0.00 Bytes"},
      {1023, "1023.00 Bytes"},
      {1024, "1024.00 Bytes"},
      {1025, "1.00 KB"},
      {1536, "1.50 KB"},
      {1048576, "1024.00 KB"},
      {(std::int64_t{1} << 20) + 1, "1.00 MB"},
      {3221225472, "3.00 GB"},
      {std::int64_t{1} << 41, "2048.00 GB"},
  };
  for (const Case& c : cases) EXPECT_EQ(stringWithBytes(c.count), c.text) << "count " << c.count;
}

TEST(DownloadFigures, UnitWordsComeFromTheHostsMainBundle) {
  const auto bundle = NSBundle::make("com.apple.springboard");
  // MB is left out on purpose, to show what a unit without a translation reads.
  bundle->setLocalizedStrings("Localizable", {{"Bytes", "octets"}, {"KB", "Ko"}, {"GB", "Go"}});
  NSBundle::setMainBundle(bundle);
  EXPECT_EQ(stringWithBytes(0), "0.00 octets");
  EXPECT_EQ(stringWithBytes(1536), "1.50 Ko");
  EXPECT_EQ(stringWithBytes((std::int64_t{1} << 20) + 1), "1.00 MB");  // no entry: the key itself
  EXPECT_EQ(stringWithBytes(3221225472), "3.00 Go");
}

}  // namespace
