/*
 * Builds the fixed record of what the store knows about one download and offers it to the runtime
 * through three read-only messages.
 */
#include "storeservices/SSDownloadMetadata.h"

Class SSDownloadMetadata::staticClass() {
  static const Class cls = ClassBuilder<SSDownloadMetadata>("SSDownloadMetadata", Object::staticClass())
                               .method<&SSDownloadMetadata::bundleIdentifier>("bundleIdentifier")
                               .method<&SSDownloadMetadata::title>("title")
                               .method<&SSDownloadMetadata::dictionary>("dictionary")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(SSDownloadMetadata)

std::shared_ptr<SSDownloadMetadata> SSDownloadMetadata::make(Fields fields) {
  auto metadata = std::static_pointer_cast<SSDownloadMetadata>(class_createInstance(staticClass()));
  // A field left unset keeps its null pointer and so reads as nil, while the dictionary is filled
  // in either way, so a reader can look up keys without testing it first.
  if (fields.bundleIdentifier) metadata->bundleIdentifier_ = NSStr(*fields.bundleIdentifier);
  if (fields.title) metadata->title_ = NSStr(*fields.title);
  metadata->dictionary_ = fields.dictionary ? std::move(fields.dictionary) : NSDictionary::make({});
  return metadata;
}
