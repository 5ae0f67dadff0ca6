// The device the process runs on, as the host declares it: phone (idiom 0) or tablet (idiom 1),
// model and system. A new process is an "iPhone" on "8.4".
#pragma once

#include "uikit/UIKitDefines.h"
#include "foundation/Values.h"

#include <atomic>
#include <mutex>
#include <string>

class UIDevice : public Object {
 public:
  explicit UIDevice(Class cls);
  static Class staticClass();
  static std::shared_ptr<UIDevice> currentDevice();  // message "currentDevice" (class)

  // Messages "userInterfaceIdiom" (NSInteger), "model", "localizedModel", "systemName",
  // "systemVersion", "name" (NSString); the setters are the host's.
  NSInteger userInterfaceIdiom() const { return idiom_.load(std::memory_order_relaxed); }
  void setUserInterfaceIdiom(NSInteger idiom) { idiom_.store(idiom, std::memory_order_relaxed); }
  std::string model() const;
  void setModel(std::string model);
  std::string systemName() const;
  std::string systemVersion() const;
  void setSystemVersion(std::string version);
  std::string name() const;
  void setName(std::string name);

 private:
  std::atomic<NSInteger> idiom_{UIUserInterfaceIdiomPhone};
  mutable std::mutex lock_;
  std::string model_ = "iPhone";
  std::string systemVersion_ = "8.4";
  std::string name_ = "iPhone";
};
