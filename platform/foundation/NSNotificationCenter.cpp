/*
 * Delivers notifications to observers registered with a selector or a block. Both kinds become a
 * Registration in one list guarded by lock_; posting prunes and filters that list under the lock,
 * then calls the matches in registration order after releasing it. Removal erases an entry and
 * also sets its removed flag, which reaches posts that have already collected it.
 */
#include "foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>

namespace {

// What addObserverForName answers: the registration lasts while this token is held.
class NSNotificationObserverToken : public Object {
 public:
  using Object::Object;
  static Class staticClass();
};

Class NSNotificationObserverToken::staticClass() {
  static const Class cls = ClassBuilder<NSNotificationObserverToken>("__NSObserver", Object::staticClass()).done();
  return cls;
}

}  // namespace
ZK_REGISTER_CLASS(NSNotificationObserverToken)

// Observers and the object filter are held weakly: a registration whose observer (or object) has
// gone matches nothing and is dropped at the next post or removal.
struct NSNotificationCenter::Registration {
  weak_id observer;
  SEL selector = nullptr;
  std::function<void(const NSNotification&)> block;
  std::string name;  // empty: every name
  bool anyObject = true;
  weak_id object;
  // Compared by address only after expired() has ruled out a dead object, so a new object at a
  // reused address does not match.
  const Object* objectAddress = nullptr;
  // Atomic because a post reads it after releasing the lock, while a removal may be setting it.
  std::atomic<bool> removed{false};

  // A registration for any object has an empty weak object, which would count as expired, so
  // anyObject is tested first.
  bool expired() const { return observer.expired() || (!anyObject && object.expired()); }
  bool matches(const NSNotification& n) const {
    if (removed.load() || expired()) return false;
    if (!name.empty() && name != n.name()) return false;
    return anyObject || objectAddress == n.object().get();
  }
};

namespace {
id class_defaultCenter(Class) { return NSNotificationCenter::defaultCenter(); }
}  // namespace

Class NSNotificationCenter::staticClass() {
  static const Class cls =
      ClassBuilder<NSNotificationCenter>("NSNotificationCenter", Object::staticClass())
          .method<&NSNotificationCenter::postNotificationName>("postNotificationName:object:userInfo:")
          .method<&NSNotificationCenter::postNotification>("postNotification:")
          .method<&NSNotificationCenter::addObserver>("addObserver:selector:name:object:")
          .method<static_cast<void (NSNotificationCenter::*)(const id&)>(&NSNotificationCenter::removeObserver)>("removeObserver:")
          .classMethod<&class_defaultCenter>("defaultCenter")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(NSNotificationCenter)

std::shared_ptr<NSNotificationCenter> NSNotificationCenter::defaultCenter() {
  static const auto center = std::make_shared<NSNotificationCenter>(staticClass());
  return center;
}

void NSNotificationCenter::addObserver(const id& observer, SEL selector, const std::string& name, const id& object) {
  if (!observer || selector == nullptr) return;
  auto r = std::make_shared<Registration>();
  r->observer = observer;
  r->selector = selector;
  r->name = name;
  // A null object means no filter: posts from every sender match.
  r->anyObject = object == nullptr;
  r->object = object;
  r->objectAddress = object.get();
  std::lock_guard guard(lock_);
  registrations_.push_back(std::move(r));
}

// The registration holds the token weakly, so a caller that drops the result ends the registration
// at once. A null block registers nothing and gives nil.
id NSNotificationCenter::addObserverForName(const std::string& name, const id& object,
                                            std::function<void(const NSNotification&)> block) {
  if (!block) return nullptr;
  id token = std::make_shared<NSNotificationObserverToken>(NSNotificationObserverToken::staticClass());
  auto r = std::make_shared<Registration>();
  r->observer = token;
  r->block = std::move(block);
  r->name = name;
  r->anyObject = object == nullptr;
  r->object = object;
  r->objectAddress = object.get();
  std::lock_guard guard(lock_);
  registrations_.push_back(std::move(r));
  return token;
}

void NSNotificationCenter::removeObserver(const id& observer) {
  std::lock_guard guard(lock_);
  std::erase_if(registrations_, [&](const std::shared_ptr<Registration>& r) {
    // Drops every registration of this observer; a null observer only clears out expired ones.
    const bool drop = r->expired() || (observer && r->observer.lock() == observer);
    if (drop) r->removed.store(true);
    return drop;
  });
}

void NSNotificationCenter::removeObserver(const id& observer, const std::string& name, const id& object) {
  std::lock_guard guard(lock_);
  std::erase_if(registrations_, [&](const std::shared_ptr<Registration>& r) {
    // An empty name or null object widens the removal. A given one must equal the registration's
    // own filter: removing name A leaves a registration made for every name, and giving an object
    // leaves those made for any object.
    const bool drop = r->expired() || (observer && r->observer.lock() == observer && (name.empty() || r->name == name) &&
                                       (!object || (!r->anyObject && r->objectAddress == object.get())));
    if (drop) r->removed.store(true);
    return drop;
  });
}

void NSNotificationCenter::postNotificationName(const std::string& name, const id& object, const NSDictionaryRef& userInfo) {
  postNotification(NSNotification::make(name, object, userInfo));
}

void NSNotificationCenter::postNotification(const NSNotificationRef& notification) {
  if (!notification) return;
  std::vector<std::shared_ptr<Registration>> targets;
  {
    std::lock_guard guard(lock_);
    std::erase_if(registrations_, [](const std::shared_ptr<Registration>& r) { return r->expired(); });
    // The shared pointers keep a registration alive if it is erased during delivery. One added by
    // an observer is not in this list and first hears the next post.
    for (const auto& r : registrations_)
      if (r->matches(*notification)) targets.push_back(r);
  }
  // Unlocked, so an observer may post, add or remove; one removed meanwhile is skipped.
  for (const auto& r : targets) {
    // Checked just before each call; a removal on another thread after this point does not stop
    // the call.
    if (r->removed.load()) continue;
    id observer = r->observer.lock();  // keeps the observer alive for its call
    if (!observer) continue;
    if (r->block) r->block(*notification);
    else send<void>(observer, r->selector, id(notification));
  }
}
