// One row (or group) of a specifier list: the dictionary of keys a list's `items` entry holds,
// kept whole, with readers for the keys the list controller and the cells act on.
//
// Keys: `cell` (PSGroupCell, PSLinkCell, PSSwitchCell, PSButtonCell, PSStaticTextCell), `label`,
// `key`, `defaults` (the preference domain), `default`, `PostNotification`, `detail` (class name
// of a pane to push), `isController`, `cellClass` (class name of a custom cell), `action`
// (selector name sent to the target with the specifier), `icon` (a file of the bundle),
// `footerText`, `height`, `id`. Any other key is kept and ignored. A missing or unknown `cell`
// makes a plain static row.
//
// Messages: "name" (the label, NSString or nil), "setName:", "identifier" (`id`, else the label),
// "propertyForKey:" (NSString key, any object or nil), "setProperty:forKey:", "properties" (an
// NSDictionary of every key), "cellType" (NSInteger, PSCellType), "target", "setTarget:" (held
// weakly), "detailControllerClass" (the Class named by `detail`, or null), "action" (the SEL of
// `action`, or null).
#pragma once

#include "foundation/Bundle.h"
#include "uikit/UIKitDefines.h"

#include <optional>
#include <string>

enum PSCellType : NSInteger {
  PSGroupCell = 0,
  PSLinkCell = 1,
  PSSwitchCell = 2,
  PSButtonCell = 3,
  PSStaticTextCell = 4,
};

// The key names of a specifier dictionary.
namespace PSKey {
inline constexpr const char* cell = "cell";
inline constexpr const char* label = "label";
inline constexpr const char* key = "key";
inline constexpr const char* defaults = "defaults";
inline constexpr const char* defaultValue = "default";
inline constexpr const char* postNotification = "PostNotification";
inline constexpr const char* detail = "detail";
inline constexpr const char* isController = "isController";
inline constexpr const char* cellClass = "cellClass";
inline constexpr const char* action = "action";
inline constexpr const char* icon = "icon";
inline constexpr const char* footerText = "footerText";
inline constexpr const char* height = "height";
inline constexpr const char* identifier = "id";
}  // namespace PSKey

class PSSpecifier : public Object {
 public:
  explicit PSSpecifier(Class cls);
  static Class staticClass();
  // From one `items` dictionary of a specifier list. The target receives the row's `action`;
  // the bundle is the list's, whose files the row's `icon` names.
  static std::shared_ptr<PSSpecifier> fromDictionary(const NSDictionary& entry, const id& target = nullptr,
                                                     NSBundleRef bundle = nullptr);

  NSInteger cellType() const;                    // PSCellType
  static NSInteger cellTypeNamed(const std::string& name);  // PSStaticTextCell for unknown names
  std::optional<std::string> name() const;       // `label`
  void setName(std::optional<std::string> name);
  std::string identifier() const;                // `id`, else `label`, else ""

  id property(const std::string& key) const;     // nil when absent
  std::optional<std::string> stringProperty(const std::string& key) const;  // nullopt unless a string
  void setProperty(id value, const std::string& key);  // nil removes the key
  NSDictionaryRef properties() const;            // a copy of every key

  // The keys the list controller acts on, nullopt (or 0, false) when absent or of another kind.
  std::optional<std::string> key() const { return stringProperty(PSKey::key); }
  std::optional<std::string> defaultsDomain() const { return stringProperty(PSKey::defaults); }
  id defaultValue() const { return property(PSKey::defaultValue); }
  std::optional<std::string> postNotification() const { return stringProperty(PSKey::postNotification); }
  std::optional<std::string> detailClassName() const { return stringProperty(PSKey::detail); }
  std::optional<std::string> cellClassName() const { return stringProperty(PSKey::cellClass); }
  std::optional<std::string> actionName() const { return stringProperty(PSKey::action); }
  std::optional<std::string> iconName() const { return stringProperty(PSKey::icon); }
  std::optional<std::string> footerText() const { return stringProperty(PSKey::footerText); }
  bool isController() const;
  CGFloat height() const;                        // `height`, 0 when absent
  Class detailControllerClass() const;           // null when absent or no such class
  SEL action() const;                            // null when absent

  id target() const { return target_.lock(); }
  void setTarget(const id& target) { target_ = target; }
  const NSBundleRef& bundle() const { return bundle_; }
  void setBundle(NSBundleRef bundle) { bundle_ = std::move(bundle); }

 private:
  NSMutableDictionaryRef properties_;
  weak_id target_;
  NSBundleRef bundle_;
};
using PSSpecifierRef = std::shared_ptr<PSSpecifier>;
