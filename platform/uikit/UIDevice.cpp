/*
 * Holds one description of the device for the whole process and answers messages about it. The
 * host changes it through the setters, while messages read it through small adapters that wrap
 * each string in an NSStr. A mutex guards the strings, and the idiom is an atomic outside that
 * lock, so readers and the host may be on different threads.
 */
#include "uikit/UIDevice.h"

namespace {
UIDevice* dev(Object* self) { return static_cast<UIDevice*>(self); }
id msgCurrent(Class) { return UIDevice::currentDevice(); }
id msgModel(Object* self, SEL) { return NSStr(dev(self)->model()); }
id msgSystemName(Object* self, SEL) { return NSStr(dev(self)->systemName()); }
id msgSystemVersion(Object* self, SEL) { return NSStr(dev(self)->systemVersion()); }
id msgName(Object* self, SEL) { return NSStr(dev(self)->name()); }
}  // namespace

UIDevice::UIDevice(Class cls) : Object(cls) {}

Class UIDevice::staticClass() {
  static const Class cls = ClassBuilder<UIDevice>("UIDevice", Object::staticClass())
                               .classMethod<&msgCurrent>("currentDevice")
                               .method<&UIDevice::userInterfaceIdiom>("userInterfaceIdiom")
                               .imp("model", &msgModel)
                               .imp("localizedModel", &msgModel)
                               .imp("systemName", &msgSystemName)
                               .imp("systemVersion", &msgSystemVersion)
                               .imp("name", &msgName)
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(UIDevice)

std::shared_ptr<UIDevice> UIDevice::currentDevice() {
  // Created on the first call, once even if threads race, and shared from then on, so a change by
  // the host shows in every later read.
  static const auto device = std::make_shared<UIDevice>(staticClass());
  return device;
}

// The string is copied while the lock is held, so the caller's copy cannot change under it. Each
// getter locks separately: reading model and then version may straddle an update by the host.
std::string UIDevice::model() const {
  std::lock_guard guard(lock_);
  return model_;
}
void UIDevice::setModel(std::string model) {
  std::lock_guard guard(lock_);
  model_ = std::move(model);
}
// A constant, so it needs no lock.
std::string UIDevice::systemName() const { return "iPhone OS"; }
std::string UIDevice::systemVersion() const {
  std::lock_guard guard(lock_);
  return systemVersion_;
}
void UIDevice::setSystemVersion(std::string version) {
  std::lock_guard guard(lock_);
  systemVersion_ = std::move(version);
}
std::string UIDevice::name() const {
  std::lock_guard guard(lock_);
  return name_;
}
void UIDevice::setName(std::string name) {
  std::lock_guard guard(lock_);
  name_ = std::move(name);
}
