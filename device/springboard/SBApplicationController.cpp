/*
 * Keeps the installed applications in one shared, mutex-guarded list and answers lookups by
 * identifier. The runtime messages and the C++ callers use the same methods, each of which takes
 * the lock for its whole work.
 */
#include "springboard/SBApplicationController.h"

#include <algorithm>

namespace {
id msgShared(Class) { return SBApplicationController::sharedInstance(); }
}  // namespace

Class SBApplicationController::staticClass() {
  static const Class cls =
      ClassBuilder<SBApplicationController>("SBApplicationController", Object::staticClass())
          .classMethod<&msgShared>("sharedInstance")
          .method<&SBApplicationController::allApplications>("allApplications")
          .method<&SBApplicationController::applicationWithBundleIdentifier>("applicationWithBundleIdentifier:")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(SBApplicationController)

std::shared_ptr<SBApplicationController> SBApplicationController::sharedInstance() {
  // Created on first use; the language makes this initialization happen once even when threads
  // race.
  static const auto shared =
      std::static_pointer_cast<SBApplicationController>(class_createInstance(staticClass()));
  return shared;
}

id SBApplicationController::allApplications() const {
  std::lock_guard guard(lock_);
  // Copies the references under the lock, so later installs and removals do not change the array
  // handed out.
  return NSArray::make(std::vector<id>(applications_.begin(), applications_.end()));
}

id SBApplicationController::applicationWithBundleIdentifier(id bundleIdentifier) const {
  auto text = stringOf(bundleIdentifier);
  // An argument without text answers nil. The lock is left to application(), because std::mutex
  // must not be locked twice by one thread.
  return text ? application(*text) : nullptr;
}

SBApplicationRef SBApplicationController::application(const std::string& bundleIdentifier) const {
  std::lock_guard guard(lock_);
  for (const auto& app : applications_)
    if (app->bundleID() == bundleIdentifier) return app;
  return nullptr;
}

void SBApplicationController::addApplication(const SBApplicationRef& application) {
  if (!application) return;
  // Held over search and change, so two threads adding the same identifier cannot both append.
  std::lock_guard guard(lock_);
  auto it = std::find_if(applications_.begin(), applications_.end(),
                         [&](const SBApplicationRef& a) { return a->bundleID() == application->bundleID(); });
  // Replacing in place keeps the application's position and leaves one entry per identifier.
  if (it != applications_.end()) *it = application;
  else applications_.push_back(application);
}

bool SBApplicationController::removeApplication(const std::string& bundleIdentifier) {
  std::lock_guard guard(lock_);
  return std::erase_if(applications_, [&](const SBApplicationRef& a) { return a->bundleID() == bundleIdentifier; }) > 0;
}

void SBApplicationController::removeAllApplications() {
  std::lock_guard guard(lock_);
  applications_.clear();
}
