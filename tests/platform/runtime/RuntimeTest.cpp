/*
 * Exercises the Objective-C style runtime: sending messages, looking up classes, adding methods,
 * hooking, instance variables, weak references and class objects. Most tests register a small C++
 * class with ClassBuilder, create an instance and compare what a send answers before and after a
 * change. Registered classes and hook slots are global to the process, so tests that change
 * methods build classes named after the running test, and their fixture empties the slots first.
 * Several sends are made before a change on purpose, so that a stale cached method would show.
 */
#include "runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands for a small struct returned by value. The defaulted comparison lets EXPECT_EQ check both
// members at once.
struct Point2 {
  float x;
  float y;
  bool operator==(const Point2&) const = default;
};

// A small host class written as a C++ class of the runtime, with a subclass.
class Counter : public Object {
 public:
  explicit Counter(Class cls) : Object(cls) {}
  static Class staticClass();
  // Another runtime class with the same methods, for tests that change methods: the tests of one
  // binary also run in one process, and must not find each other's hooks.
  static Class makeClass(const std::string& name);

  int value() const { return value_; }
  void setValue(int v) { value_ = v; }
  std::string name() const { return "counter"; }
  Point2 origin() const { return {1.5f, -2.0f}; }
  // Gives out a shared reference to this object, so the object must already be owned by a shared
  // pointer, as those from makeCounter are.
  id self() { return shared_from_this(); }
  double scaled(double factor) const { return value_ * factor; }

 private:
  // The starting value that tests compare with: a plain 7 from "value" means no hook or override
  // ran.
  int value_ = 7;
};

// Registers a class under the given name with the full set of Counter methods. The selector text
// has a colon for each argument, and the C++ signature of the member is what sends are checked
// against.
Class Counter::makeClass(const std::string& name) {
  return ClassBuilder<Counter>(name, Object::staticClass())
      .method<&Counter::value>("value")
      .method<&Counter::setValue>("setValue:")
      .method<&Counter::name>("name")
      .method<&Counter::origin>("origin")
      .method<&Counter::self>("self")
      .method<&Counter::scaled>("scaled:")
      .ivar<float>("_fraction")
      .ivar<BOOL>("_paused")
      .done();
}

Class Counter::staticClass() {
  static const Class cls = makeClass("Counter");
  return cls;
}

Class subCounterClass() {
  static const Class cls = ClassBuilder<Counter>("SubCounter", Counter::staticClass()).done();
  return cls;
}

// A class of its own for the running test, and a subclass of it.
std::string testName() { return testing::UnitTest::GetInstance()->current_test_info()->name(); }
// The name comes from the running test, so this can only be called while one runs, and a second
// call in the same test would ask for the same name again.
Class freshCounterClass() { return Counter::makeClass("Counter_" + testName()); }
// The subclass gets no methods of its own, so whatever it answers at first is inherited. Tests of
// adding and hooking on a subclass depend on that.
Class freshSubclass(Class base) { return ClassBuilder<Counter>(std::string(class_getName(base)) + "_sub", base).done(); }

// Creates the object by messages, as tweak code would: "alloc" goes to the class object and "init"
// to the new instance.
id makeCounter(Class cls = Counter::staticClass()) { return send<id>(send<id>(cls, "alloc"_sel), "init"_sel); }

TEST(Messaging, NilReceiverAnswersZeroForEveryKindOfResult) {
  id nil;
  EXPECT_EQ(send<int>(nil, "value"_sel), 0);
  EXPECT_EQ(send<double>(nil, "scaled:"_sel, 2.0), 0.0);
  // No class here has this selector, yet the send does not stop: a nil receiver is answered before
  // any lookup.
  EXPECT_FALSE(send<bool>(nil, "anything"_sel));
  EXPECT_EQ(send<id>(nil, "self"_sel), nullptr);
  EXPECT_EQ(send<std::string>(nil, "name"_sel), "");
  EXPECT_EQ(send<Point2>(nil, "origin"_sel), (Point2{0, 0}));
  send(nil, "setValue:"_sel, 3);  // a void message to nil does nothing
}

TEST(Messaging, SendReachesMemberImplementationsAndNarrowsResults) {
  id c = makeCounter();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(object_getClass(c), Counter::staticClass());
  EXPECT_EQ(send<int>(c, "value"_sel), 7);
  send(c, "setValue:"_sel, 42);
  EXPECT_EQ(send<int>(c, "value"_sel), 42);
  // The value was set to 42 just above, and 42 * 0.5 is 21.
  EXPECT_EQ(send<double>(c, "scaled:"_sel, 0.5), 21.0);
  EXPECT_EQ(send<Point2>(c, "origin"_sel), (Point2{1.5f, -2.0f}));
  // The method returns a plain id; asking for a Counter pointer narrows it to the same object
  // without a copy.
  auto typed = send<std::shared_ptr<Counter>>(c, "self"_sel);
  EXPECT_EQ(typed.get(), c.get());
}

TEST(Messaging, SelectorsAreInterned) {
  EXPECT_EQ(sel_registerName("value"), "value"_sel);
  // The colon is part of the name, so these are two selectors.
  EXPECT_NE(sel_registerName("value:"), "value"_sel);
  EXPECT_STREQ(sel_getName("setValue:"_sel), "setValue:");
}

TEST(MessagingDeath, UnknownSelectorStopsWithClassAndSelector) {
  id c = makeCounter();
  // The death check runs the send in a child process, so this test goes on afterwards. The pattern
  // is a regular expression, hence the escaped brackets.
  EXPECT_DEATH(send<int>(c, "missing"_sel), "-\\[Counter missing\\]: unrecognized selector");
}

TEST(MessagingDeath, MismatchedSignatureStopsWithBothSignatures) {
  id c = makeCounter();
  EXPECT_DEATH(send<float>(c, "value"_sel), "-\\[Counter value\\]: called as float.*implemented as int");
  // The literal 2.0 is a double and is not converted to the int the method takes; the types at the
  // call must match exactly.
  EXPECT_DEATH(send(c, "setValue:"_sel, 2.0), "called as void.*double.*implemented as void.*int");
}

TEST(Classes, LookupByNameAndKindOfTests) {
  // Building the subclass also registers Counter, which the lookup by name below needs when this
  // test runs alone.
  Class sub = subCounterClass();
  EXPECT_EQ(objc_getClass("Counter"), Counter::staticClass());
  EXPECT_EQ(objc_getClass("NoSuchClass"), nullptr);
  EXPECT_STREQ(class_getName(sub), "SubCounter");
  EXPECT_EQ(class_getSuperclass(sub), Counter::staticClass());
  id s = makeCounter(sub);
  EXPECT_TRUE(isKindOfClass(s, Counter::staticClass()));
  EXPECT_TRUE(isKindOfClass(s, sub));
  EXPECT_TRUE(isKindOfClass(s, Object::staticClass()));
  EXPECT_FALSE(isKindOfClass(makeCounter(), sub));
  // An unknown class name gives a null class, and nothing is of that kind. A nil object is of no
  // kind either.
  EXPECT_FALSE(isKindOfClass(s, objc_getClass("NoSuchClass")));
  EXPECT_FALSE(isKindOfClass(id{}, Counter::staticClass()));
  EXPECT_EQ(send<int>(s, "value"_sel), 7);  // inherited, built by the inherited factory
}

TEST(Classes, RespondsToSelectorFollowsTheChain) {
  id s = makeCounter(subCounterClass());
  EXPECT_TRUE(respondsToSelector(s, "value"_sel));
  // Counter does not register "init"; it is found further up, in the root class.
  EXPECT_TRUE(respondsToSelector(s, "init"_sel));
  EXPECT_FALSE(respondsToSelector(s, "missing"_sel));
  EXPECT_FALSE(respondsToSelector(id{}, "value"_sel));
  EXPECT_TRUE(send<bool>(s, "respondsToSelector:"_sel, "value"_sel));
}

int answer99(Object*, SEL) { return 99; }
int answer5(Object*, SEL) { return 5; }

TEST(AddMethod, KeepsAnExistingMethodAndOverridesAnInheritedOne) {
  Class base = freshCounterClass();
  Class sub = freshSubclass(base);
  id b = makeCounter(base);
  id s = makeCounter(sub);
  EXPECT_EQ(send<int>(s, "value"_sel), 7);  // warm the cache before the change
  // The class already has its own "value", so adding is refused and the old method stays.
  EXPECT_FALSE(class_addMethod(base, "value"_sel, &answer99));
  EXPECT_EQ(send<int>(b, "value"_sel), 7);
  // Here "value" is only inherited, so adding succeeds and overrides it for the subclass; the base
  // goes on answering 7.
  EXPECT_TRUE(class_addMethod(sub, "value"_sel, &answer99));
  EXPECT_EQ(send<int>(s, "value"_sel), 99);
  EXPECT_EQ(send<int>(b, "value"_sel), 7);
  EXPECT_TRUE(class_addMethod(base, "fresh"_sel, &answer5, "i@:"));
  // A method added to the base is at once visible through the subclass.
  EXPECT_EQ(send<int>(s, "fresh"_sel), 5);
  EXPECT_EQ(class_getInstanceMethod(base, "fresh"_sel)->types, "i@:");
}

// Two hooks stacked on one selector, each with its own slot.
int (*g_firstSlot)(Object*, SEL) = nullptr;
int (*g_secondSlot)(Object*, SEL) = nullptr;
// Runs the previous implementation and adds 100. With secondHook, which doubles, the result tells
// the order of stacking: (7 + 100) * 2 is 214, while the other order would give 7 * 2 + 100, or
// 114.
int firstHook(Object* self, SEL sel) { return callSlot(g_firstSlot, self, sel) + 100; }
int secondHook(Object* self, SEL sel) { return callSlot(g_secondSlot, self, sel) * 2; }

void (*g_setSlot)(Object*, SEL, int) = nullptr;
// Passes on v + 1, so the stored value shows that the hook ran and that its argument reached the
// original.
void setHook(Object* self, SEL sel, int v) { g_setSlot(self, sel, v + 1); }

// Returns float where "value" returns int, to be refused as a hook for it.
float floatHook(Object*, SEL) { return 0; }
float (*g_floatSlot)(Object*, SEL) = nullptr;

// Each test hooks classes of its own, with empty slots.
class Hooks : public testing::Test {
 protected:
  void SetUp() override {
    // The slots are globals shared by the tests of this fixture, and a pointer left from an
    // earlier test would hide a hook that failed to fill its slot.
    g_firstSlot = g_secondSlot = nullptr;
    g_setSlot = nullptr;
    g_floatSlot = nullptr;
  }
  // Must stay declared before sub_, since members are initialized in that order and sub_ is built
  // from this class.
  Class base_ = freshCounterClass();
  Class sub_ = freshSubclass(base_);
};

TEST_F(Hooks, OwnMethodIsReplacedAndTheSlotRunsThePrevious) {
  id c = makeCounter(base_);
  EXPECT_EQ(send<int>(c, "value"_sel), 7);
  MSHookMessageEx(base_, "value"_sel, &firstHook, &g_firstSlot);
  ASSERT_NE(g_firstSlot, nullptr);
  EXPECT_EQ(send<int>(c, "value"_sel), 107);
  // The second hook finds the first one in place, so its slot runs firstHook, whose own slot runs
  // the original.
  MSHookMessageEx(base_, "value"_sel, &secondHook, &g_secondSlot);
  EXPECT_EQ(send<int>(c, "value"_sel), 214);
  MSHookMessageEx(base_, "setValue:"_sel, &setHook, &g_setSlot);
  send(c, "setValue:"_sel, 1);
  // The first slot holds the original getter, so calling it directly goes past both hooks. It
  // reads 2 because setHook turned the 1 into 2.
  EXPECT_EQ(g_firstSlot(c.get(), "value"_sel), 2);  // the receiver and argument reached the original
}

TEST_F(Hooks, InheritedMethodIsHookedOnTheSubclassAlone) {
  id base = makeCounter(base_);
  id s = makeCounter(sub_);
  EXPECT_EQ(send<int>(s, "value"_sel), 7);
  // The subclass has no "value" of its own, so the hook is placed on the subclass and its slot
  // runs the inherited method.
  MSHookMessageEx(sub_, "value"_sel, &firstHook, &g_firstSlot);
  EXPECT_EQ(send<int>(s, "value"_sel), 107);
  EXPECT_EQ(send<int>(base, "value"_sel), 7);
  // The base still owns its method; the hook did not alter the entry the subclass inherited.
  EXPECT_EQ(class_getInstanceMethod(base_, "value"_sel)->owner, base_);
}

TEST_F(Hooks, MissingSelectorOrOtherSignatureLeavesEverythingAndTheSlotEmpty) {
  id c = makeCounter(base_);
  MSHookMessageEx(base_, "missing"_sel, &firstHook, &g_firstSlot);
  EXPECT_EQ(g_firstSlot, nullptr);
  EXPECT_FALSE(respondsToSelector(c, "missing"_sel));
  // The selector exists but the signature differs, so nothing is installed: the slot stays null
  // and "value" still answers 7.
  MSHookMessageEx(base_, "value"_sel, &floatHook, &g_floatSlot);
  EXPECT_EQ(g_floatSlot, nullptr);
  EXPECT_EQ(send<int>(c, "value"_sel), 7);
  // The lookup gives a null class, and hooking that is ignored.
  MSHookMessageEx(objc_getClass("NoSuchClass"), "value"_sel, &firstHook, &g_firstSlot);
  EXPECT_EQ(g_firstSlot, nullptr);
}

// Every send below goes through one of these two call sites, so what a site remembers is what is
// under test: each must follow every change made after it cached.
int valueAtOneSite(const id& receiver) { return send<int>(receiver, "value"_sel); }
// Takes the selector as an argument, so one site can meet different selectors as well as different
// classes.
int intAtOneSite(const id& receiver, SEL sel) { return send<int>(receiver, sel); }

TEST_F(Hooks, ASiteThatHasCachedSeesLaterHooksAndOverridesAtOnce) {
  id s = makeCounter(sub_);
  id b = makeCounter(base_);
  EXPECT_EQ(valueAtOneSite(s), 7);
  MSHookMessageEx(base_, "value"_sel, &firstHook, &g_firstSlot);  // on the superclass of what it cached
  EXPECT_EQ(valueAtOneSite(s), 107);
  // The hook went on the base, so the subclass still has no "value" of its own and the add
  // succeeds.
  EXPECT_TRUE(class_addMethod(sub_, "value"_sel, &answer99));
  EXPECT_EQ(valueAtOneSite(s), 99);
  EXPECT_EQ(valueAtOneSite(b), 107);
  MSHookMessageEx(sub_, "value"_sel, &secondHook, &g_secondSlot);
  // The hook on the subclass wraps the added method, 99 * 2, and not the base's hooked one. The
  // base instance stays at 107.
  EXPECT_EQ(valueAtOneSite(s), 198);
  EXPECT_EQ(valueAtOneSite(b), 107);
}

int answer1(Object*, SEL) { return 1; }
int answer2(Object*, SEL) { return 2; }

TEST_F(Hooks, ASiteThatMeetsManyClassesAndSelectorsAnswersEachRightly) {
  // Not related to base_ by inheritance, so the same selector can have a different answer here.
  Class other = Counter::makeClass("Other_" + testName());
  class_addMethod(base_, "one"_sel, &answer1);
  class_addMethod(other, "one"_sel, &answer2);
  const std::vector<id> receivers = {makeCounter(base_), makeCounter(sub_), makeCounter(other)};
  struct Case {
    std::size_t receiver;
    SEL sel;
    int expected;
  };
  // Receivers and selectors take turns, so a site that remembered only one of the two would give a
  // wrong answer for "one".
  const std::vector<Case> cases = {
      {0, "value"_sel, 7}, {1, "value"_sel, 7}, {2, "value"_sel, 7},
      {0, "one"_sel, 1},   {1, "one"_sel, 1},   {2, "one"_sel, 2},
  };
  // Past the point where the site stops recording what it meets, then a hook on one class.
  for (std::uint32_t round = 0; round < 2 * rt_changesBeforeManyClasses; ++round)
    for (const Case& c : cases) ASSERT_EQ(intAtOneSite(receivers[c.receiver], c.sel), c.expected) << round;
  // The subclass inherits "one" from base_, so hooked it answers 1 + 100, while base_ itself still
  // answers 1.
  MSHookMessageEx(sub_, "one"_sel, &firstHook, &g_firstSlot);
  EXPECT_EQ(intAtOneSite(receivers[1], "one"_sel), 101);
  EXPECT_EQ(intAtOneSite(receivers[0], "one"_sel), 1);
}

using HooksDeath = Hooks;

// A remembered entry must not let another selector skip the checks: "name" exists but returns a
// string, and "missing" does not exist.
TEST_F(HooksDeath, ASiteThatHasCachedOneSelectorStillChecksTheNext) {
  id c = makeCounter(base_);
  EXPECT_EQ(intAtOneSite(c, "value"_sel), 7);
  EXPECT_DEATH(intAtOneSite(c, "name"_sel), "-\\[Counter_.* name\\]: called as int.*implemented as std::");
  EXPECT_DEATH(intAtOneSite(c, "missing"_sel), "-\\[Counter_.* missing\\]: unrecognized selector");
}

// The host reads its own ivars from the same storage the tweak writes through offsets.
class Gauge : public Object {
 public:
  explicit Gauge(Class cls) : Object(cls) {}
  static Class staticClass() {
    static const Class cls =
        ClassBuilder<Gauge>("Gauge", Object::staticClass()).ivar<float>("_fraction").ivar<BOOL>("_paused").done();
    return cls;
  }
  // Looks the variable up from the object's actual class, so it also works for an instance of a
  // subclass.
  float fraction() { return object_getIvarValue<float>(this, class_getInstanceVariable(isa(), "_fraction")); }
  BOOL paused() { return object_getIvarValue<BOOL>(this, class_getInstanceVariable(isa(), "_paused")); }
};

TEST(Ivars, WrittenByOffsetIsWhatTheHostReads) {
  id g = class_createInstance(Gauge::staticClass());
  // The cast holds because the class was built for Gauge, so its instances are Gauge objects.
  auto* gauge = static_cast<Gauge*>(g.get());
  Ivar fraction = class_getInstanceVariable(Gauge::staticClass(), "_fraction");
  Ivar paused = class_getInstanceVariable(Gauge::staticClass(), "_paused");
  ASSERT_NE(fraction, nullptr);
  ASSERT_NE(paused, nullptr);
  // The type codes are "f" for float and "c" for BOOL, which is a signed char here.
  EXPECT_STREQ(ivar_getTypeEncoding(fraction), "f");
  EXPECT_STREQ(ivar_getTypeEncoding(paused), "c");
  EXPECT_EQ(gauge->fraction(), 0.0f);  // storage starts zeroed
  float value = 0.25f;
  // The offset counts from the start of the instance's variable storage, not from the object's
  // address.
  std::memcpy(g->ivarStorage() + ivar_getOffset(fraction), &value, sizeof value);
  object_setIvarValue<BOOL>(g.get(), paused, YES);
  EXPECT_EQ(gauge->fraction(), 0.25f);
  EXPECT_EQ(gauge->paused(), YES);
  EXPECT_EQ(class_getInstanceVariable(Gauge::staticClass(), "_missing"), nullptr);
}

TEST(Ivars, SubclassStorageFollowsTheSuperclassAndLookupSearchesUp) {
  Class sub = ClassBuilder<Gauge>("SubGauge", Gauge::staticClass()).ivar<double>("_extra").done();
  Ivar extra = class_getInstanceVariable(sub, "_extra");
  Ivar fraction = class_getInstanceVariable(sub, "_fraction");
  ASSERT_NE(fraction, nullptr);
  // The subclass variable must come after both inherited ones. With a 4-byte float, a 1-byte BOOL
  // and 8-byte alignment for double, the lowest offset that passes both checks is 8.
  EXPECT_GE(static_cast<std::size_t>(ivar_getOffset(extra)), sizeof(float) + sizeof(BOOL));
  EXPECT_EQ(ivar_getOffset(extra) % alignof(double), 0);
  id g = class_createInstance(sub);
  object_setIvarValue<double>(g.get(), extra, 3.5);
  object_setIvarValue<float>(g.get(), fraction, 0.5f);
  // Both values are read after both writes, so overlapping storage would show.
  EXPECT_EQ(object_getIvarValue<double>(g.get(), extra), 3.5);
  EXPECT_EQ(static_cast<Gauge*>(g.get())->fraction(), 0.5f);
}

TEST(IvarsDeath, WriteWithAnotherTypeIsAProgrammingError) {
  id g = class_createInstance(Gauge::staticClass());
  Ivar fraction = class_getInstanceVariable(Gauge::staticClass(), "_fraction");
  // The type is compared, not the size: an int is refused even where it is as large as a float.
  EXPECT_DEATH(object_setIvarValue<int>(g.get(), fraction, 1), "ivar _fraction has type 'f', written as 'i'");
}

TEST(WeakReferences, ExpireWithTheLastStrongHolder) {
  id c = makeCounter();
  weak_id weak = c;
  // lock() makes a strong reference that ends with this statement; if it were kept in a variable,
  // the reset below would not free the object.
  EXPECT_EQ(send<int>(weak.lock(), "value"_sel), 7);
  c.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(send<int>(weak.lock(), "value"_sel), 0);  // a message to what is gone answers zero
}

TEST(ClassMessages, ClassObjectsAnswerTheirMetaclassAndTheRootInstanceMethods) {
  Class cls = Counter::staticClass();
  // A class is itself an object, and its class is the metaclass, where "alloc" and "new" are
  // looked up.
  EXPECT_TRUE(class_isMetaClass(object_getClass(cls)));
  EXPECT_EQ(send<Class>(cls, "class"_sel), cls);
  EXPECT_TRUE(send<bool>(cls, "respondsToSelector:"_sel, "alloc"_sel));
  id fresh = send<id>(cls, "new"_sel);
  // "new" gives a ready instance in one message, with the member initializer having run.
  EXPECT_EQ(send<int>(fresh, "value"_sel), 7);
}

}  // namespace
