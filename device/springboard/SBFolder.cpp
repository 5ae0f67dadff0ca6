/*
 * Keeps a folder's icons in an ordered list that is read and changed under one lock. Readers take
 * a copy through icons(), so a later add, replace or remove can't alter the list they are walking.
 * Replacing and removing find an icon by its address, not by its identifier.
 */
#include "springboard/SBFolder.h"

#include <algorithm>

Class SBFolder::staticClass() {
  static const Class cls = ClassBuilder<SBFolder>("SBFolder", Object::staticClass())
                               .method<&SBFolder::allIcons>("allIcons")
                               .method<&SBFolder::displayName>("displayName")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(SBFolder)

std::shared_ptr<SBFolder> SBFolder::make(const std::string& displayName) {
  auto folder = std::static_pointer_cast<SBFolder>(class_createInstance(staticClass()));
  folder->displayName_ = NSStr(displayName);
  return folder;
}

std::vector<SBIconRef> SBFolder::icons() const {
  std::lock_guard guard(lock_);
  return icons_;
}

id SBFolder::allIcons() const {
  // icons() takes and releases lock_ itself. Holding the lock here as well would lock a
  // non-recursive mutex twice on one thread.
  auto list = icons();
  return NSArray::make(std::vector<id>(list.begin(), list.end()));
}

void SBFolder::addIcon(const SBIconRef& icon) {
  if (!icon) return;
  std::lock_guard guard(lock_);
  icons_.push_back(icon);
}

bool SBFolder::replaceIcon(const SBIcon* old, const SBIconRef& replacement) {
  std::lock_guard guard(lock_);
  auto it = std::find_if(icons_.begin(), icons_.end(), [&](const SBIconRef& i) { return i.get() == old; });
  // Refusing a null replacement, as addIcon refuses a null icon, keeps null entries out of the
  // list.
  if (it == icons_.end() || !replacement) return false;
  *it = replacement;
  return true;
}

bool SBFolder::removeIcon(const SBIcon* icon) {
  std::lock_guard guard(lock_);
  // Removes every entry for this icon, since addIcon accepts duplicates; replaceIcon changes just
  // the first.
  return std::erase_if(icons_, [&](const SBIconRef& i) { return i.get() == icon; }) > 0;
}
