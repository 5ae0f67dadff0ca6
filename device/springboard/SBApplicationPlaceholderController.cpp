/*
 * Keeps one shared table of placeholders, keyed by bundle identifier, and touches the map only
 * under lock_. Readers get a new array or a shared reference, so they can go on using a
 * placeholder after the lock is released, even if it has left the table meanwhile. Adding and
 * removing take the key from the placeholder itself, so an entry is filed under its own
 * identifier.
 */
#include "springboard/SBApplicationPlaceholderController.h"

namespace {
id msgShared(Class) { return SBApplicationPlaceholderController::sharedInstance(); }
}  // namespace

Class SBApplicationPlaceholderController::staticClass() {
  static const Class cls =
      ClassBuilder<SBApplicationPlaceholderController>("SBApplicationPlaceholderController", Object::staticClass())
          .classMethod<&msgShared>("sharedInstance")
          .method<&SBApplicationPlaceholderController::placeholdersByDisplayID>("placeholdersByDisplayID")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(SBApplicationPlaceholderController)

std::shared_ptr<SBApplicationPlaceholderController> SBApplicationPlaceholderController::sharedInstance() {
  // A function-local static is initialised once even when several threads make the first call
  // together, so they all get the same instance.
  static const auto shared =
      std::static_pointer_cast<SBApplicationPlaceholderController>(class_createInstance(staticClass()));
  return shared;
}

id SBApplicationPlaceholderController::placeholdersByDisplayID() const {
  std::lock_guard guard(lock_);
  std::vector<id> items;
  items.reserve(placeholders_.size());
  for (const auto& [key, placeholder] : placeholders_) items.push_back(placeholder);
  return NSArray::make(std::move(items));
}

SBApplicationPlaceholderRef SBApplicationPlaceholderController::placeholder(const std::string& bundleIdentifier) const {
  std::lock_guard guard(lock_);
  auto it = placeholders_.find(bundleIdentifier);
  return it == placeholders_.end() ? nullptr : it->second;
}

void SBApplicationPlaceholderController::addPlaceholder(const SBApplicationPlaceholderRef& placeholder) {
  if (!placeholder) return;
  std::lock_guard guard(lock_);
  placeholders_[placeholder->bundleID()] = placeholder;
}

bool SBApplicationPlaceholderController::removePlaceholder(const SBApplicationPlaceholder* placeholder) {
  if (!placeholder) return false;
  std::lock_guard guard(lock_);
  auto it = placeholders_.find(placeholder->bundleID());
  // The pointer has to match as well as the key. If placeholder A was replaced by B under the same
  // identifier, a late removal of A returns false and B stays in the table.
  if (it == placeholders_.end() || it->second.get() != placeholder) return false;
  placeholders_.erase(it);
  return true;
}

void SBApplicationPlaceholderController::removeAllPlaceholders() {
  std::lock_guard guard(lock_);
  placeholders_.clear();
}
