// One running store download. The store advances it; the home screen and anything injected into
// it read it from any thread, so its figures are atomics and its metadata never changes.
//
// Messages: "metadata" (SSDownloadMetadata), "percentComplete" (double, 0 to 1),
// "bytesDownloaded" and "bytesTotal" (std::int64_t), "isPaused" (bool).
#pragma once

#include "storeservices/SSDownloadMetadata.h"

#include <atomic>
#include <cstdint>

class SSDownload : public Object {
 public:
  explicit SSDownload(Class cls) : Object(cls) {}
  static Class staticClass();
  static std::shared_ptr<SSDownload> make(SSDownloadMetadataRef metadata, std::int64_t bytesTotal);

  id metadata() const { return metadata_; }
  const SSDownloadMetadataRef& metadataObject() const { return metadata_; }
  double percentComplete() const { return percent_.load(std::memory_order_relaxed); }
  std::int64_t bytesDownloaded() const { return bytesDone_.load(std::memory_order_relaxed); }
  std::int64_t bytesTotal() const { return bytesTotal_.load(std::memory_order_relaxed); }
  bool isPaused() const { return paused_.load(std::memory_order_relaxed); }
  bool isCancelled() const { return cancelled_.load(std::memory_order_relaxed); }

  // The store's side. The fraction follows the bytes (bytes over total, kept within 0 to 1; 0
  // without a total); setPercentComplete reports a fraction of its own afterwards.
  void setBytesDownloaded(std::int64_t bytes);
  void setBytesTotal(std::int64_t bytes);
  void setPercentComplete(double fraction) { percent_.store(fraction, std::memory_order_relaxed); }
  void setPaused(bool paused) { paused_.store(paused, std::memory_order_relaxed); }
  void markCancelled() { cancelled_.store(true, std::memory_order_relaxed); }

 private:
  void updatePercent();

  SSDownloadMetadataRef metadata_;
  std::atomic<double> percent_{0};
  std::atomic<std::int64_t> bytesDone_{0};
  std::atomic<std::int64_t> bytesTotal_{0};
  std::atomic<bool> paused_{false};
  std::atomic<bool> cancelled_{false};
};
using SSDownloadRef = std::shared_ptr<SSDownload>;
