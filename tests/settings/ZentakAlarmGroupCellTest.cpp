// The alarm example row: its wording for each stored style at a fixed time, and its frame.
#include "ZentakAlarmGroupCell.h"

#include "CellsFixture.h"
#include "uikit/UILabel.h"

#include <string>

namespace {

id integer(std::int64_t v) { return NSNumber::withInteger(v); }

// The example reads the time of day as if it were a remaining time: at 14:05 it says 14 hours and
// 5 minutes.
const std::string kShortAt1405 = "Alarm ETA example:\n14 hours 5 minutes";
const std::string kLongAt1405 = "Alarm ETA example:\n14 hours and 5 minutes left";

class ZentakAlarmGroupCellTest : public CellsFixture {
 protected:
  // The example label of a new row: the last view the cell adds.
  UILabelRef showExample() {
    showRows({"ZentakAlarmGroupCell"});
    auto cell = cellAt<ZentakAlarmGroupCell>(0);
    // A missing or empty cell gives null, which the tests assert on before they read the label.
    if (!cell || cell->subviews().empty()) return nullptr;
    return std::dynamic_pointer_cast<UILabel>(cell->subviews().back());
  }
};

TEST_F(ZentakAlarmGroupCellTest, TheStoredStyleChoosesTheWording) {
  const struct {
    const char* name;
    bool file;
    id style;
    // Refers to one of the two constants above, which outlive the table.
    const std::string& text;
  } cases[] = {
      {"no file", false, nullptr, kShortAt1405},
      {"no key", true, nullptr, kShortAt1405},
      {"short", true, integer(0), kShortAt1405},
      {"long", true, integer(1), kLongAt1405},
      {"any other number is long", true, integer(2), kLongAt1405},
      {"a negative number too", true, integer(-1), kLongAt1405},
      {"a fraction below one is 0", true, NSNumber::withDouble(0.5), kShortAt1405},
      {"not a number reads as missing", true, NSStr("1"), kShortAt1405},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    removePrefs();
    if (c.file) {
      // The unrelated key keeps the dictionary from being empty when there is no style, so "no
      // key" tests a real file that lacks just this value.
      NSDictionary::Storage prefs = {{"isAlarmEta", NSNumber::withBool(true)}};
      if (c.style) prefs["alarmEtaStyle"] = c.style;
      writePrefs(prefs, PlistFormat::XML);
    }
    const auto label = showExample();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textOrEmpty(), c.text);
  }
}

// The hour and the minute are those of the device's time zone; the text is made once.
TEST_F(ZentakAlarmGroupCellTest, TheTimeIsTheDevicesAtCreation) {
  writePrefs({{"alarmEtaStyle", integer(1)}}, PlistFormat::Binary);
  // Kolkata is 5 hours 30 minutes ahead of UTC, so 14:05 becomes 19:35. The zone is set before the
  // row is made, because the text is composed then.
  ASSERT_TRUE(NSTimeZone::setDefaultTimeZone("Asia/Kolkata"));
  const auto label = showExample();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->textOrEmpty(), "Alarm ETA example:\n19 hours and 35 minutes left");

  // The step passes midnight, so the hour must wrap round to 4 and not go on to 28.
  clock_->set(kStart + 9 * 3600 + 60);  // 04:36 the next morning
  writePrefs({{"alarmEtaStyle", integer(0)}}, PlistFormat::Binary);
  // Both the time and the style have changed by now. Running the loop for a second gives a timer
  // or a notification the chance to act, and the old label must still keep its text.
  runFor(1);
  EXPECT_EQ(label->textOrEmpty(), "Alarm ETA example:\n19 hours and 35 minutes left");
  const auto next = showExample();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->textOrEmpty(), "Alarm ETA example:\n4 hours 36 minutes");
}

TEST_F(ZentakAlarmGroupCellTest, TheLabelOnPhonesAndTablets) {
  const struct {
    NSInteger idiom;
    CGRect frame;
  } devices[] = {
      {UIUserInterfaceIdiomPhone, CGRectMake(0, 0, 320, 44)},  // the new cell's own frame
      {UIUserInterfaceIdiomPad, CGRectMake(0, 0, 640, 50)},    // twice its width
  };
  for (const auto& d : devices) {
    SCOPED_TRACE(d.idiom);
    // The device kind has to be set before the row is made, so that the new cell sees it when it
    // lays out its label.
    setDevice(d.idiom);
    const auto label = showExample();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->frame(), d.frame);
    EXPECT_EQ(label->textAlignment(), NSTextAlignmentCenter);
    EXPECT_EQ(label->numberOfLines(), 2);
    EXPECT_EQ(label->textColor()->describe(), UIColor::darkGrayColor()->describe());
    EXPECT_EQ(label->textOrEmpty(), kShortAt1405);
    EXPECT_EQ(cellAt<ZentakAlarmGroupCell>(0)->backgroundColor()->describe(), UIColor::clearColor()->describe());
  }
}

}  // namespace
