// What the overlay, the information alert and the downloads list show of one download: whole
// percent, average speed, time left, and byte counts as text.
//
// A download is a host object reached only by message:
//   percentComplete  -> double        fraction done, 0 to 1
//   bytesDownloaded  -> std::int64_t
//   bytesTotal       -> std::int64_t
//   metadata         -> id, whose `dictionary` (-> id, a dictionary) holds the start date under
//                       "purchaseDate"
// A nil download reads as fraction 0, no bytes and no start date.
#pragma once

#include "foundation/RunLoop.h"

#include <cstdint>
#include <string>

struct DownloadFigures {
  std::int32_t percent = 0;     // whole percent done
  float speed = 0;              // average bytes per second since the start
  std::int32_t secondsLeft = 0;
  std::int32_t hours = 0;       // secondsLeft / 3600, not wrapped at a day
  std::int32_t minutes = 0;
  std::int32_t seconds = 0;
};

// Floating point to 32-bit signed integer as the figures need it: truncated towards zero, NaN
// gives 0, values beyond the range (infinities included) give the nearest end of the range.
std::int32_t truncToInt32(double value);

// `startDate` is the "purchaseDate" entry as found: nil or anything but a date counts as no time
// elapsed. `now` is in seconds since the reference date, as Clock::now() gives it.
DownloadFigures estimateTimeLeft(double fractionDone, std::int64_t bytesDone, std::int64_t bytesTotal,
                                 const id& startDate, NSTimeInterval now);

// The inputs of one download, read by message (see above).
double downloadFractionDone(const id& download);
std::int64_t downloadBytesDone(const id& download);
std::int64_t downloadBytesTotal(const id& download);
id downloadStartDate(const id& download);  // the "purchaseDate" entry, whatever its kind, or nil

// estimateTimeLeft on one download object read once, at the process clock's current time.
DownloadFigures figuresOfDownload(const id& download);

// "%.2f %@" of the count in Bytes, KB, MB or GB (each step only when the value is strictly above
// 1024, at most three steps); the unit word is looked up in the host's main bundle.
std::string stringWithBytes(std::int64_t count);
