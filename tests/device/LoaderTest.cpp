/*
 * These tests run the injection loader against a temporary device root and check which libraries
 * load, in what order, and what is said about those that do not. Filter tables are checked first
 * on their own, as property lists built in memory and matched against one fixed target. The
 * fixture then fills a DynamicLibraries directory with copies of one real test library, calls the
 * loader, and compares its records and error text with the lines the library's initialiser wrote
 * to g_log. That log belongs to the whole process, so it is emptied before each fixture test. The
 * last test calls the checked open directly, without the loader.
 */
#include "loader/InjectionLoader.h"
#include "loader/CheckedFile.h"

#include "DeviceRootTest.h"

#include "foundation/Bundle.h"
#include "foundation/DeviceFiles.h"
#include "foundation/PropertyList.h"
#include "foundation/RunLoop.h"
#include "runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <link.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace zk::device;
namespace fs = std::filesystem;

namespace {

// The host class the test library writes to at load.
std::vector<std::string> g_log;
// The test library finds this class by the string "TestHostLog" and sends it append: and
// hasStarted, so the class name and both selectors must stay as the library spells them.
class TestHostLog : public Object {
 public:
  using Object::Object;
  // Text that is not a string is logged as "?", so a bad message still leaves an entry and an
  // expectation that the log is empty would notice it.
  static void append(Class, id text) { g_log.push_back(stringOf(text).value_or("?")); }
  // The answer is fixed, which is why the initialiser's line in these tests reads host-started=no.
  static bool hasStarted(Class) { return false; }
  // The function-local static builds the class once, at the first call, and later calls return the
  // same one.
  static Class staticClass() {
    static const Class cls = ClassBuilder<TestHostLog>("TestHostLog", Object::staticClass())
                                 .classMethod<&TestHostLog::append>("append:")
                                 .classMethod<&TestHostLog::hasStarted>("hasStarted")
                                 .done();
    return cls;
  }
};
ZK_REGISTER_CLASS(TestHostLog)

NSArrayRef strings(std::vector<std::string> items) {
  std::vector<id> out;
  for (auto& s : items) out.push_back(NSStr(s));
  return NSArray::make(out);
}

// Wraps the rules in the outer dictionary the loader reads, so each case spells out only what
// stands under Filter. An empty argument gives a Filter with no rules, which is a different case
// from having no Filter key.
id filterPlist(NSDictionary::Storage filter) {
  return NSDictionary::make({{"Filter", NSDictionary::make(std::move(filter))}});
}

// The one target the filters are matched against. It carries two bundle identifiers, its own and a
// framework's, so a Bundles rule can match through either. Its hasClass knows SBIconView alone,
// which keeps the Classes cases independent of what the runtime has registered.
LoadTarget board() {
  LoadTarget t;
  t.bundleIdentifiers = {"com.apple.springboard", "com.apple.UIKit"};
  t.executableName = "SpringBoard";
  t.hasClass = [](const std::string& name) { return name == "SBIconView"; };
  return t;
}

// One row of the table: the property list, how it must be classified, and whether it then matches
// board().
struct FilterCase {
  const char* what;
  id plist;
  SubstrateFilter::Kind kind;
  bool matches;
};

// Within one key a single matching entry is enough, while separate keys must all match unless Mode
// is Any. With Bundles naming com.apple.mobiletimer and Executables naming SpringBoard, the first
// fails and the second passes: the result is true under Any and false under All. A list or
// dictionary of the wrong shape is Unreadable and matches nothing, whereas a missing Filter key
// means Everywhere.
TEST(SubstrateFilter, RulesMatchAsTheInjectorHasThem) {
  using K = SubstrateFilter::Kind;
  const FilterCase cases[] = {
      {"no Filter key", NSDictionary::make({}), K::Everywhere, true},
      {"own bundle", filterPlist({{"Bundles", strings({"com.apple.mobiletimer", "com.apple.springboard"})}}), K::Rules, true},
      {"declared framework bundle", filterPlist({{"Bundles", strings({"com.apple.UIKit"})}}), K::Rules, true},
      {"other bundle", filterPlist({{"Bundles", strings({"com.apple.mobiletimer"})}}), K::Rules, false},
      {"executable", filterPlist({{"Executables", strings({"SpringBoard"})}}), K::Rules, true},
      {"other executable", filterPlist({{"Executables", strings({"MobileTimer"})}}), K::Rules, false},
      {"class present", filterPlist({{"Classes", strings({"AlarmViewController", "SBIconView"})}}), K::Rules, true},
      {"class absent", filterPlist({{"Classes", strings({"AlarmViewController"})}}), K::Rules, false},
      {"every key must match", filterPlist({{"Bundles", strings({"com.apple.springboard"})},
                                            {"Executables", strings({"MobileTimer"})}}), K::Rules, false},
      {"every key matches", filterPlist({{"Bundles", strings({"com.apple.springboard"})},
                                         {"Classes", strings({"SBIconView"})}}), K::Rules, true},
      {"Mode Any: one is enough", filterPlist({{"Bundles", strings({"com.apple.mobiletimer"})},
                                               {"Executables", strings({"SpringBoard"})},
                                               {"Mode", NSStr("Any")}}), K::Rules, true},
      {"Mode Any: none matches", filterPlist({{"Bundles", strings({"com.apple.mobiletimer"})}, {"Mode", NSStr("Any")}}),
       K::Rules, false},
      {"another Mode means every key", filterPlist({{"Bundles", strings({"com.apple.mobiletimer"})},
                                                    {"Executables", strings({"SpringBoard"})},
                                                    {"Mode", NSStr("All")}}), K::Rules, false},
      {"empty list matches nothing", filterPlist({{"Bundles", strings({})}}), K::Rules, false},
      {"filter without a rule", filterPlist({}), K::Unreadable, false},
      {"Filter not a dictionary", NSDictionary::make({{"Filter", strings({"com.apple.springboard"})}}), K::Unreadable, false},
      {"Bundles not a list", filterPlist({{"Bundles", NSStr("com.apple.springboard")}}), K::Unreadable, false},
      {"a rule holding a number", filterPlist({{"Bundles", NSArray::make({NSNumber::withInteger(1)})}}), K::Unreadable, false},
      {"Mode not a string", filterPlist({{"Bundles", strings({"com.apple.springboard"})}, {"Mode", NSNumber::withBool(true)}}),
       K::Unreadable, false},
      {"root not a dictionary", strings({"Filter"}), K::Unreadable, false},
      {"not a property list", nullptr, K::Unreadable, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SubstrateFilter f = SubstrateFilter::fromPropertyList(c.plist);
    // The kind is checked beside the match because Unreadable and an unmatched Rules filter both
    // answer false, and only the kind tells them apart.
    EXPECT_EQ(f.kind(), c.kind);
    EXPECT_EQ(f.matches(board()), c.matches);
  }
}

// With hasClass left unset the filter has to consult the runtime. TestHostLog is registered in
// this test program, so it is found, and the second filter shows that an unknown name is refused,
// not accepted by default.
TEST(SubstrateFilter, ClassesRuleAsksTheRuntimeByDefault) {
  SubstrateFilter f = SubstrateFilter::fromPropertyList(filterPlist({{"Classes", strings({"TestHostLog"})}}));
  LoadTarget t;  // no hasClass of its own
  EXPECT_TRUE(f.matches(t));
  SubstrateFilter g = SubstrateFilter::fromPropertyList(filterPlist({{"Classes", strings({"NoSuchClassHere"})}}));
  EXPECT_FALSE(g.matches(t));
}

// A device root with a DynamicLibraries directory that the test fills.
class LoaderTest : public DeviceRootTest {
 protected:
  // The base SetUp runs first because dir_ is built from root_. The mode is set explicitly since
  // create_directories obeys the umask: under umask 002 the directory would come out as 0775,
  // which the loader refuses as writable by other users.
  void SetUp() override {
    DeviceRootTest::SetUp();
    dir_ = root_ + "/Library/MobileSubstrate/DynamicLibraries";
    fs::create_directories(dir_);
    fs::permissions(dir_, fs::perms(0755));
    NSBundle::setMainBundle(NSBundle::make("com.apple.springboard"));
    setMainThreadToCurrent();
    g_log.clear();
  }

  // Each name gets its own copy of the library. The dynamic linker recognises an already loaded
  // file by its device and inode, so a hard link to one file would not run the initialiser a
  // second time. The mode is set again so that the result does not depend on how the built library
  // was installed.
  void library(const std::string& name) {
    fs::copy_file(ZK_TESTLIB_PATH, dir_ + "/" + name + ".dylib");
    fs::permissions(dir_ + "/" + name + ".dylib", fs::perms(0755));
  }
  // The temporary stream is closed at the end of the statement, so the contents are on disk before
  // a following load() reads them.
  void text(const std::string& file, const std::string& contents) { std::ofstream(dir_ + "/" + file) << contents; }
  // Writes the filter beside the library under the same base name, which is how the loader pairs
  // Name.plist with Name.dylib. A failed ASSERT here leaves only this helper; the calling test
  // goes on.
  void filter(const std::string& name, id plist) {
    auto bytes = PlistSerialize(plist, PlistFormat::XML);
    ASSERT_TRUE(bytes);
    std::ofstream(dir_ + "/" + name + ".plist", std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  }
  // Runs the loader once over dir_ for board(). Passing no string discards the error text, for
  // tests that look at the records alone.
  std::vector<LoadRecord> load(std::string* errors = nullptr) {
    std::ostringstream err;
    auto records = loadInjectedLibraries(dir_, board(), err);
    if (errors) *errors = err.str();
    return records;
  }
  // Searches for a part of an entry, so a test can name the piece it cares about and leave out the
  // rest of the initialiser's line.
  bool logged(const std::string& part) const {
    for (auto& l : g_log)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  std::string dir_;
};

// Matching is created first but Anywhere comes first in the records, so the order is by name and
// not by creation. A skipped library still gets a record, while README gets none: five names
// without the plists, four records.
TEST_F(LoaderTest, LoadsWhatTheFilterNamesInNameOrderAndSkipsTheRest) {
  library("Matching");
  filter("Matching", filterPlist({{"Bundles", strings({"com.apple.springboard"})}}));
  library("Elsewhere");
  filter("Elsewhere", filterPlist({{"Bundles", strings({"com.apple.mobiletimer"})}}));
  library("Anywhere");  // no filter plist: everywhere
  library("NoFilterKey");
  filter("NoFilterKey", NSDictionary::make({{"Other", NSStr("x")}}));
  text("README", "not a library");

  auto records = load();
  // This is an ASSERT because the lines below index the vector and would read past its end if
  // there were fewer records.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].describe(), "library Anywhere.dylib state=loaded");
  EXPECT_EQ(records[1].describe(), "library Elsewhere.dylib state=skipped");
  EXPECT_EQ(records[2].describe(), "library Matching.dylib state=loaded");
  EXPECT_EQ(records[3].describe(), "library NoFilterKey.dylib state=loaded");
  // Each initialiser ran at load, found the host class by name, on the loading thread.
  EXPECT_TRUE(logged("testlib Matching.dylib init #1 in com.apple.springboard host-started=no main-thread=yes"));
  // The #1 comes from a counter file the library keeps for each pair of library name and bundle,
  // so it also shows that the initialiser had not run before in this root.
  EXPECT_TRUE(logged("testlib Anywhere.dylib init #1"));
  EXPECT_FALSE(logged("Elsewhere.dylib"));
}

// Broken sorts before Working, so the failure happens while a library is still waiting to be
// loaded.
TEST_F(LoaderTest, AFailedLoadIsReportedAndTheNextLibraryStillLoads) {
  text("Broken.dylib", "this is not a shared object");
  library("Working");
  std::string errors;
  auto records = load(&errors);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].state, LoadRecord::State::Failed);
  EXPECT_NE(errors.find("cannot load Broken.dylib"), std::string::npos) << errors;
  EXPECT_EQ(records[0].detail.find(root_), std::string::npos) << "the reason names the library without the root";
  EXPECT_EQ(records[1].state, LoadRecord::State::Loaded);
  EXPECT_TRUE(logged("testlib Working.dylib init #1"));
}

// The text would name the right bundle if it were read as OpenStep, but the filter counts as
// unreadable. The library must then stay out, and not be treated as one with no filter, which
// would load everywhere.
TEST_F(LoaderTest, AnUnreadableFilterLoadsNothing) {
  library("Garbled");
  text("Garbled.plist", "{ Filter = { Bundles = ( \"com.apple.springboard\" ); }; }");  // OpenStep text
  std::string errors;
  auto records = load(&errors);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].state, LoadRecord::State::BadFilter);
  EXPECT_NE(errors.find("Garbled.dylib"), std::string::npos);
  EXPECT_TRUE(g_log.empty());
}

// A writable library is refused by itself and keeps a record, while a writable directory stops the
// whole load and leaves no records.
TEST_F(LoaderTest, RefusesLibrariesOthersCouldHaveReplaced) {
  library("Shared");
  fs::permissions(dir_ + "/Shared.dylib", fs::perms(0777));
  std::string errors;
  auto records = load(&errors);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].state, LoadRecord::State::Unsafe);
  EXPECT_TRUE(g_log.empty());

  // The library's mode is restored first, so the second refusal can come only from the directory.
  fs::permissions(dir_ + "/Shared.dylib", fs::perms(0755));
  fs::permissions(dir_, fs::perms(0777));
  EXPECT_TRUE(load(&errors).empty());
  EXPECT_NE(errors.find("writable by other users"), std::string::npos) << errors;
  EXPECT_TRUE(g_log.empty());
}

TEST_F(LoaderTest, NoDirectoryLoadsNothing) {
  fs::remove_all(dir_);
  EXPECT_TRUE(load().empty());
}

// The fault lies in a directory above dir_ while dir_ itself stays at 0755. In a sticky directory
// users cannot rename or delete entries that belong to others, so 01777 is accepted where 0777 is
// not.
TEST_F(LoaderTest, EveryDirectoryFromTheTopDownMustBeSafe) {
  library("Tweak");
  const std::string substrate = root_ + "/Library/MobileSubstrate";
  struct Case {
    const char* what;
    std::string directory;
    fs::perms mode;
    bool loads;
  };
  const Case cases[] = {
      {"a world-writable directory above", substrate, fs::perms(0777), false},
      {"a group-writable root", root_, fs::perms(0775), false},
      {"a sticky shared directory, as /tmp", substrate, fs::perms(01777), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::permissions(c.directory, c.mode);
    std::string errors;
    auto records = load(&errors);
    // The mode is put back before anything is checked, so each case starts with one changed
    // directory and a failed expectation cannot spoil the next case.
    fs::permissions(c.directory, fs::perms(0755));
    EXPECT_EQ(!records.empty(), c.loads);
    if (!c.loads) {
      EXPECT_NE(errors.find(c.directory + " is writable by other users; nothing is loaded from " + dir_),
                std::string::npos) << errors;
    }
  }
  EXPECT_EQ(g_log.size(), 1u);  // the one case that loaded
}

// The file loaded is the one opened and checked: the dynamic linker knows it by its descriptor.
TEST_F(LoaderTest, LoadsTheCheckedFileByItsDescriptorAndRefusesLinks) {
  library("Checked");
  const std::string elsewhere = root_ + "/elsewhere";
  fs::create_directories(elsewhere);
  fs::copy_file(ZK_TESTLIB_PATH, elsewhere + "/Linked.dylib");
  // The link leads to a loadable library, so only its being a link can explain the refusal.
  fs::create_symlink(elsewhere + "/Linked.dylib", dir_ + "/Linked.dylib");
  std::string errors;
  auto records = load(&errors);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].describe(), "library Checked.dylib state=loaded");
  EXPECT_EQ(records[1].describe(), "library Linked.dylib state=unsafe detail=\"Linked.dylib is a symbolic link\"");

  std::vector<std::string> loadedFrom;
  // A lambda must capture nothing to be passed as this C callback, so the vector travels through
  // the void pointer. Returning 0 continues the walk to the next loaded object.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        const std::string name = info->dlpi_name ? info->dlpi_name : "";
        std::error_code ec;
        // The linker's name for the library is only a descriptor path, and reading that link gives
        // the file behind it. The error_code overload yields an empty path if the link cannot be
        // read, where the other would throw through C code.
        if (name.starts_with("/proc/self/fd/"))
          static_cast<std::vector<std::string>*>(out)->push_back(fs::read_symlink(name, ec).string());
        return 0;
      },
      &loadedFrom);
  // Earlier tests of the same process have loaded theirs the same way.
  EXPECT_EQ(std::count(loadedFrom.begin(), loadedFrom.end(), dir_ + "/Checked.dylib"), 1);
}

// Each thing sits where the filter belongs, beside a library that would otherwise load. Opening a
// FIFO for reading normally waits for a writer, so the first case would hang here if the loader
// opened it that way.
TEST_F(LoaderTest, AFilterThatIsNoRegularFileOrTooLargeLoadsNothingAndSaysWhy) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* problem;
  };
  const Case cases[] = {
      {"a FIFO, which must not hang the loader", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); },
       "it is not a regular file"},
      {"a directory", [](const std::string& p) { fs::create_directory(p); }, "it is not a regular file"},
      {"a filter of 5 MiB",
       [](const std::string& p) {
         std::ofstream(p) << "";
         // Extending the file sets its size without writing the data: 5 << 20 is 5242880 bytes,
         // above the limit of 4194304.
         fs::resize_file(p, std::size_t{5} << 20);
       },
       "it is larger than 4 MiB"},
  };
  library("Tweak");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case left, directory or file alike; on the first round there is
    // nothing to remove and that is no error.
    fs::remove_all(dir_ + "/Tweak.plist");
    c.make(dir_ + "/Tweak.plist");
    std::string errors;
    auto records = load(&errors);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].state, LoadRecord::State::BadFilter);
    EXPECT_EQ(errors, "loader: not loading Tweak.dylib: the filter Tweak.plist: " + std::string(c.problem) + "\n");
  }
  EXPECT_TRUE(g_log.empty());
}

// The one checked open both loaders use: a descriptor for a file fit to run code from, else the
// path at fault and why.
TEST_F(LoaderTest, ACheckedOpenAnswersTheFileOrWhatIsAtFault) {
  struct Case {
    const char* what;
    std::function<void(const std::string& file)> make;
    std::string where;  // "": the file opens
    const char* why;
  };
  const std::string file = dir_ + "/Lib.dylib";
  const Case cases[] = {
      {"a file of this user's", [](const std::string& p) { std::ofstream(p) << "x"; }, "", ""},
      {"no file", [](const std::string&) {}, file, "cannot be opened"},
      {"a directory", [](const std::string& p) { fs::create_directory(p); }, file, "is not a regular file"},
      {"a link", [&](const std::string& p) { fs::create_symlink(root_, p); }, file, "is a symbolic link"},
      {"a file others may change",
       [](const std::string& p) {
         std::ofstream(p) << "x";
         // Mode 0646 gives write permission to others but not to the group; the directory case
         // below uses 0775, the reverse, and both have to be refused in the same words.
         fs::permissions(p, fs::perms(0646));
       },
       file, "is writable by other users"},
      {"its directory others may change",
       [&](const std::string& p) {
         std::ofstream(p) << "x";
         fs::permissions(dir_, fs::perms(0775));
       },
       fs::canonical(dir_).string(), "is writable by other users"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Restores the directory before the old file is removed and the next one made, since a case
    // may have changed its mode.
    fs::permissions(dir_, fs::perms(0755));
    fs::remove_all(file);
    c.make(file);
    const CheckedOpen opened = openCheckedFile(file);
    fs::permissions(dir_, fs::perms(0755));
    EXPECT_EQ(opened.ok(), c.where.empty());
    if (c.where.empty()) {
      // The descriptor is traced back to its path to show that it refers to the requested file.
      // Both sides are free of links, so a temporary directory reached through one does not upset
      // the comparison.
      EXPECT_EQ(fs::read_symlink(descriptorPath(opened.fd.get())), fs::canonical(file));
    } else {
      EXPECT_EQ(opened.problem(), c.where + " " + c.why);
    }
  }
  // When the directory is missing, the problem names the directory and not the file inside it.
  EXPECT_EQ(openCheckedFile(root_ + "/none/Lib.dylib").problem(), root_ + "/none does not exist");
}

}  // namespace
