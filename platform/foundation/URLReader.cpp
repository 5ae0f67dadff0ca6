/*
 * Reads a URL's bytes through a replaceable reader and wraps them as data or parses them as a
 * property list. The dictionary call goes through the data call, which runs the installed reader
 * or, when that is empty, picks a file read or a libcurl transfer by scheme. The installed reader
 * is the state shared between threads, reached under one lock. A failure at any stage travels up
 * as nullopt and ends as nil.
 */
#include "foundation/URL.h"

#include "foundation/DeviceFiles.h"
#include "foundation/PropertyList.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace {

constexpr std::size_t kMaxDownload = 64u << 20;  // larger answers are refused, not buffered
constexpr long kConnectTimeoutSeconds = 5;
constexpr long kTotalTimeoutSeconds = 15;

std::mutex& readerLock() {
  static std::mutex lock;
  return lock;
}

URLReader& installedReader() {
  static URLReader reader;
  return reader;
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// libcurl calls this for each piece of the body as it arrives. A total of exactly 67108864 bytes
// still passes; one more makes the transfer fail, and readHttp then drops what was gathered.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(user);
  const std::size_t n = size * count;
  if (out->size() + n > kMaxDownload) return 0;  // makes curl stop with an error
  out->insert(out->end(), data, data + n);
  return n;
}

std::optional<std::vector<std::uint8_t>> readHttp(const std::string& url) {
  static std::once_flag initialised;
  // Threads making their first request together wait here until the one global initialisation is
  // done.
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURL* curl = curl_easy_init();
  if (curl == nullptr) return std::nullopt;
  std::vector<std::uint8_t> body;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // Only http and https, also for redirects: a server must not send us to file: or elsewhere.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // safe on any thread
  // A status of 400 or above fails the transfer, so a server's error page is not taken for the
  // data.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  const CURLcode result = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  if (result != CURLE_OK) return std::nullopt;
  return body;
}

// file: URLs name device paths, on this device only.
std::optional<std::vector<std::uint8_t>> readFile(const NSURL& url) {
  const std::string host = lower(url.host());
  if (!host.empty() && host != "localhost") return std::nullopt;
  const std::string path = url.path();
  if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
  return NSFileManager::defaultManager()->contentsAtPath(path);
}

std::optional<std::vector<std::uint8_t>> defaultRead(const std::string& text) {
  auto url = NSURL::URLWithString(text);
  if (!url) return std::nullopt;
  const std::string scheme = lower(url->scheme());
  if (scheme == "file") return readFile(*url);
  if (scheme == "http" || scheme == "https") return readHttp(text);
  return std::nullopt;
}

}  // namespace

void setURLReader(URLReader reader) {
  std::lock_guard guard(readerLock());
  installedReader() = std::move(reader);
}

NSDataRef dataWithContentsOfURL(const NSURL& url) {
  URLReader reader;
  {
    // The reader is copied under the lock and run outside it: a slow read does not hold up
    // setURLReader, and a reader may itself call back into these functions without deadlock. A
    // read already under way keeps its old reader.
    std::lock_guard guard(readerLock());
    reader = installedReader();
  }
  auto bytes = reader ? reader(url.absoluteString()) : defaultRead(url.absoluteString());
  if (!bytes) return nullptr;
  return NSData::make(std::move(*bytes));
}

NSDictionaryRef dictionaryWithContentsOfURL(const NSURL& url) {
  auto data = dataWithContentsOfURL(url);
  return data ? PlistParseDictionary(data->bytes()) : nullptr;
}
