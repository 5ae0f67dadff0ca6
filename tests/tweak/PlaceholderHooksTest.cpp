// The placeholder's progress announcement and the icon view's pass-through initialiser.
#include "Tweak.h"

#include "FakeHosts.h"
#include "TweakFixture.h"
#include "foundation/NotificationCenter.h"

#include <string>
#include <vector>

namespace {

class PlaceholderHooksTest : public TweakFixture {
 protected:
  void SetUp() override {
    TweakFixture::SetUp();
    fakes::registerHomeScreen();
    // The call list lives outside the fixture, so entries from an earlier test in the same process
    // would upset the exact comparisons below.
    fakes::g_hostCalls.clear();
    // Comes after the classes are registered, since hooks go only into classes that exist at this
    // moment.
    InitializeTweak();
  }
  // Each notification as the host's calls and the observer see them, in one order.
  void observe() {
    token_ = NSNotificationCenter::defaultCenter()->addObserverForName(
        "zentakProgressChanged", nullptr, [this](const NSNotification& note) {
          const NSDictionaryRef& info = note.userInfo();
          // A fatal assertion leaves just this lambda. The test body carries on and then fails on
          // the vectors too.
          ASSERT_NE(info, nullptr);
          EXPECT_EQ(note.object(), nullptr);
          placeholders_.push_back(info->objectForKey("placeholder"));
          entries_.push_back(info->count());
          // The observer writes into the host's own list, so a single comparison covers both the
          // calls and their order.
          fakes::g_hostCalls.push_back("notified " + stringOf(info->objectForKey("bundleID")).value_or("(none)"));
        });
  }
  id token_;
  std::vector<id> placeholders_;
  std::vector<std::size_t> entries_;
};

TEST_F(PlaceholderHooksTest, EachProgressChangeIsAnnouncedAfterTheHostsHandling) {
  observe();
  auto placeholder = fakes::make("SBApplicationPlaceholder");
  placeholder->answer("applicationBundleID", NSStr("com.example.maps"));
  send(placeholder, "_progressChanged"_sel);
  send(placeholder, "_progressChanged"_sel);
  EXPECT_EQ(fakes::g_hostCalls, (std::vector<std::string>{"progressChanged com.example.maps", "notified com.example.maps",
                                                           "progressChanged com.example.maps", "notified com.example.maps"}));
  EXPECT_EQ(placeholders_, (std::vector<id>{placeholder, placeholder}));
  // Two entries are the placeholder and its bundleID.
  EXPECT_EQ(entries_, (std::vector<std::size_t>{2, 2}));
}

TEST_F(PlaceholderHooksTest, APlaceholderWithoutAnIdentifierIsAnnouncedWithoutOne) {
  observe();
  auto placeholder = fakes::make("SBApplicationPlaceholder");
  send(placeholder, "_progressChanged"_sel);
  EXPECT_EQ(fakes::g_hostCalls, (std::vector<std::string>{"progressChanged (none)", "notified (none)"}));
  EXPECT_EQ(placeholders_, std::vector<id>{placeholder});
  // The bundleID key is left out altogether: the count drops from 2 to 1.
  EXPECT_EQ(entries_, std::vector<std::size_t>{1});
}

TEST_F(PlaceholderHooksTest, WithoutAnObserverOnlyTheHostActs) {
  auto placeholder = fakes::make("SBApplicationPlaceholder");
  placeholder->answer("applicationBundleID", NSStr("com.example.maps"));
  send(placeholder, "_progressChanged"_sel);
  // The hook still calls the host's implementation once, and the announcement leaves no trace when
  // nobody listens.
  EXPECT_EQ(fakes::g_hostCalls, std::vector<std::string>{"progressChanged com.example.maps"});
}

TEST_F(PlaceholderHooksTest, TheDefaultSizeInitialiserGivesWhatTheHostGives) {
  // Allocation and initialisation are sent separately so that the result can be compared with the
  // allocated object itself.
  id allocated = send<id>(objc_getClass("SBIconView"), "alloc"_sel);
  id made = send<id>(allocated, "initWithDefaultSize"_sel);
  EXPECT_EQ(made, allocated);
  EXPECT_EQ(std::static_pointer_cast<UIView>(made)->frame(), CGRectMake(0, 0, 60, 74));
  // A single entry shows that the hook passes the call on exactly once.
  EXPECT_EQ(fakes::g_hostCalls, std::vector<std::string>{"initWithDefaultSize"});
}

}  // namespace
