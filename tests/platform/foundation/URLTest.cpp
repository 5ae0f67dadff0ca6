/*
 * Checks how addresses are split and escaped, and how their contents are read as data or as a
 * dictionary. File addresses go to the temporary device root, so that root must exist before
 * anything is written; other addresses go to a reader the test installs. Every failed read shows
 * as null, whatever its cause.
 */
#include "foundation/URL.h"

#include "foundation/PropertyList.h"
#include "TempDeviceRoot.h"

#include <gtest/gtest.h>

namespace {

TEST(NSURL, ParsesTheAddressesTheSystemOpens) {
  // The host is what stands between the slashes, even for an app's own scheme, and is empty after
  // three slashes. User, port, query and fragment are left out of host and path, and %20 in the
  // path comes back as a space.
  const struct {
    const char* text;
    const char* scheme;
    const char* host;
    const char* path;
  } cases[] = {
      {"https://apps.apple.com/us/app/id12345", "https", "apps.apple.com", "/us/app/id12345"},
      {"cydia://package/com.pellworth.bindle", "cydia", "package", "/com.pellworth.bindle"},
      {"twitter://user?screen_name=Pellworth", "twitter", "user", ""},
      {"twitterrific:///profile?screen_name=Pellworth", "twitterrific", "", "/profile"},
      {"http://user@example.com:8080/a%20b#top", "http", "example.com", "/a b"},
      {"file:///var/mobile/x.plist", "file", "", "/var/mobile/x.plist"},
  };
  for (const auto& c : cases) {
    auto url = NSURL::URLWithString(c.text);
    ASSERT_NE(url, nullptr) << c.text;
    EXPECT_EQ(url->absoluteString(), c.text);
    EXPECT_EQ(url->scheme(), c.scheme) << c.text;
    EXPECT_EQ(url->host(), c.host) << c.text;
    EXPECT_EQ(url->path(), c.path) << c.text;
  }
  // Refused are an empty text, a bare space, an escape without hex digits, and angle brackets.
  for (const char* bad : {"", "http://exa mple.com", "http://example.com/%zz", "http://x/<y>"})
    EXPECT_EQ(NSURL::URLWithString(bad), nullptr) << bad;
  auto file = NSURL::fileURLWithPath("/var/mobile/My File.plist");
  EXPECT_EQ(file->absoluteString(), "file:///var/mobile/My%20File.plist");
  EXPECT_EQ(file->path(), "/var/mobile/My File.plist");
}

TEST(URLReads, FileUrlsReadDevicePathsAndFailuresGiveNothing) {
  TempDeviceRoot root;
  ASSERT_TRUE(PlistWriteDictionaryAtomically(*NSDictionary::make({{"issues", NSStr("none")}}), "/issues.plist").ok);
  auto url = NSURL::fileURLWithPath("/issues.plist");
  auto dict = dictionaryWithContentsOfURL(*url);
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ(stringOf(dict->objectForKey("issues")), "none");
  EXPECT_EQ(dataWithContentsOfURL(*NSURL::fileURLWithPath("/missing")), nullptr);
  // Climbing above the device root must not reach the host's own files; the next address is
  // refused for naming another host.
  EXPECT_EQ(dataWithContentsOfURL(*NSURL::URLWithString("file:///../../etc/passwd")), nullptr);
  EXPECT_EQ(dataWithContentsOfURL(*NSURL::URLWithString("file://otherhost/issues.plist")), nullptr);
  EXPECT_EQ(dataWithContentsOfURL(*NSURL::URLWithString("gopher://example/x")), nullptr);
  ASSERT_TRUE(NSFileManager::defaultManager()->writeAtomically("/text.txt", {'h', 'i'}));
  EXPECT_EQ(dictionaryWithContentsOfURL(*NSURL::fileURLWithPath("/text.txt")), nullptr);  // data, but no list
}

TEST(URLReads, AnInstalledReaderStandsInForTheNetwork) {
  std::vector<std::string> asked;
  setURLReader([&](const std::string& url) -> std::optional<std::vector<std::uint8_t>> {
    asked.push_back(url);
    if (url == "https://example.invalid/issues.plist")
      return PlistSerialize(NSDictionary::make({{"issues", NSStr("Known issue")}}), PlistFormat::Binary);
    return std::nullopt;
  });
  auto dict = dictionaryWithContentsOfURL(*NSURL::URLWithString("https://example.invalid/issues.plist"));
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ(stringOf(dict->objectForKey("issues")), "Known issue");
  EXPECT_EQ(dataWithContentsOfURL(*NSURL::URLWithString("https://example.invalid/thumb.png")), nullptr);
  // The failed read was asked for as well, so its null came from the reader.
  EXPECT_EQ(asked.size(), 2u);
  // The reader refers to the local vector, so it has to go before the test returns.
  setURLReader(nullptr);
}

}  // namespace
