// The home screen's list of installed applications, in the order they were installed.
// Class message "sharedInstance"; messages "allApplications" (an NSArray snapshot) and
// "applicationWithBundleIdentifier:" (an NSString; nil when none). Read from any thread.
#pragma once

#include "springboard/SBApplication.h"

#include <mutex>
#include <vector>

class SBApplicationController : public Object {
 public:
  explicit SBApplicationController(Class cls) : Object(cls) {}
  static Class staticClass();
  static std::shared_ptr<SBApplicationController> sharedInstance();

  id allApplications() const;
  id applicationWithBundleIdentifier(id bundleIdentifier) const;
  SBApplicationRef application(const std::string& bundleIdentifier) const;

  void addApplication(const SBApplicationRef& application);  // replaces one of the same identifier
  bool removeApplication(const std::string& bundleIdentifier);
  void removeAllApplications();

 private:
  mutable std::mutex lock_;
  std::vector<SBApplicationRef> applications_;
};
