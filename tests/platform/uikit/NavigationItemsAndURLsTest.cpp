/*
 * Checks the row of right-hand items on a navigation item, the URL schemes the application will
 * open, and the device's model name. The single-item and row setters work on the same row, so the
 * tests write through one and read through the other. The application and device are shared
 * objects, so the scheme test first sets the table it relies on.
 */
#include "uikit/UIApplication.h"
#include "uikit/UIDevice.h"
#include "uikit/UINavigationItem.h"

#include <gtest/gtest.h>

namespace {

// A nil row is returned as an empty vector, which hides the difference between the two. Checks for
// nil therefore send the selector directly.
std::vector<id> itemsOf(const id& navItem) {
  auto array = send<std::shared_ptr<NSArray>>(navItem, "rightBarButtonItems"_sel);
  return array ? array->items() : std::vector<id>{};
}

TEST(UINavigationItemTest, RightItemsStartAtTheRightEdgeAndTheFirstIsTheRightItem) {
  auto navItem = UINavigationItem::make("Alert Style");
  EXPECT_EQ(send<id>(navItem, "rightBarButtonItems"_sel), nullptr);

  auto preview = UIBarButtonItem::withTitle("Preview", UIBarButtonItemStyleBordered, nullptr, nullptr);
  auto swatch = UIBarButtonItem::withCustomView(UIView::make(CGRectMake(0, 0, 20, 20)));
  // Something that is not a bar button item has no place in the bar.
  send(navItem, "setRightBarButtonItems:"_sel, id(NSArray::make({preview, NSStr("stray"), swatch})));
  EXPECT_EQ(itemsOf(navItem), (std::vector<id>{preview, swatch}));
  // The first item of the row is also the single right item.
  EXPECT_EQ(send<id>(navItem, "rightBarButtonItem"_sel), preview);
  // A row of several items is described in brackets, while a single item, as further down, appears
  // without them.
  EXPECT_EQ(navItem->describe(), "title=\"Alert Style\" right=[\"Preview\",custom UIView]");

  // Each call replaces the row.
  auto another = UIBarButtonItem::withCustomView(UIView::make(CGRectMake(0, 0, 20, 20)));
  send(navItem, "setRightBarButtonItems:animated:"_sel, id(NSArray::make({preview, another})), true);
  EXPECT_EQ(itemsOf(navItem), (std::vector<id>{preview, another}));

  // The single item replaces the row with itself, and nil empties it.
  send(navItem, "setRightBarButtonItem:"_sel, id(swatch));
  EXPECT_EQ(itemsOf(navItem), (std::vector<id>{swatch}));
  EXPECT_EQ(navItem->describe(), "title=\"Alert Style\" right=custom UIView");
  send(navItem, "setRightBarButtonItem:"_sel, id{});
  EXPECT_EQ(send<id>(navItem, "rightBarButtonItems"_sel), nullptr);
  // The row is filled again first, so that passing nil to the row setter has something to clear.
  send(navItem, "setRightBarButtonItems:"_sel, id(NSArray::make({preview})));
  send(navItem, "setRightBarButtonItems:"_sel, id{});
  EXPECT_EQ(send<id>(navItem, "rightBarButtonItem"_sel), nullptr);
}

TEST(UIApplicationSchemesTest, TheSystemsOwnSchemesOpenWhateverTheHostsTableSays) {
  auto app = UIApplication::sharedApplication();
  // The table now holds just "cydia", and "https" is removed explicitly. The web, mail and store
  // schemes below must open all the same, while "tel" and "twitter" are in neither set and are
  // refused.
  app->setURLSchemes({"cydia"});
  app->removeURLScheme("https");
  struct Case {
    const char* url;
    bool canOpen;
  };
  const Case cases[] = {
      {"http://example.com/zentak.html", true},
      {"HTTPS://example.com/", true},
      {"mailto:support@example.com", true},
      {"itms://itunes.apple.com/app/id1", true},
      {"itms-apps://itunes.apple.com/app/id1", true},
      {"cydia://package/com.example", true},       // from the table
      {"tel:123", false},                          // left out of the table
      {"twitter://user?screen_name=Pellworth", false},
  };
  for (const auto& c : cases) {
    // Names the URL in the output if a case fails, as the cases share one expectation.
    SCOPED_TRACE(c.url);
    EXPECT_EQ(send<bool>(app, "canOpenURL:"_sel, id(NSURL::URLWithString(c.url))), c.canOpen);
  }
  EXPECT_TRUE(app->openURL(NSURL::URLWithString("mailto:support@example.com")));
  // The list holds one entry after the whole loop, so asking whether a URL can be opened does not
  // count as opening it.
  EXPECT_EQ(app->openedURLs(), (std::vector<std::string>{"mailto:support@example.com"}));
  app->declareURLScheme("tweetbot");
  // The scheme was declared in lower case and is asked for with a capital, so the lookup ignores
  // case.
  EXPECT_TRUE(app->canOpenScheme("Tweetbot"));
}

TEST(UIDeviceModelTest, TheLocalizedModelIsTheModelTheHostSets) {
  auto device = UIDevice::currentDevice();
  // One setter feeds both selectors; there is no separate localized name to keep in step.
  device->setModel("iPod touch");
  EXPECT_EQ(stringOf(send<id>(device, "localizedModel"_sel)), "iPod touch");
  EXPECT_EQ(stringOf(send<id>(device, "model"_sel)), "iPod touch");
}

}  // namespace
