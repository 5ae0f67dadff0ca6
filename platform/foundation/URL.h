// URLs and what the system reads from them: the data at a file: or http(s): URL, read whole, and
// a property-list dictionary at a URL. Every failure gives nil. file: URLs name device paths.
#pragma once

#include "foundation/Values.h"

#include <functional>
#include <string>

class NSURL : public Object {
 public:
  NSURL(Class cls, std::string text = {});
  static Class staticClass();
  static std::shared_ptr<NSURL> URLWithString(const std::string& text);  // nil when malformed
  static std::shared_ptr<NSURL> fileURLWithPath(const std::string& devicePath);
  const std::string& absoluteString() const { return text_; }
  std::string scheme() const;
  std::string host() const;
  std::string path() const;

 private:
  std::string text_;
};
using NSURLRef = std::shared_ptr<NSURL>;

NSDataRef dataWithContentsOfURL(const NSURL& url);
NSDictionaryRef dictionaryWithContentsOfURL(const NSURL& url);

// Tests and the simulated device replace the network: a reader gets the URL and answers the
// bytes, or nullopt for a failure. The default reads file: URLs from the device and http(s) with
// libcurl.
using URLReader = std::function<std::optional<std::vector<std::uint8_t>>(const std::string& url)>;
void setURLReader(URLReader reader);  // an empty reader restores the default
