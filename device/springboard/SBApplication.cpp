/*
 * Builds the runtime class with its two messages and makes the instances that answer them.
 */
#include "springboard/SBApplication.h"

Class SBApplication::staticClass() {
  static const Class cls = ClassBuilder<SBApplication>("SBApplication", Object::staticClass())
                               .method<&SBApplication::bundleIdentifier>("bundleIdentifier")
                               .method<&SBApplication::displayName>("displayName")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(SBApplication)

std::shared_ptr<SBApplication> SBApplication::make(const std::string& bundleIdentifier, const std::string& displayName) {
  // Created through the runtime, then given both strings before anyone sees it, since bundleID()
  // dereferences the identifier without a check.
  auto app = std::static_pointer_cast<SBApplication>(class_createInstance(staticClass()));
  app->bundleIdentifier_ = NSStr(bundleIdentifier);
  app->displayName_ = NSStr(displayName);
  return app;
}
