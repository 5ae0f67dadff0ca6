#include "common/Prefs.h"

#include "foundation/KeyedArchive.h"

#include <cmath>

namespace {

// The number stored under `key`, or null when the key is absent or holds another kind.
NSNumberRef numberFor(const NSDictionary* prefs, const std::string& key) {
  if (prefs == nullptr) return nullptr;
  return prefs->objectForKeyAs<NSNumber>(key);
}

}  // namespace

bool boolPref(const NSDictionary* prefs, const std::string& key, bool fallback) {
  const NSNumberRef number = numberFor(prefs, key);
  return number ? number->boolValue() : fallback;
}

std::int32_t intPref(const NSDictionary* prefs, const std::string& key, std::int32_t fallback) {
  const NSNumberRef number = numberFor(prefs, key);
  return number ? number->intValue() : fallback;
}

UIColorRef objectPref(const NSDictionary* prefs, const std::string& key) {
  if (prefs == nullptr) return nullptr;
  const NSDataRef data = prefs->objectForKeyAs<NSData>(key);
  if (!data) return nullptr;
  return std::dynamic_pointer_cast<UIColor>(NSKeyedUnarchiver::unarchiveObjectWithData(*data));
}

// NaN or an infinity (stored so, or a real beyond what a float holds) would reach the drawing as
// it stands: such a number is no opacity or size at all.
float floatPref(const NSDictionary* prefs, const std::string& key, float fallback) {
  const NSNumberRef number = numberFor(prefs, key);
  if (!number) return fallback;
  const float value = number->floatValue();
  return std::isfinite(value) ? value : fallback;
}
