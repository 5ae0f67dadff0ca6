/*
 * Runs one set of checks over two group cells that draw a dot in the colour of a stored index,
 * each with its own preference key, notification and picker. To check a stored colour, a test
 * writes the index, makes the cell or posts its notification, and reads the dot back, so the write
 * has to come first. The cells' notification handler is wrapped to count its runs by cell address,
 * in maps that last for the whole process while the counts are cleared for every test.
 */
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "ColorGroupCell.h"
#include "ColorScreenFixture.h"
#include "PercentTintColorGroupCell.h"
#include "TintPickerController.h"
#include "preferences/PSSpecifier.h"
#include "uikit/CALayer.h"
#include "uikit/UIDevice.h"

namespace {

// One parameter of the suite. The other cell's notification is held too, so that a test can show
// that this cell ignores it.
struct Twin {
  const char* className;
  const char* key;
  const char* notification;
  const char* otherNotification;
  const char* picker;
};
// GoogleTest finds this overload by argument lookup and prints the class name, not the raw bytes
// of the struct, when a test fails.
void PrintTo(const Twin& twin, std::ostream* out) { *out << twin.className; }

const Twin kTwins[] = {
    {"ColorGroupCell", "progressTintColor", "didChangeColor", "didChangePercentTintColor",
     "ProgressTintSettingsController"},
    {"PercentTintColorGroupCell", "percentOnIconTintColor", "didChangePercentTintColor", "didChangeColor",
     "PercentOnIconTintSettingsController"},
};

// How often each cell's handler has run: the handler is wrapped, once per class and process.
std::map<const Object*, int> g_handlerCalls;
// The handler each class had before it was wrapped, filled in by the hook call in SetUp.
std::map<Class, void (*)(Object*, SEL, id)> g_handlers;
// Counts first, then passes the call on to the original. The lookup uses the object's exact class,
// so that class must have been hooked itself.
void countingHandler(Object* self, SEL sel, id notification) {
  ++g_handlerCalls[self];
  callSlot(g_handlers[object_getClass(self)], self, sel, std::move(notification));
}

class ColorGroupCellTest : public ColorScreenFixture, public ::testing::WithParamInterface<Twin> {
 public:
  void SetUp() override {
    ColorScreenFixture::SetUp();
    const Class cls = objc_getClass(twin().className);
    ASSERT_NE(cls, nullptr);
    // Hooking a class a second time would store countingHandler as its own original, and the next
    // notification would recurse without end.
    if (!g_handlers.count(cls)) MSHookMessageEx(cls, "changedColor:"_sel, &countingHandler, &g_handlers[cls]);
    // Counts are keyed by address, and a cell of a later test may be given the address of a freed
    // one.
    g_handlerCalls.clear();
  }
  void TearDown() override {
    // The idiom belongs to the process-wide device, so the tablet test must not leave it set for
    // the next one.
    UIDevice::currentDevice()->setUserInterfaceIdiom(UIUserInterfaceIdiomPhone);
    ColorScreenFixture::TearDown();
  }
  const Twin& twin() const { return GetParam(); }
  PSSpecifierRef specifier() const {
    return PSSpecifier::fromDictionary(*NSDictionary::make(
        {{"cell", NSStr("PSGroupCell")}, {"label", NSStr("Colour")}, {"cellClass", NSStr(twin().className)}}));
  }
  // The caller gets the reference to the cell; the result is null if the class is not a
  // TintDotCell.
  std::shared_ptr<TintDotCell> makeCell() const {
    return std::dynamic_pointer_cast<TintDotCell>(
        PSTableCell::makeWithSpecifier(objc_getClass(twin().className), specifier()));
  }
  void store(std::int64_t index) { writePrefs({{twin().key, NSNumber::withInteger(index)}}, PlistFormat::XML); }
  static void post(const char* name) { NSNotificationCenter::defaultCenter()->postNotificationName(name, nullptr); }
  // Finds dots by size among the direct subviews, so a second dot left behind by a repeated setup
  // would be counted.
  static int dots(const TintDotCell& cell) {
    int count = 0;
    for (const auto& view : cell.subviews())
      if (view->frame().size == CGSizeMake(TintDotCell::kDotSize, TintDotCell::kDotSize)) ++count;
    return count;
  }
  static std::string dotColor(const TintDotCell& cell) { return colorOf(cell.colorView()->backgroundColor()); }
};

// Indexes 2 and 38 give a colour here. Index 0, both out-of-range values, a string in place of a
// number and the other cell's key all leave the dot without one.
TEST_P(ColorGroupCellTest, TheDotShowsTheStoredColourOrIsNotDrawn) {
  const struct {
    const char* name;
    std::function<void(ColorGroupCellTest&)> store;
    std::string color;  // "random" for any colour
  } cases[] = {
      {"no file", [](ColorGroupCellTest& t) { t.removePrefs(); }, "none"},
      {"black (default)", [](ColorGroupCellTest& t) { t.store(0); }, "none"},
      {"red", [](ColorGroupCellTest& t) { t.store(2); }, colorOf(UIColor::redColor())},
      {"random", [](ColorGroupCellTest& t) { t.store(38); }, "random"},
      {"beyond the colours", [](ColorGroupCellTest& t) { t.store(39); }, "none"},
      {"negative", [](ColorGroupCellTest& t) { t.store(-1); }, "none"},
      {"no number",
       [](ColorGroupCellTest& t) {
         // The text "2" is not taken for the number 2, which would have given red.
         t.writePrefs({{t.twin().key, NSStr("2")}}, PlistFormat::XML);
       },
       "none"},
      {"the other picker's key",
       [](ColorGroupCellTest& t) {
         t.writePrefs(
             {{t.twin().key == std::string("progressTintColor") ? "percentOnIconTintColor" : "progressTintColor",
               NSNumber::withInteger(2)}},
             PlistFormat::XML);
       },
       "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.store(*this);
    const auto cell = makeCell();
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->colorView(), nullptr);
    EXPECT_EQ(cell->colorView()->superview(), cell);  // on the cell itself, not its content view
    EXPECT_EQ(cell->colorView()->frame(), CGRectMake(280, 0, 15, 15));
    EXPECT_EQ(cell->colorView()->layer()->cornerRadius(), 8);
    // A random colour can't be predicted, so only its presence is checked.
    if (c.color == "random")
      EXPECT_NE(dotColor(*cell), "none");
    else
      EXPECT_EQ(dotColor(*cell), c.color);
    EXPECT_EQ(colorOf(cell->backgroundColor()), colorOf(UIColor::clearColor()));
    EXPECT_EQ(cell->reuseIdentifier(), "Cell");
    EXPECT_EQ(cell->textLabel()->textOrEmpty(), "Colour");
    // Prefs are null only without a file; an unusable value still leaves them loaded.
    EXPECT_EQ(cell->prefs() == nullptr, std::string(c.name) == "no file");
  }
}

TEST_P(ColorGroupCellTest, TheRowIsTwentyPointsHighAtAnyWidth) {
  const auto cell = makeCell();
  for (float width : {0.0f, 320.0f, 768.0f, 2000.0f})
    EXPECT_EQ(send<float>(cell, "preferredHeightForWidth:"_sel, width), 20);
}

TEST_P(ColorGroupCellTest, OnATabletTheDotStandsRightOfTheMiddle) {
  // Set before the cell is made, so that the cell is built for a tablet.
  UIDevice::currentDevice()->setUserInterfaceIdiom(UIUserInterfaceIdiomPad);
  const auto cell = makeCell();
  const CGFloat width = cell->bounds().size.width;
  // Derived from the cell's own width, so the check does not depend on how wide a new cell is.
  EXPECT_EQ(cell->colorView()->frame(), CGRectMake(width / 2 + 480, 0, 15, 15));
}

TEST_P(ColorGroupCellTest, EachNotificationOfItsPickerRecoloursTheOneDotOnce) {
  store(2);
  const auto cell = makeCell();
  // The stored index stays 2 throughout, so ten posts must give ten handler runs but still one red
  // dot.
  for (int i = 0; i < 10; ++i) post(twin().notification);
  EXPECT_EQ(g_handlerCalls[cell.get()], 10);
  EXPECT_EQ(dots(*cell), 1);
  EXPECT_EQ(dotColor(*cell), colorOf(UIColor::redColor()));

  store(4);
  post(twin().notification);
  EXPECT_EQ(g_handlerCalls[cell.get()], 11);
  EXPECT_EQ(dotColor(*cell), colorOf(UIColor::blueColor()));
  store(0);
  post(twin().notification);
  EXPECT_EQ(dotColor(*cell), "none");

  // The other picker's notification is not this cell's.
  store(3);
  // Green is stored by now, so a dot still without colour and a count still at 12 show that the
  // handler did not run.
  post(twin().otherNotification);
  EXPECT_EQ(g_handlerCalls[cell.get()], 12);
  EXPECT_EQ(dotColor(*cell), "none");

  // Initialised again, it still has one dot and one registration.
  send<id>(cell, "initWithSpecifier:"_sel, id(specifier()));
  // A doubled registration would take the count from 12 to 14 with this one post.
  post(twin().notification);
  EXPECT_EQ(g_handlerCalls[cell.get()], 13);
  EXPECT_EQ(dots(*cell), 1);
  EXPECT_EQ(dotColor(*cell), colorOf(UIColor::greenColor()));
}

TEST_P(ColorGroupCellTest, RandomIsDrawnAgainAtEveryNotification) {
  // The index is not written again, so a new colour can only come from a new draw in the handler.
  store(38);
  const auto cell = makeCell();
  const std::string first = dotColor(*cell);
  post(twin().notification);
  EXPECT_NE(dotColor(*cell), first);
  EXPECT_NE(dotColor(*cell), "none");
}

TEST_P(ColorGroupCellTest, APickInThePickerReachesTheDotAtOnce) {
  const auto cell = makeCell();
  const auto picker = push<TintPickerController>(twin().picker);
  // Row 2 is red, as index 2 is. The run loop isn't run between the tap and the checks, so the
  // notification has to arrive within the tap itself.
  ASSERT_TRUE(tapRow(*std::dynamic_pointer_cast<UITableView>(picker->viewIfLoaded()), 0, 2));
  EXPECT_EQ(g_handlerCalls[cell.get()], 1);
  EXPECT_EQ(dotColor(*cell), colorOf(UIColor::redColor()));
}

TEST_P(ColorGroupCellTest, AFreedCellNoLongerObserves) {
  store(2);
  auto cell = makeCell();
  // Kept only as a key into the counts; it is never dereferenced once the cell is gone.
  const Object* address = cell.get();
  const std::weak_ptr<TintDotCell> weak = cell;
  post(twin().notification);
  cell.reset();
  EXPECT_TRUE(weak.expired());  // the centre does not keep it
  post(twin().notification);
  // The one run is from the post before the release; a registration left behind would add another.
  EXPECT_EQ(g_handlerCalls[address], 1);
}

// The class name becomes the end of each test's name, which must be unique and free of
// punctuation.
INSTANTIATE_TEST_SUITE_P(Twins, ColorGroupCellTest, ::testing::ValuesIn(kTwins),
                         [](const ::testing::TestParamInfo<Twin>& info) { return std::string(info.param.className); });

}  // namespace
