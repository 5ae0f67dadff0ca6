// The in-process notification centre (the platform's default centre). Delivery is synchronous, on
// the posting thread, in registration order. Observers are held weakly: one that has gone stops
// receiving, and nothing is called on a freed object.
#pragma once

#include "foundation/Values.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class NSNotification : public Object {
 public:
  NSNotification(Class cls, std::string name = {}, id object = nullptr, NSDictionaryRef userInfo = nullptr);
  static Class staticClass();
  static std::shared_ptr<NSNotification> make(std::string name, id object, NSDictionaryRef userInfo);
  const std::string& name() const { return name_; }
  const id& object() const { return object_; }
  const NSDictionaryRef& userInfo() const { return userInfo_; }

 private:
  std::string name_;
  id object_;
  NSDictionaryRef userInfo_;
};
using NSNotificationRef = std::shared_ptr<NSNotification>;

class NSNotificationCenter : public Object {
 public:
  using Object::Object;
  static Class staticClass();
  static std::shared_ptr<NSNotificationCenter> defaultCenter();

  // Target and selector: `observer` receives send<void>(observer, selector, notification), held
  // weakly; its method takes the notification as an `id`. An empty `name` observes every name. A
  // null `object` observes every sender; otherwise only posts with that object.
  void addObserver(const id& observer, SEL selector, const std::string& name, const id& object);
  void removeObserver(const id& observer);
  void removeObserver(const id& observer, const std::string& name, const id& object);

  // Block form: the returned token keeps the registration; dropping it (or passing it to
  // removeObserver) ends it.
  id addObserverForName(const std::string& name, const id& object, std::function<void(const NSNotification&)> block);

  void postNotificationName(const std::string& name, const id& object, const NSDictionaryRef& userInfo = nullptr);
  void postNotification(const NSNotificationRef& notification);

 private:
  struct Registration;
  std::mutex lock_;
  std::vector<std::shared_ptr<Registration>> registrations_;
};
