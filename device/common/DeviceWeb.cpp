/*
 * Stores files under web addresses in the device root and reads them back for hosts. An index maps
 * each normalized address to the name of a body file beside it, and every lookup goes through
 * webAddress so that writers and readers use the same key. The order of writes keeps the index
 * from naming a missing body: a body is written before its entry and deleted after the entry is
 * gone. File URLs bypass the index and read the device's own files.
 */
#include "common/DeviceWeb.h"

#include "common/Control.h"
#include "common/Words.h"
#include "foundation/DeviceFiles.h"
#include "foundation/PropertyList.h"
#include "foundation/URL.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace zk::device {

namespace {

constexpr const char* kIndexPath = "/var/run/zentak-device/web/index.plist";

NSMutableDictionaryRef currentIndex() {
  NSDictionaryRef existing = PlistReadDictionaryFromFile(kIndexPath);
  return NSMutableDictionary::copyOf(existing.get());
}

// Served files are named 1.body, 2.body ...: never a name taken from the address.
std::string freeBodyName(const NSDictionary& index) {
  long highest = 0;
  for (const auto& [address, value] : index.entries()) {
    // atol stops at the dot, so "12.body" counts as 12.
    if (auto name = stringOf(value)) highest = std::max(highest, std::atol(name->c_str()));
  }
  // One past the highest number, so 1.body and 3.body lead to 4.body. A body the index still names
  // is thus not overwritten, even when its own address is being replaced.
  return std::to_string(highest + 1) + ".body";
}

std::string bodyPath(const std::string& name) { return std::string(kWebDirectory) + "/" + name; }

// The length test demands at least one digit before the suffix, and the digit test keeps slashes
// and dots out, so a name from the index can't point outside the web directory.
bool isBodyName(const std::string& name) {
  return name.size() > 5 && name.compare(name.size() - 5, 5, ".body") == 0 &&
         std::all_of(name.begin(), name.end() - 5, [](unsigned char c) { return std::isdigit(c); });
}

std::optional<std::vector<std::uint8_t>> readFileURL(const NSURL& url) {
  const std::string host = lowerCase(url.host());
  if (!host.empty() && host != "localhost") return std::nullopt;
  const std::string path = url.path();
  if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
  return NSFileManager::defaultManager()->contentsAtPath(path);
}

}  // namespace

std::optional<std::string> webAddress(const std::string& text) {
  auto url = NSURL::URLWithString(text);
  if (!url) return std::nullopt;
  const std::string scheme = lowerCase(url->scheme());
  if ((scheme != "http" && scheme != "https") || url->host().empty()) return std::nullopt;
  // Without a '#', find returns npos and substr takes the whole text.
  const std::string address = text.substr(0, text.find('#'));
  // "scheme://authority" is folded; the path and query stay as written.
  const std::size_t authorityEnd = std::min(address.find_first_of("/?", scheme.size() + 3), address.size());
  return lowerCase(address.substr(0, authorityEnd)) + address.substr(authorityEnd);
}

// Unlike in some of the other helpers, error must not be null.
bool serveWebFile(const std::string& url, const std::string& hostFile, std::string* error) {
  auto address = webAddress(url);
  if (!address) {
    *error = "not an http or https address: " + url;
    return false;
  }
  auto bytes = readHostFile(hostFile);
  if (!bytes) {
    *error = "cannot read " + hostFile;
    return false;
  }
  if (!makeControlDirectory(error)) return false;
  NSFileManager::defaultManager()->createDirectoryAtPath(kWebDirectory);
  auto index = currentIndex();
  // The old body's name is taken now because the entry is about to be overwritten.
  const auto previous = stringOf(index->objectForKey(*address));
  const std::string body = freeBodyName(*index);
  // The body goes first, so a host never finds the address without its bytes.
  if (!NSFileManager::defaultManager()->writeAtomically(bodyPath(body), *bytes, error)) return false;
  index->setObject(NSStr(body), *address);
  WriteResult written = PlistWriteDictionaryAtomically(*index, kIndexPath);
  if (!written.ok) {
    *error = "cannot write the web index: " + written.error;
    return false;
  }
  // The old bytes go last; had the index failed to write, its old entry would still need them.
  if (previous) NSFileManager::defaultManager()->removeItemAtPath(bodyPath(*previous));
  return true;
}

bool removeWebFile(const std::string& url, std::string* error) {
  auto address = webAddress(url);
  auto index = currentIndex();
  // A malformed address is reported just like one where nothing is served.
  const auto body = address ? stringOf(index->objectForKey(*address)) : std::nullopt;
  if (!body) {
    *error = "nothing is served at " + url;
    return false;
  }
  index->removeObjectForKey(*address);
  WriteResult written = PlistWriteDictionaryAtomically(*index, kIndexPath);
  if (!written.ok) {
    *error = "cannot write the web index: " + written.error;
    return false;
  }
  NSFileManager::defaultManager()->removeItemAtPath(bodyPath(*body));
  return true;
}

// The index lies in this directory too, so addresses and bodies go together.
void clearWeb() { NSFileManager::defaultManager()->removeItemAtPath(kWebDirectory); }

std::optional<std::vector<std::uint8_t>> readDeviceURL(const std::string& text) {
  auto url = NSURL::URLWithString(text);
  if (!url) return std::nullopt;
  if (lowerCase(url->scheme()) == "file") return readFileURL(*url);
  auto address = webAddress(text);
  if (!address) return std::nullopt;
  NSDictionaryRef index = PlistReadDictionaryFromFile(kIndexPath);
  auto body = index ? stringOf(index->objectForKey(*address)) : std::nullopt;
  if (!body || !isBodyName(*body)) return std::nullopt;
  return NSFileManager::defaultManager()->contentsAtPath(bodyPath(*body));
}

}  // namespace zk::device
