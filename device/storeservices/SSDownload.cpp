/*
 * Keeps one download's progress as separate atomics, with the fraction worked out again from the
 * bytes after a change of either count. A fraction set directly through setPercentComplete
 * therefore lasts until the next byte update.
 */
#include "storeservices/SSDownload.h"

#include <algorithm>

Class SSDownload::staticClass() {
  static const Class cls = ClassBuilder<SSDownload>("SSDownload", Object::staticClass())
                               .method<&SSDownload::metadata>("metadata")
                               .method<&SSDownload::percentComplete>("percentComplete")
                               .method<&SSDownload::bytesDownloaded>("bytesDownloaded")
                               .method<&SSDownload::bytesTotal>("bytesTotal")
                               .method<&SSDownload::isPaused>("isPaused")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(SSDownload)

std::shared_ptr<SSDownload> SSDownload::make(SSDownloadMetadataRef metadata, std::int64_t bytesTotal) {
  auto download = std::static_pointer_cast<SSDownload>(class_createInstance(staticClass()));
  // Null metadata is replaced by an empty object, so metadataObject() can be dereferenced without
  // a test.
  download->metadata_ = metadata ? std::move(metadata) : SSDownloadMetadata::make({});
  download->bytesTotal_.store(bytesTotal, std::memory_order_relaxed);
  return download;
}

void SSDownload::setBytesDownloaded(std::int64_t bytes) {
  bytesDone_.store(bytes, std::memory_order_relaxed);
  updatePercent();
}

void SSDownload::setBytesTotal(std::int64_t bytes) {
  bytesTotal_.store(bytes, std::memory_order_relaxed);
  updatePercent();
}

void SSDownload::updatePercent() {
  const std::int64_t total = bytesTotal();
  // With a total of 200, 50 bytes give 0.25 and 250 bytes give 1.25, clamped to 1 below; a total
  // of 0 or less skips the division and gives 0.
  const double fraction = total > 0 ? static_cast<double>(bytesDownloaded()) / static_cast<double>(total) : 0.0;
  percent_.store(std::clamp(fraction, 0.0, 1.0), std::memory_order_relaxed);
}
