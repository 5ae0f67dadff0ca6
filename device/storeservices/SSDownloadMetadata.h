// What the store knows about one download: the bundle identifier of the app (none for music,
// videos and books), the title, and the store's own dictionary, which holds "purchaseDate" (an
// NSDate, when the download started), "thumbnail-url" (the artwork's address), "playlistArtistName"
// (the developer) and "itemId" (the store item number, an NSNumber), each only when known.
//
// Messages: "bundleIdentifier", "title" (NSString or nil), "dictionary" (an NSDictionary).
// Metadata never changes once made, so any thread may read it.
#pragma once

#include "foundation/Values.h"

#include <optional>
#include <string>

class SSDownloadMetadata : public Object {
 public:
  explicit SSDownloadMetadata(Class cls) : Object(cls) {}
  static Class staticClass();

  struct Fields {
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> title;
    NSDictionaryRef dictionary;  // an empty dictionary when null
  };
  static std::shared_ptr<SSDownloadMetadata> make(Fields fields);

  id bundleIdentifier() const { return bundleIdentifier_; }
  id title() const { return title_; }
  id dictionary() const { return dictionary_; }

 private:
  NSStringRef bundleIdentifier_;
  NSStringRef title_;
  NSDictionaryRef dictionary_;
};
using SSDownloadMetadataRef = std::shared_ptr<SSDownloadMetadata>;
