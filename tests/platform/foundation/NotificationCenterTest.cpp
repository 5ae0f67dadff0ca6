/*
 * Checks whom a posted notification reaches, in which order, and when a registration ends.
 * Listener methods and blocks append to a log or raise counters, and the tests look at these right
 * after posting, which works because a post runs its observers before it returns. The tests use
 * the default centre, so registrations they do not remove have to end when the listener or token
 * goes out of scope.
 */
#include "foundation/NotificationCenter.h"

#include "runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Points at the running fixture's log_. Listener::changed writes through it unchecked, so a
// Listener may be notified only between SetUp and TearDown.
std::vector<std::string>* g_log = nullptr;

// A host-style observer: a runtime class whose method receives the notification.
class Listener : public Object {
 public:
  explicit Listener(Class cls) : Object(cls) {}
  static Class staticClass();
  static std::shared_ptr<Listener> make(std::string tag) {
    auto l = std::make_shared<Listener>(staticClass());
    l->tag = std::move(tag);
    return l;
  }
  // Logs tag and name, as in "b:didChangeColor", or "b:?" when the argument is no notification.
  void changed(id notification) {
    auto n = std::dynamic_pointer_cast<NSNotification>(notification);
    g_log->push_back(tag + ":" + (n ? n->name() : "?"));
  }
  std::string tag;
};

Class Listener::staticClass() {
  // Ties the selector text to the method; the tests register with the same "changed:".
  static const Class cls = ClassBuilder<Listener>("TestListener", Object::staticClass())
                               .method<&Listener::changed>("changed:")
                               .done();
  return cls;
}

class NotificationCenterTest : public testing::Test {
 protected:
  void SetUp() override { g_log = &log_; }
  void TearDown() override { g_log = nullptr; }
  std::shared_ptr<NSNotificationCenter> center_ = NSNotificationCenter::defaultCenter();
  std::vector<std::string> log_;
};

TEST_F(NotificationCenterTest, DeliversSynchronouslyInRegistrationOrder) {
  auto a = Listener::make("a"), b = Listener::make("b");
  // b goes first, so an order by tag would show up in the log.
  center_->addObserver(b, "changed:"_sel, "didChangeColor", nullptr);
  center_->addObserver(a, "changed:"_sel, "didChangeColor", nullptr);
  id token = center_->addObserverForName("didChangeColor", nullptr, [&](const NSNotification& n) {
    log_.push_back("block:" + n.name());
  });
  // A second registration of a, under another name, must not add a line to the log.
  center_->addObserver(a, "changed:"_sel, "other", nullptr);
  center_->postNotificationName("didChangeColor", nullptr);
  EXPECT_EQ(log_, (std::vector<std::string>{"b:didChangeColor", "a:didChangeColor", "block:didChangeColor"}));
}

TEST_F(NotificationCenterTest, CarriesObjectAndUserInfoAndFiltersBySender) {
  id sender = NSStr("placeholder"), other = NSStr("other");
  NSDictionaryRef seenInfo;
  id seenObject;
  int any = 0, fromSender = 0;
  // A null sender takes both posts, while the block below takes the one from sender: hence 2 and
  // 1.
  id t1 = center_->addObserverForName("zentakProgressChanged", nullptr, [&](const NSNotification& n) {
    ++any;
    seenObject = n.object();
    seenInfo = n.userInfo();
  });
  id t2 = center_->addObserverForName("zentakProgressChanged", sender, [&](const NSNotification&) { ++fromSender; });
  auto info = NSDictionary::make({{"bundleID", NSStr("com.example.app")}});
  center_->postNotificationName("zentakProgressChanged", other, info);
  center_->postNotificationName("zentakProgressChanged", sender, info);
  EXPECT_EQ(any, 2);
  EXPECT_EQ(fromSender, 1);
  // The second post has overwritten what the first one stored.
  EXPECT_EQ(seenObject, sender);
  EXPECT_EQ(stringOf(seenInfo->objectForKey("bundleID")), "com.example.app");
}

TEST_F(NotificationCenterTest, RemovedAndVanishedObserversAreNotCalled) {
  auto a = Listener::make("a"), b = Listener::make("b"), c = Listener::make("c");
  center_->addObserver(a, "changed:"_sel, "n", nullptr);
  center_->addObserver(b, "changed:"_sel, "n", nullptr);
  center_->addObserver(c, "changed:"_sel, "n", nullptr);
  int blockCalls = 0;
  id token = center_->addObserverForName("n", nullptr, [&](const NSNotification&) { ++blockCalls; });
  // Adds 100, so a wrong call here would give 101 and could not be mistaken for a double call of
  // the other block.
  id dropped = center_->addObserverForName("n", nullptr, [&](const NSNotification&) { blockCalls += 100; });
  dropped.reset();           // dropping the token ends the registration
  center_->removeObserver(a);
  b.reset();                 // the observer is gone: no call on a freed object
  center_->removeObserver(c, "other", nullptr);  // another name: c stays
  center_->postNotificationName("n", nullptr);
  EXPECT_EQ(log_, (std::vector<std::string>{"c:n"}));
  EXPECT_EQ(blockCalls, 1);
  center_->removeObserver(token);
  center_->removeObserver(c, "n", nullptr);
  center_->postNotificationName("n", nullptr);
  EXPECT_EQ(log_.size(), 1u);
  EXPECT_EQ(blockCalls, 1);
}

TEST_F(NotificationCenterTest, AnObserverRemovedDuringAPostIsSkipped) {
  // Declared before first, whose block captures it by reference. It is filled in below and read
  // when the post runs, at which point the second block is still waiting for its turn.
  id second;
  id first = center_->addObserverForName("n", nullptr, [&](const NSNotification&) {
    log_.push_back("first");
    center_->removeObserver(second);
    center_->postNotificationName("inner", nullptr);  // posting from inside a delivery is fine
  });
  second = center_->addObserverForName("n", nullptr, [&](const NSNotification&) { log_.push_back("second"); });
  center_->postNotificationName("n", nullptr);
  EXPECT_EQ(log_, (std::vector<std::string>{"first"}));
}

}  // namespace
