/*
 * Runs the device-root path mapping, the file manager, the limited readers and the atomic writer
 * against real files in a temporary directory. The first tests cover plain resolving, writing and
 * removing. The later ones share a fixture that puts an awkward entry (FIFO, link, oversized or
 * locked file) in the preference directory, calls a reader or writer, then checks the result, what
 * is left on disk and which refusals were reported. The device root and the refusal reporter are
 * process-wide state, so a test sets up its own before using them.
 */
#include "foundation/DeviceFiles.h"

#include "TempDeviceRoot.h"

#include "foundation/PropertyList.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

namespace {

TEST(DeviceRoot, ResolvesDevicePathsUnderTheRootOnly) {
  DeviceRoot::set("/srv/device/");
  EXPECT_EQ(DeviceRoot::get(), "/srv/device");
  struct Case {
    const char* path;
    std::optional<std::string> host;
  };
  // Empty and "." components and a trailing slash drop out, and ".." is folded as long as it stays
  // within the root: "/var/tmp/../mobile" becomes "/var/mobile". "/var/../../etc/passwd" goes down
  // one level and up two, so it gives nothing instead of being clamped to the root. Paths that
  // don't begin with a slash are refused too.
  const Case cases[] = {
      {"/var/mobile/Library/Preferences/x.plist", "/srv/device/var/mobile/Library/Preferences/x.plist"},
      {"/", "/srv/device"},
      {"//var//./mobile/", "/srv/device/var/mobile"},
      {"/var/tmp/../mobile", "/srv/device/var/mobile"},
      {"/..", std::nullopt},
      {"/var/../../etc/passwd", std::nullopt},
      {"var/mobile", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DeviceRoot::resolve(c.path), c.host) << c.path;
  // The explicit length keeps the NUL inside the string; built from the bare literal it would end
  // at "/a". C file calls stop at a NUL, so such a path would name a different file from the one
  // that was checked.
  EXPECT_EQ(DeviceRoot::resolve(std::string("/a\0b", 4)), std::nullopt);
}

TEST(DeviceRoot, WithoutARootNothingResolves) {
  DeviceRoot::set("");
  EXPECT_EQ(DeviceRoot::resolve("/var/mobile"), std::nullopt);
  // With no root set the write has to fail, not fall back to the host's own "/x".
  EXPECT_FALSE(NSFileManager::defaultManager()->writeAtomically("/x", {1}));
}

TEST(NSFileManager, CreatesReadsWritesAndRemoves) {
  TempDeviceRoot root;
  auto fm = NSFileManager::defaultManager();
  EXPECT_FALSE(fm->fileExistsAtPath("/var/mobile/a.txt"));
  std::string error;
  EXPECT_FALSE(fm->writeAtomically("/var/mobile/a.txt", {1, 2}, &error));  // no directory yet
  EXPECT_FALSE(error.empty());
  ASSERT_TRUE(fm->createDirectoryAtPath("/var/mobile"));
  EXPECT_TRUE(fm->createDirectoryAtPath("/var/mobile"));  // already there
  ASSERT_TRUE(fm->writeAtomically("/var/mobile/a.txt", {1, 2}, &error)) << error;
  EXPECT_TRUE(fm->fileExistsAtPath("/var/mobile/a.txt"));
  EXPECT_EQ(fm->contentsAtPath("/var/mobile/a.txt"), (std::vector<std::uint8_t>{1, 2}));
  struct stat st{};
  ASSERT_EQ(::stat(root.host("/var/mobile/a.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // a new file is the owner's alone
  ::chmod(root.host("/var/mobile/a.txt").c_str(), 0644);
  // The mode was just changed to 0644, which differs from the 0600 of a new file, so the check
  // below can tell a kept mode from a default one.
  ASSERT_TRUE(fm->writeAtomically("/var/mobile/a.txt", {3}));
  ASSERT_EQ(::stat(root.host("/var/mobile/a.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);  // a replaced file keeps its permissions
  EXPECT_EQ(fm->contentsAtPath("/var/mobile/a.txt"), (std::vector<std::uint8_t>{3}));
  EXPECT_EQ(fm->contentsAtPath("/var/mobile"), std::nullopt);  // a directory is no file

  EXPECT_TRUE(fm->removeItemAtPath("/var/mobile/a.txt"));
  EXPECT_FALSE(fm->removeItemAtPath("/var/mobile/a.txt"));  // nothing left to remove
  EXPECT_FALSE(fm->fileExistsAtPath("/var/mobile/a.txt"));
  // "/" resolves to the root directory itself, so resolving alone would let this through and
  // removal needs its own refusal. "/../.." already fails to resolve.
  EXPECT_FALSE(fm->removeItemAtPath("/"));
  EXPECT_FALSE(fm->removeItemAtPath("/../.."));
  EXPECT_TRUE(std::filesystem::exists(root.path()));
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// Pairs of host path and problem, in the order reported. They live outside the fixture because the
// reporter is a free function with no fixture to write to.
std::vector<std::pair<std::string, std::string>> g_refusals;
void recordRefusal(const std::string& hostPath, const std::string& problem) { g_refusals.emplace_back(hostPath, problem); }

// A device root with the preference directory, and the refusals the platform reported.
class BadFiles : public ::testing::Test {
 public:
  void SetUp() override {
    g_refusals.clear();
    setRefusedFileReporter(&recordRefusal);
    fs::create_directories(root_.host(kDir));
  }
  // The reporter is taken out so that later tests don't add to the list. The outside directory is
  // not below the root, so it is removed here by itself; the error_code form keeps a failed
  // removal from throwing.
  void TearDown() override {
    setRefusedFileReporter(nullptr);
    std::error_code ec;
    fs::remove_all(outside(), ec);
  }
  std::string host(const std::string& devicePath) const { return root_.host(devicePath); }
  // A sibling of the root, not a child, yet its path begins with the root's whole path. Comparing
  // the two as plain strings would wrongly place it inside.
  std::string outside() const { return root_.path() + "-outside"; }
  void sparse(const std::string& devicePath, std::size_t size) const {
    std::ofstream(host(devicePath)) << "";
    fs::resize_file(host(devicePath), size);  // holes: no disk used, nothing to read
  }
  // Uses lstat, so a link shows up as a link and not as its target. When nothing is there it gives
  // 0, which passes neither S_ISREG nor S_ISCHR.
  static mode_t modeOf(const std::string& hostPath) {
    struct stat st{};
    return ::lstat(hostPath.c_str(), &st) == 0 ? st.st_mode : 0;
  }

  static constexpr const char* kDir = "/var/mobile/Library/Preferences";
  static constexpr const char* kFile = "/var/mobile/Library/Preferences/p.plist";
  TempDeviceRoot root_;
};

TEST_F(BadFiles, OnlyARegularFileWithinItsLimitIsRead) {
  using S = FileRead::Status;
  const std::string file = kFile;
  struct Case {
    const char* what;
    std::function<void(BadFiles&)> make;
    std::string path;
    std::size_t limit;
    S status;
    const char* problem;
  };
  // The limit is inclusive: with a limit of 10, a file of 10 bytes is read and one of 11 is
  // refused. An empty file counts as read, not as missing, and a path that runs through a regular
  // file counts as missing, not as refused.
  const Case cases[] = {
      {"a FIFO opens without waiting for a writer", [](BadFiles& t) { ::mkfifo(t.host(kFile).c_str(), 0644); }, file,
       kPropertyListFileLimit, S::Refused, "it is not a regular file"},
      {"a directory", [](BadFiles& t) { fs::create_directory(t.host(kFile)); }, file, kPropertyListFileLimit, S::Refused,
       "it is not a regular file"},
      {"a link to a device", [](BadFiles& t) { fs::create_symlink("/dev/zero", t.host(kFile)); }, file,
       kPropertyListFileLimit, S::Refused, "it is not a regular file"},
      {"one byte over the limit", [](BadFiles& t) { t.sparse(kFile, 11); }, file, 10, S::Refused,
       "it is larger than 10 bytes"},
      {"a gigabyte preference file", [](BadFiles& t) { t.sparse(kFile, std::size_t{1} << 30); }, file,
       kPropertyListFileLimit, S::Refused, "it is larger than 4 MiB"},
      {"exactly the limit", [](BadFiles& t) { t.sparse(kFile, 10); }, file, 10, S::Read, ""},
      {"an empty file", [](BadFiles& t) { t.sparse(kFile, 0); }, file, 10, S::Read, ""},
      {"nothing there", [](BadFiles&) {}, file, 10, S::Missing, ""},
      {"a file where a directory should be", [](BadFiles& t) { t.sparse(kFile, 1); }, file + "/x", 10, S::Missing, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case may have left a FIFO, a directory or a link under the same name, so the
    // directory is rebuilt. remove_all deletes a link itself and leaves its target, here
    // /dev/zero, alone.
    fs::remove_all(host(kDir));
    fs::create_directories(host(kDir));
    c.make(*this);
    FileRead read = readRegularHostFile(host(c.path), c.limit);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.problem, c.problem);
    // The host path is filled in whatever the outcome, so a caller can name the file even when it
    // was missing or refused.
    EXPECT_EQ(read.hostPath, host(c.path));
    if (read.ok()) {
      EXPECT_EQ(read.bytes.size(), fs::file_size(host(c.path)));
    }
  }
  EXPECT_TRUE(g_refusals.empty()) << "the readers that tell why leave the telling to their callers";
}

TEST_F(BadFiles, TheQuietReadersReadARefusedFileAsMissingAndReportItOnce) {
  ::mkfifo(host(kFile).c_str(), 0644);
  EXPECT_EQ(PlistReadDictionaryFromFile(kFile), nullptr);
  EXPECT_EQ(NSFileManager::defaultManager()->contentsAtPath(kFile), std::nullopt);
  EXPECT_EQ(readHostFile(host(kFile)), std::nullopt);
  // Three reads by three different readers, one report each.
  ASSERT_EQ(g_refusals.size(), 3u);
  for (const auto& [path, problem] : g_refusals) {
    EXPECT_EQ(path, host(kFile));
    EXPECT_EQ(problem, "it is not a regular file");
  }

  g_refusals.clear();
  // The FIFO has to go first: sparse() opens the name for writing, which on a FIFO would block
  // until something reads from it.
  fs::remove(host(kFile));
  sparse(kFile, kPropertyListFileLimit + 1);
  EXPECT_EQ(PlistReadDictionaryFromFile(kFile), nullptr);
  ASSERT_EQ(g_refusals.size(), 1u);
  EXPECT_EQ(g_refusals[0].second, "it is larger than 4 MiB");
  // The same size is no problem for a file of another kind.
  EXPECT_EQ(NSFileManager::defaultManager()->contentsAtPath(kFile)->size(), kPropertyListFileLimit + 1);

  g_refusals.clear();
  fs::remove(host(kFile));
  EXPECT_EQ(PlistReadDictionaryFromFile(kFile), nullptr);  // a missing file is no refusal
  EXPECT_TRUE(g_refusals.empty());
}

TEST_F(BadFiles, DevicePathsThatLeaveTheRootThroughALinkAreRefused) {
  fs::create_directories(outside() + "/prefs");
  std::ofstream(outside() + "/secret") << "x";
  // The fixture made this directory, and a symbolic link can't be created over an existing name.
  fs::remove_all(host("/var/mobile/Library/Preferences"));
  fs::create_symlink(outside() + "/prefs", host("/var/mobile/Library/Preferences"));
  fs::create_symlink(outside() + "/secret", host("/var/mobile/secret-link"));
  fs::create_directories(host("/var/kept"));
  fs::create_symlink("../kept", host("/var/mobile/inside"));  // a link that stays in the root

  auto fm = NSFileManager::defaultManager();
  std::string error;
  // The file itself doesn't exist yet; the link in its parent directory is enough to make the path
  // unresolvable.
  EXPECT_EQ(DeviceRoot::resolve(kFile), std::nullopt);
  EXPECT_FALSE(fm->writeAtomically(kFile, {1}, &error));
  EXPECT_NE(error.find("leads out of it"), std::string::npos) << error;
  EXPECT_FALSE(fm->createDirectoryAtPath("/var/mobile/Library/Preferences/sub"));
  EXPECT_TRUE(fs::is_empty(outside() + "/prefs")) << "nothing was written outside the root";

  // Now the file does exist behind the link, so the empty result below can't be put down to a
  // missing file.
  std::ofstream(outside() + "/prefs/p.plist") << "x";
  EXPECT_EQ(fm->contentsAtPath(kFile), std::nullopt);
  EXPECT_EQ(fm->contentsAtPath("/var/mobile/secret-link"), std::nullopt);
  // Just the two reads are reported. The failed resolve, write and directory creation above left
  // nothing in the list; the write tells its caller through the error string.
  ASSERT_EQ(g_refusals.size(), 2u);
  EXPECT_EQ(g_refusals[1].second, "it leads out of the device root through a symbolic link");

  // The link's target is taken relative to /var/mobile, so "../kept" is /var/kept and the byte
  // must turn up there.
  ASSERT_TRUE(fm->writeAtomically("/var/mobile/inside/a", {7}, &error)) << error;
  EXPECT_EQ(fm->contentsAtPath("/var/kept/a"), (std::vector<std::uint8_t>{7}));
  // Writing over the link to the outside file replaces the link, not the file.
  ASSERT_TRUE(fm->writeAtomically("/var/mobile/secret-link", {8}, &error)) << error;
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(host("/var/mobile/secret-link"))));
  std::ifstream secret(outside() + "/secret");
  // Still the old text, not the byte 8 just written through the link's name.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(secret), {}), "x");
}

// Links that stay in the root read like the file they name, whatever their form: relative, or an
// absolute host path back into the root (which the kernel's walk beneath the root will not follow).
TEST_F(BadFiles, DevicePathsThroughLinksThatStayInTheRootAreRead) {
  fs::create_directories(host("/var/kept"));
  std::ofstream(host("/var/kept/p.plist")) << "kept";
  // Relative to the directory that holds the link: two levels up from /var/mobile/Library is /var,
  // hence /var/kept.
  fs::create_symlink("../../kept", host("/var/mobile/Library/relative"));
  fs::create_symlink(host("/var/kept"), host("/var/mobile/Library/absolute"));
  fs::create_symlink(host("/var/kept/p.plist"), host(kFile));
  const std::vector<std::uint8_t> kept{'k', 'e', 'p', 't'};
  for (const char* path : {"/var/mobile/Library/relative/p.plist", "/var/mobile/Library/absolute/p.plist", kFile}) {
    const FileRead read = readDeviceFile(path, kPropertyListFileLimit);
    EXPECT_EQ(read.status, FileRead::Status::Read) << path << ": " << read.problem;
    EXPECT_EQ(read.bytes, kept) << path;
    // The result carries the path that was asked for, not the place the links lead to.
    EXPECT_EQ(read.hostPath, host(path));
  }
  EXPECT_EQ(readDeviceFile("/var/mobile/Library/absolute/none", kPropertyListFileLimit).status, FileRead::Status::Missing);
}

TEST_F(BadFiles, TheWriterTakesOnlyARegularFilesModeAndNeverItsSetIdBits) {
  // Ten bytes including the newline, which the size check at the end relies on. The name only
  // starts like outside(), so TearDown doesn't remove it and the test does so itself.
  std::ofstream(outside() + "-program") << "#!/bin/sh\n";
  struct Case {
    const char* what;
    std::function<void(BadFiles&)> make;
    mode_t expected;
  };
  // Only a regular file under the name itself hands on its mode, less the set-id bits: 06755
  // becomes 0755. For a link or a FIFO the mode is that of a new file, 0600, whatever the target's
  // mode is.
  const Case cases[] = {
      {"a new file", [](BadFiles&) {}, 0600},
      {"a shared regular file", [](BadFiles& t) { t.sparse(kFile, 1), ::chmod(t.host(kFile).c_str(), 0644); }, 0644},
      {"a setuid regular file", [](BadFiles& t) { t.sparse(kFile, 1), ::chmod(t.host(kFile).c_str(), 06755); }, 0755},
      {"a link to a world-writable device", [](BadFiles& t) { fs::create_symlink("/dev/null", t.host(kFile)); }, 0600},
      {"a link to a setuid program",
       [](BadFiles& t) {
         ::chmod((t.outside() + "-program").c_str(), 04755);
         fs::create_symlink(t.outside() + "-program", t.host(kFile));
       },
       0600},
      {"a FIFO", [](BadFiles& t) { ::mkfifo(t.host(kFile).c_str(), 0666); }, 0600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(host(kFile));
    c.make(*this);
    std::string error;
    ASSERT_TRUE(writeHostFileAtomically(host(kFile), {1, 2}, &error)) << error;
    // modeOf doesn't follow links, so this also shows that a link or FIFO was replaced by a real
    // file.
    EXPECT_TRUE(S_ISREG(modeOf(host(kFile))));
    EXPECT_EQ(modeOf(host(kFile)) & 07777, c.expected);
  }
  EXPECT_TRUE(S_ISCHR(modeOf("/dev/null")));
  EXPECT_EQ(modeOf(outside() + "-program") & 07777, 04755u);
  EXPECT_EQ(fs::file_size(outside() + "-program"), 10u) << "the program a link named is untouched";
  fs::remove(outside() + "-program");
}

TEST_F(BadFiles, AWriteRemovesTheLeftoversOfWritersThatDiedAndNothingElse) {
  const std::string dir = host(kDir);
  // A temporary name is a dot, the target's name, another dot and six letters or digits. Each name
  // in the second list breaks one part of that: a suffix of three or seven characters, another
  // target, no leading dot, or a hyphen in the suffix.
  const std::vector<std::string> leftovers = {".p.plist.Ab12Cd", ".p.plist.zzzzzz"};
  const std::vector<std::string> others = {".p.plist.tmp", ".p.plist.Ab12Cd7", ".q.plist.Ab12Cd", "p.plist.Ab12Cd",
                                           ".p.plist.Ab-2Cd"};
  for (const auto& name : leftovers) std::ofstream(dir + "/" + name) << "half";
  for (const auto& name : others) std::ofstream(dir + "/" + name) << "other";
  fs::create_directory(dir + "/.p.plist.Dir123");  // not a file a writer makes
  // One writer still at work: its temporary file is locked until its rename.
  std::ofstream(dir + "/.p.plist.Busy12") << "half";
  // A flock belongs to the open file description, so the writer's own attempt through a separate
  // open conflicts with it even within one process.
  const int busy = ::open((dir + "/.p.plist.Busy12").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(busy, LOCK_EX), 0);

  std::string error;
  ASSERT_TRUE(writeHostFileAtomically(host(kFile), {1}, &error)) << error;
  for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(dir + "/" + name)) << name;
  for (const auto& name : others) EXPECT_TRUE(fs::exists(dir + "/" + name)) << name;
  EXPECT_TRUE(fs::exists(dir + "/.p.plist.Dir123"));
  EXPECT_TRUE(fs::exists(dir + "/.p.plist.Busy12"));
  ::close(busy);
  // Closing the descriptor released the lock, so the next write to the same target may clear the
  // file it had to leave before.
  ASSERT_TRUE(writeHostFileAtomically(host(kFile), {2}, &error)) << error;
  EXPECT_FALSE(fs::exists(dir + "/.p.plist.Busy12")) << "its writer has gone";
}

}  // namespace
