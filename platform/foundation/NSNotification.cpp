/*
 * Bundles a name, an optional sender and optional user info into one object, which the
 * notification center matches against its registrations and hands to observers. All three are set
 * at construction, and the class registration exposes only their getters as selectors.
 */
#include "foundation/NotificationCenter.h"

NSNotification::NSNotification(Class cls, std::string name, id object, NSDictionaryRef userInfo)
    : Object(cls), name_(std::move(name)), object_(std::move(object)), userInfo_(std::move(userInfo)) {}

Class NSNotification::staticClass() {
  static const Class cls = ClassBuilder<NSNotification>("NSNotification", Object::staticClass())
                               .method<&NSNotification::name>("name")
                               .method<&NSNotification::object>("object")
                               .method<&NSNotification::userInfo>("userInfo")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(NSNotification)

std::shared_ptr<NSNotification> NSNotification::make(std::string name, id object, NSDictionaryRef userInfo) {
  return std::make_shared<NSNotification>(staticClass(), std::move(name), std::move(object), std::move(userInfo));
}
