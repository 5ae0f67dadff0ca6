// The services every host reads from the device root, the commands that set them, and the web.
#include "common/DeviceServices.h"
#include "common/DeviceWeb.h"
#include "common/RunningHosts.h"
#include "common/SupervisorRequests.h"
#include "supervisor/DeviceServicesCommands.h"
#include "supervisor/Supervisor.h"

#include "DeviceRootTest.h"
#include "foundation/PropertyList.h"

#include <filesystem>
#include <fstream>

using namespace zk::device;
namespace fs = std::filesystem;

namespace {

// Each test starts without a services file or a web index, because the base fixture empties the
// device root before and after it. The helpers below bridge machine files and device addresses.
class DeviceServicesTest : public DeviceRootTest {
 protected:
  // Returns the full machine path, not a device path, since webServe takes its body from the
  // machine. The stream is a temporary, so the text is flushed and the file closed before the path
  // is handed on.
  std::string machineFile(const std::string& name, const std::string& text) {
    const std::string path = root_ + "/" + name;
    std::ofstream(path) << text;
    return path;
  }
  // Keeps "nothing answered" (nullopt) apart from an empty body, which would come back as an empty
  // string.
  static std::optional<std::string> read(const std::string& url) {
    auto bytes = readDeviceURL(url);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
  }
};

// The literals are checked as well as the equality: comparing with DeviceServices{} alone would
// still pass if a default changed, as both sides would change together.
TEST_F(DeviceServicesTest, WithoutAFileTheDeviceIsAnIPhoneOnIOS81WithAccounts) {
  const DeviceServices services = loadDeviceServices();
  EXPECT_EQ(services, DeviceServices{});
  EXPECT_TRUE(services.canSendMail);
  EXPECT_TRUE(services.hasTwitter);
  EXPECT_EQ(services.idiom, DeviceIdiom::Phone);
  EXPECT_EQ(services.model, "iPhone7,2");
  EXPECT_EQ(services.version, "8.1");
  EXPECT_EQ(services.build, "12B411");
  EXPECT_EQ(services.cfVersion, 1141.16);
  EXPECT_TRUE(services.schemes.empty());
}

// Each field set here differs from its default, so one that was lost in saving or loading would
// come back as the default and break the equality below.
TEST_F(DeviceServicesTest, WhatIsSavedReadsBackWhole) {
  DeviceServices services;
  services.installScheme("Cydia");
  services.installScheme("tweetbot");
  services.removeScheme("sms");
  services.canSendMail = false;
  services.hasTwitter = false;
  services.idiom = DeviceIdiom::Pad;
  services.model = "iPad4,1";
  services.version = "7.1.2";
  services.build = "11D257";
  services.cfVersion = 847.27;
  std::string error;
  ASSERT_TRUE(saveDeviceServices(services, &error)) << error;
  EXPECT_EQ(loadDeviceServices(), services);
  // Scheme names are folded to lower case as they are installed, and they keep the order of
  // installing.
  EXPECT_EQ(services.schemes, (std::vector<std::string>{"cydia", "tweetbot"}));
  // The mask leaves the nine permission bits; owner_all means that group and others get nothing.
  EXPECT_EQ(fs::status(root_ + "/var/run/zentak-device").permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(DeviceServicesTest, ValuesOfTheWrongKindKeepTheirDefaults) {
  // The file is written here without saveDeviceServices, so its directory has to be made first.
  // The path is a device path and resolves under the root.
  NSFileManager::defaultManager()->createDirectoryAtPath("/var/run/zentak-device");
  // A value must have the right kind as well as a readable content: integer 0 is not taken as
  // false for canSendMail, nor boolean true as a number for cfVersion. "watch" is a string but no
  // known idiom. The scheme list is filtered item by item, so "1bad" (a leading digit) and the
  // integer drop out while "ok" stays.
  ASSERT_TRUE(PlistWriteDictionaryAtomically(*NSDictionary::make({{"canSendMail", NSNumber::withInteger(0)},
                                                                   {"hasTwitter", NSStr("no")},
                                                                   {"idiom", NSStr("watch")},
                                                                   {"model", NSNumber::withInteger(7)},
                                                                   {"cfVersion", NSNumber::withBool(true)},
                                                                   {"schemes", NSArray::make({NSStr("ok"), NSStr("1bad"),
                                                                                              NSNumber::withInteger(1)})}}),
                                             kDeviceServicesPath)
                  .ok);
  DeviceServices expected;
  expected.schemes = {"ok"};
  EXPECT_EQ(loadDeviceServices(), expected);
  // Opening the stream truncates the file, so it no longer parses at all; the earlier "ok" scheme
  // must not survive either.
  std::ofstream(root_ + kDeviceServicesPath) << "garbage";
  EXPECT_EQ(loadDeviceServices(), DeviceServices{});
}

// Installing moves a name out of removedSchemes and removing moves it out of schemes. The match
// ignores case: "CYDIA" cancels the removal of "cydia".
TEST_F(DeviceServicesTest, ASchemeIsInstalledOrRemovedNeverBoth) {
  DeviceServices s;
  s.removeScheme("cydia");
  s.installScheme("CYDIA");
  EXPECT_EQ(s.schemes, std::vector<std::string>{"cydia"});
  EXPECT_TRUE(s.removedSchemes.empty());
  s.removeScheme("cydia");
  // Removing twice must leave a single entry in removedSchemes.
  s.removeScheme("cydia");
  EXPECT_TRUE(s.schemes.empty());
  EXPECT_EQ(s.removedSchemes, std::vector<std::string>{"cydia"});
}

// The product type decides first and the idiom is the fallback. "iPad2,5" is an iPad even with the
// Phone idiom, while "Simulator" and "" name no family, so Pad gives "iPad" and Phone gives
// "iPhone".
TEST(DeviceModel, TheUINamesTheProductTypesFamily) {
  struct Case {
    const char* product;
    DeviceIdiom idiom;
    const char* name;
  } cases[] = {
      {"iPhone7,2", DeviceIdiom::Phone, "iPhone"}, {"iPad4,1", DeviceIdiom::Pad, "iPad"},
      {"iPod5,1", DeviceIdiom::Phone, "iPod touch"}, {"iPad2,5", DeviceIdiom::Phone, "iPad"},
      {"Simulator", DeviceIdiom::Pad, "iPad"}, {"", DeviceIdiom::Phone, "iPhone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.product);
    DeviceServices s;
    s.model = c.product;
    s.idiom = c.idiom;
    EXPECT_EQ(s.modelName(), c.name);
  }
}

// Each command must keep what the earlier ones stored: after four of them the version, which none
// named, is still 8.1 and Twitter is still on.
TEST_F(DeviceServicesTest, CommandsChangeOneServiceAndRefuseBadValues) {
  ASSERT_TRUE(deviceInfo({"model=iPhone6,1", "cf=847.2"}).ok);
  ASSERT_TRUE(deviceIdiom("pad").ok);
  ASSERT_TRUE(mailAccounts(false).ok);
  ASSERT_TRUE(schemeInstall("tweetbot").ok);
  DeviceServices s = loadDeviceServices();
  EXPECT_EQ(s.model, "iPhone6,1");
  EXPECT_EQ(s.cfVersion, 847.2);
  EXPECT_EQ(s.version, "8.1");
  EXPECT_EQ(s.idiom, DeviceIdiom::Pad);
  EXPECT_FALSE(s.canSendMail);
  EXPECT_TRUE(s.hasTwitter);
  EXPECT_EQ(s.schemes, std::vector<std::string>{"tweetbot"});

  // The list is built in full before the loop body runs, so all ten commands have been tried by
  // the time the first reply is checked. They cover no pair at all, a key without "=", an empty
  // value, an unknown key, and a cf that is no number or negative, then a bad idiom and bad scheme
  // names.
  for (const Reply& r : {deviceInfo({}), deviceInfo({"model"}), deviceInfo({"model="}), deviceInfo({"colour=red"}),
                         deviceInfo({"cf=soon"}), deviceInfo({"cf=-1"}), deviceIdiom("watch"), schemeInstall("1bad"),
                         schemeInstall("with space"), schemeRemove("")}) {
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
  }
  // A refused command leaves the stored services as they were.
  EXPECT_EQ(loadDeviceServices(), s);
}

// Scheme and host are compared without regard to case and the fragment is dropped, but path and
// query must match exactly. So "#top" still finds the first body, while x=2 does not find the page
// served for x=1.
TEST_F(DeviceServicesTest, TheWebAnswersServedAddressesOnly) {
  ASSERT_TRUE(webServe("https://Example.COM/issues.plist", machineFile("a", "first")).ok);
  ASSERT_TRUE(webServe("http://example.com/page?x=1", machineFile("b", "second")).ok);
  struct Case {
    const char* url;
    std::optional<std::string> answer;
  } cases[] = {
      {"https://example.com/issues.plist", "first"},
      {"HTTPS://EXAMPLE.COM/issues.plist#top", "first"},
      {"https://example.com/Issues.plist", std::nullopt},  // paths are not folded
      {"http://example.com/issues.plist", std::nullopt},
      {"http://example.com/page?x=1", "second"},
      {"http://example.com/page?x=2", std::nullopt},
      {"https://elsewhere.org/", std::nullopt},
      {"ftp://example.com/issues.plist", std::nullopt},
      {"not a url", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(read(c.url), c.answer);
  }
}

TEST_F(DeviceServicesTest, AServedAddressCanBeReplacedAndRemoved) {
  const std::string url = "https://example.com/issues.plist";
  const std::string file = machineFile("a", "first");
  ASSERT_TRUE(webServe(url, file).ok);
  // Changes the machine's file after it was served; the answer must not follow it.
  std::ofstream(file) << "changed on the machine";
  EXPECT_EQ(read(url), "first");  // a copy was served
  ASSERT_TRUE(webServe(url, machineFile("b", "second")).ok);
  EXPECT_EQ(read(url), "second");
  // Replacing an address must also drop its old body, or three entries would be counted here.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ + kWebDirectory), fs::directory_iterator()), 2);  // index, body
  ASSERT_TRUE(webRemove(url).ok);
  EXPECT_EQ(read(url), std::nullopt);
  // The address is already gone, so a second removal is an error rather than a silent success.
  EXPECT_FALSE(webRemove(url).ok);
  // Three refusals: a scheme the web does not serve, an address without a host, and a machine file
  // that does not exist.
  EXPECT_FALSE(webServe("ftp://example.com/x", file).ok);
  EXPECT_FALSE(webServe("https:///nohost", file).ok);
  EXPECT_FALSE(webServe(url, root_ + "/missing").ok);
  ASSERT_TRUE(webServe(url, file).ok);
  clearWeb();
  EXPECT_EQ(read(url), std::nullopt);
}

// The path of a file URL is a device path, looked up under the root. An empty host and "localhost"
// both mean this device; another host gets no answer.
TEST_F(DeviceServicesTest, FileURLsReadDeviceFiles) {
  fs::create_directories(root_ + "/var/mobile");
  std::ofstream(root_ + "/var/mobile/note.txt") << "on the device";
  EXPECT_EQ(read("file:///var/mobile/note.txt"), "on the device");
  EXPECT_EQ(read("file://localhost/var/mobile/note.txt"), "on the device");
  EXPECT_EQ(read("file://otherhost/var/mobile/note.txt"), std::nullopt);
  EXPECT_EQ(read("file:///var/mobile/missing.txt"), std::nullopt);
  // The root lies two directories deep, as in /tmp/zk-devroot-…, so two steps up from it would be
  // the machine's own /etc/passwd. Climbing out of the root must give nothing.
  EXPECT_EQ(read("file:///../../etc/passwd"), std::nullopt);
}

// The services are one run's: a new supervisor starts with the defaults, nothing served or asked.
TEST_F(DeviceServicesTest, ARunOfTheSupervisorStartsWithTheDefaults) {
  // Leaves something behind in each of the four places that a new run has to clear: services, web,
  // request queue and list of running hosts.
  ASSERT_TRUE(mailAccounts(false).ok);
  ASSERT_TRUE(webServe("https://example.com/", machineFile("a", "first")).ok);
  std::string error;
  ASSERT_TRUE(queueSupervisorRequest({"respring"}, &error)) << error;
  ASSERT_TRUE(writeRunningHosts({{"springboard", "SpringBoard", true}}, &error)) << error;
  // Constructing the supervisor is enough to reset the root. The executable path names no file,
  // and the test starts no host.
  Supervisor supervisor(root_, root_ + "/no-host-executable", true);
  EXPECT_EQ(loadDeviceServices(), DeviceServices{});
  EXPECT_EQ(read("https://example.com/"), std::nullopt);
  EXPECT_TRUE(takeSupervisorRequests().empty());
  EXPECT_TRUE(readRunningHosts().empty());
  // That no host runs is recorded as an empty list in an existing file, not by the file's absence.
  EXPECT_TRUE(fs::exists(root_ + kRunningHostsPath));
}

}  // namespace
