/*
 * Keeps the process's one shared list of alarms behind a mutex. Readers get a copy, so they can
 * walk it while alarms are added or removed, but the Alarm objects in it are shared.
 */
#include "mobiletimer/AlarmManager.h"

namespace {
id msgShared(Class) { return AlarmManager::sharedManager(); }
}  // namespace

Class AlarmManager::staticClass() {
  static const Class cls = ClassBuilder<AlarmManager>("AlarmManager", Object::staticClass())
                               .classMethod<&msgShared>("sharedManager")
                               .method<&AlarmManager::alarms>("alarms")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(AlarmManager)

std::shared_ptr<AlarmManager> AlarmManager::sharedManager() {
  static const auto shared = std::static_pointer_cast<AlarmManager>(class_createInstance(staticClass()));
  return shared;
}

std::vector<AlarmRef> AlarmManager::alarmList() const {
  std::lock_guard guard(lock_);
  return alarms_;
}

id AlarmManager::alarms() const {
  // The lock is already released when the array is built from this copy.
  auto list = alarmList();
  return NSArray::make(std::vector<id>(list.begin(), list.end()));
}

void AlarmManager::addAlarm(const AlarmRef& alarm) {
  if (!alarm) return;
  std::lock_guard guard(lock_);
  alarms_.push_back(alarm);
}

bool AlarmManager::removeAlarm(const Alarm* alarm) {
  std::lock_guard guard(lock_);
  // Compares identity, not time: another alarm set for the same hour stays. False means the alarm
  // was not in the list.
  return std::erase_if(alarms_, [&](const AlarmRef& a) { return a.get() == alarm; }) > 0;
}

void AlarmManager::removeAllAlarms() {
  std::lock_guard guard(lock_);
  alarms_.clear();
}
