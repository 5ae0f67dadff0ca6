// The placeholders of the apps being downloaded or installed.
//
// Class message "sharedInstance"; message "placeholdersByDisplayID": an NSArray of the
// SBApplicationPlaceholder objects, ordered by their bundle identifiers. (Enumerating it yields
// the placeholders themselves, which is what its readers walk; a dictionary would yield its keys.)
// Read from any thread.
#pragma once

#include "springboard/SBApplicationPlaceholder.h"

#include <map>
#include <mutex>

class SBApplicationPlaceholderController : public Object {
 public:
  explicit SBApplicationPlaceholderController(Class cls) : Object(cls) {}
  static Class staticClass();
  static std::shared_ptr<SBApplicationPlaceholderController> sharedInstance();

  id placeholdersByDisplayID() const;
  SBApplicationPlaceholderRef placeholder(const std::string& bundleIdentifier) const;

  void addPlaceholder(const SBApplicationPlaceholderRef& placeholder);  // replaces one of the same identifier
  bool removePlaceholder(const SBApplicationPlaceholder* placeholder);
  void removeAllPlaceholders();

 private:
  mutable std::mutex lock_;
  std::map<std::string, SBApplicationPlaceholderRef> placeholders_;
};
