// The object runtime of the stand-in platform: classes found by name, interned selectors, typed
// method tables that can be added to and hooked, instance variables found by name, messages to
// nil that answer zero, and kind-of tests against classes that may be missing.
//
// Objects are reference counted (`id` is a std::shared_ptr<Object>); a non-owning reference is a
// std::weak_ptr. Every object knows its runtime class, and the C++ classes of the stand-in are
// runtime classes too, so host code and hooks meet on one object.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

class Object;
struct objc_class;
struct objc_selector;
struct objc_method;
struct objc_ivar;
struct rt_signature;

using id = std::shared_ptr<Object>;
using weak_id = std::weak_ptr<Object>;
using Class = objc_class*;
using SEL = const objc_selector*;
using Method = objc_method*;
using Ivar = const objc_ivar*;
using IMP = void (*)();
using SigId = const rt_signature*;

// The platform's one-byte boolean, as host instance variables store it.
using BOOL = signed char;
inline constexpr BOOL YES = 1;
inline constexpr BOOL NO = 0;

// ---------------------------------------------------------------------------------------------
// Selectors

SEL sel_registerName(std::string_view name);
const char* sel_getName(SEL sel);

namespace zk::rt {
template <std::size_t N>
struct FixedString {
  char chars[N]{};
  constexpr FixedString(const char (&s)[N]) { std::copy_n(s, N, chars); }
};

// What `intern` answers, asked once for each lambda type (so once for each specialisation of the
// template that writes the lambda); afterwards a plain load and a test, without the guard of a
// function-local static. First uses that race both intern, and get the same pointer.
template <class Intern>
[[gnu::always_inline]] inline auto internedOnce(Intern intern) {
  using T = decltype(intern());
  static constinit std::atomic<T> kept{nullptr};
  T known = kept.load(std::memory_order_acquire);
  if (__builtin_expect(known == nullptr, 0)) {
    known = intern();
    kept.store(known, std::memory_order_release);
  }
  return known;
}
}  // namespace zk::rt

// "frame"_sel interns once per selector name.
template <zk::rt::FixedString S>
[[gnu::always_inline]] inline SEL operator""_sel() {
  return zk::rt::internedOnce([] { return sel_registerName(S.chars); });
}

// ---------------------------------------------------------------------------------------------
// Objects

class Object : public std::enable_shared_from_this<Object> {
 public:
  explicit Object(Class cls);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  Class isa() const { return isa_; }
  std::byte* ivarStorage() { return ivars_.get(); }

  // The class every object derives from; its runtime name is "NSObject".
  static Class staticClass();

 private:
  Class isa_;
  std::unique_ptr<std::byte[]> ivars_;
};

using ClassFactory = id (*)(Class cls);

// ---------------------------------------------------------------------------------------------
// Signatures: every implementation records the exact C++ function type it was made with, so a
// call with another type is caught instead of being undefined behaviour.

struct rt_signature {
  std::string name;  // readable form, for error messages
};

SigId rt_internSignature(const char* mangledName);

namespace zk::rt {

template <class T>
struct Normalize {
  using type = T;
};
template <class T>
  requires std::is_base_of_v<Object, T>
struct Normalize<std::shared_ptr<T>> {
  using type = id;
};
template <>
struct Normalize<std::nullptr_t> {
  using type = id;
};
// Arguments and results travel as their decayed types, and any strong reference to a runtime
// object travels as `id`: a UILabel passed where a method takes a view is the same call.
template <class T>
using norm_t = typename Normalize<std::decay_t<T>>::type;

// Interned once per function type, as selectors are.
template <class F>
[[gnu::always_inline]] inline SigId signatureOf() {
  return internedOnce([] { return rt_internSignature(typeid(F).name()); });
}

template <class R, class... A>
using ImpType = norm_t<R> (*)(Object*, SEL, norm_t<A>...);

// From a normalised value to what the caller asked for: an object reference is narrowed with a
// checked cast (null when the object is of another C++ type); everything else passes unchanged.
template <class To, class From>
To convertResult(From&& value) {
  if constexpr (std::is_same_v<std::decay_t<From>, std::decay_t<To>>) {
    return std::forward<From>(value);
  } else if constexpr (requires { typename To::element_type; } &&
                       std::is_same_v<std::decay_t<From>, id>) {
    return std::dynamic_pointer_cast<typename To::element_type>(std::forward<From>(value));
  } else {
    return To(std::forward<From>(value));
  }
}

template <class To, class From>
decltype(auto) convertArg(From&& value) {
  if constexpr (std::is_same_v<std::decay_t<From>, std::decay_t<To>>) {
    return std::forward<From>(value);
  } else if constexpr (std::is_same_v<std::decay_t<From>, id> &&
                       requires { typename std::decay_t<To>::element_type; }) {
    return std::dynamic_pointer_cast<typename std::decay_t<To>::element_type>(value);
  } else {
    return static_cast<std::decay_t<To>>(std::forward<From>(value));
  }
}

}  // namespace zk::rt

// ---------------------------------------------------------------------------------------------
// Methods, instance variables and classes

struct objc_method {
  SEL sel;
  SigId sig;
  std::atomic<IMP> imp;
  std::string types;
  Class owner;
};

struct objc_ivar {
  std::string name;
  std::string type;
  std::size_t offset;
  std::size_t size;
};

// An immutable lookup table; a new one replaces it whole, old ones live until the process ends.
// Each entry carries the method's signature and implementation as they were when the table was
// built, so a send that its call site cannot answer reads the class, the table and one entry;
// any change to a method that a table may hold replaces the tables of the classes concerned.
struct rt_cache {
  struct Entry {
    SEL sel;
    SigId sig;  // null: the chain has no such method
    IMP imp;
    // The class whose table holds the entry while that table is the class's current one; null
    // from the moment it is replaced. Call sites keep entries and test this before using one.
    std::atomic<Class> cls;
  };
  // Slots are found by byte offset: a selector's home slot is (sel >> 4) modulo the capacity,
  // and with 32-byte entries its offset is (sel << 1) masked by this, which saves the shifts.
  std::uintptr_t offsetMask;  // (capacity - 1) * sizeof(Entry)
  std::size_t capacity;       // a power of two
  const Method* methods;      // parallel to the entries, in the same block; null: no method
  Entry entries[1];           // `capacity` entries

  static std::uintptr_t homeOffset(SEL sel, std::uintptr_t offsetMask) {
    return (reinterpret_cast<std::uintptr_t>(sel) << 1) & offsetMask;
  }
  const Entry& at(std::uintptr_t offset) const {
    return *reinterpret_cast<const Entry*>(reinterpret_cast<const char*>(entries) + offset);
  }
  // The slot of `sel`, or null.
  [[gnu::always_inline]] const Entry* find(SEL sel) const {
    std::uintptr_t offset = homeOffset(sel, offsetMask);
    const Entry* e = &at(offset);
    while (__builtin_expect(e->sel != sel, 0)) {
      if (e->sel == nullptr) return nullptr;
      offset = (offset + sizeof(Entry)) & offsetMask;
      e = &at(offset);
    }
    return e;
  }
};
static_assert(sizeof(rt_cache::Entry) == 32, "slot offsets are computed for 32-byte entries");

struct objc_class : Object {
  objc_class(Class meta, std::string name, Class superclass, bool isMeta);

  std::string name;
  Class superclass;
  bool isMeta;
  bool registered = false;
  ClassFactory factory = nullptr;   // inherited when null
  std::size_t instanceSize = 0;     // bytes of ivar storage, superclasses included
  std::vector<std::unique_ptr<objc_ivar>> ivars;  // this class's own
  std::atomic<const rt_cache*> cache;  // the current table
  // The method table and the list of subclasses are guarded by the runtime's lock.
  std::vector<std::unique_ptr<objc_method>> methods;
  std::vector<Class> subclasses;
};

const rt_cache::Entry* rt_lookupSlow(Class cls, SEL sel);

[[gnu::always_inline]] inline const rt_cache::Entry* rt_lookupEntry(Class cls, SEL sel) {
  const rt_cache::Entry* e = cls->cache.load(std::memory_order_acquire)->find(sel);
  return __builtin_expect(e != nullptr, 1) ? e : rt_lookupSlow(cls, sel);
}

// The method `cls` resolves for `sel`, or null.
Method rt_lookup(Class cls, SEL sel);

[[noreturn]] void rt_unrecognizedSelector(const Object* receiver, SEL sel, SigId callSig);
[[noreturn]] void rt_signatureMismatch(const Object* receiver, SEL sel, SigId methodSig, SigId callSig);
[[noreturn]] void rt_fatal(const std::string& message);

// Class registry. A class is made with objc_allocateClassPair, given ivars, then registered; only
// registered classes are found by name.
Class objc_getClass(std::string_view name);
Class objc_allocateClassPair(Class superclass, std::string_view name);
void objc_registerClassPair(Class cls);
Class objc_getMetaClass(std::string_view name);
Class object_getClass(const Object* obj);
inline Class object_getClass(const id& obj) { return object_getClass(obj.get()); }
const char* class_getName(Class cls);
Class class_getSuperclass(Class cls);
bool class_isMetaClass(Class cls);
void class_setFactory(Class cls, ClassFactory factory);
id class_createInstance(Class cls);

bool class_addIvar(Class cls, std::string_view name, std::size_t size, std::size_t alignment,
                   std::string_view types);
Ivar class_getInstanceVariable(Class cls, std::string_view name);
std::ptrdiff_t ivar_getOffset(Ivar ivar);
const char* ivar_getName(Ivar ivar);
const char* ivar_getTypeEncoding(Ivar ivar);

bool rt_addMethod(Class cls, SEL sel, IMP imp, SigId sig, std::string_view types);
Method class_getInstanceMethod(Class cls, SEL sel);
bool class_respondsToSelector(Class cls, SEL sel);
void rt_hookMessage(Class cls, SEL sel, IMP hook, SigId sig, IMP* slot);

bool respondsToSelector(const Object* obj, SEL sel);
inline bool respondsToSelector(const id& obj, SEL sel) { return respondsToSelector(obj.get(), sel); }
// The class itself or a subclass; false for a nil object or a null class.
bool isKindOfClass(const Object* obj, Class cls);
inline bool isKindOfClass(const id& obj, Class cls) { return isKindOfClass(obj.get(), cls); }
bool class_isSubclassOf(Class cls, Class ancestor);

// ---------------------------------------------------------------------------------------------
// Type encodings, for added methods and instance variables.

namespace zk::rt {
template <class T>
constexpr const char* encodingOf() {
  using U = norm_t<T>;
  if constexpr (std::is_void_v<U>) return "v";
  else if constexpr (std::is_same_v<U, id>) return "@";
  else if constexpr (std::is_same_v<U, SEL>) return ":";
  else if constexpr (std::is_same_v<U, bool>) return "B";
  else if constexpr (std::is_same_v<U, signed char> || std::is_same_v<U, char>) return "c";
  else if constexpr (std::is_same_v<U, unsigned char>) return "C";
  else if constexpr (std::is_same_v<U, short>) return "s";
  else if constexpr (std::is_same_v<U, unsigned short>) return "S";
  else if constexpr (std::is_same_v<U, int>) return "i";
  else if constexpr (std::is_same_v<U, unsigned int>) return "I";
  else if constexpr (std::is_same_v<U, long>) return "l";
  else if constexpr (std::is_same_v<U, unsigned long>) return "L";
  else if constexpr (std::is_same_v<U, long long>) return "q";
  else if constexpr (std::is_same_v<U, unsigned long long>) return "Q";
  else if constexpr (std::is_same_v<U, float>) return "f";
  else if constexpr (std::is_same_v<U, double>) return "d";
  else if constexpr (std::is_same_v<U, const char*>) return "*";
  else return "?";
}

template <class R, class... A>
std::string methodTypes() {
  std::string t = encodingOf<R>();
  t += "@:";
  ((t += encodingOf<A>()), ...);
  return t;
}
}  // namespace zk::rt

// class_addMethod adds only when `cls` itself has no method for `sel` (an inherited one is
// overridden) and answers whether it added.
template <class R, class... A>
bool class_addMethod(Class cls, SEL sel, R (*imp)(Object*, SEL, A...), std::string_view types = {}) {
  static_assert(std::is_same_v<R, zk::rt::norm_t<R>> && (std::is_same_v<A, zk::rt::norm_t<A>> && ...),
                "implementations take and return normalised types (objects as id, by value)");
  std::string t = types.empty() ? zk::rt::methodTypes<R, A...>() : std::string(types);
  return rt_addMethod(cls, sel, reinterpret_cast<IMP>(imp), zk::rt::signatureOf<R (*)(Object*, SEL, A...)>(), t);
}

// The injector's call: replace what `cls` resolves for `sel` (its own method, or a new method on
// `cls` alone when it is inherited) and hand back the previous implementation in `*slot` before
// the hook can run. Without such a method, or with another signature, nothing changes and the
// slot stays empty.
template <class R, class... A>
void MSHookMessageEx(Class cls, SEL sel, R (*hook)(Object*, SEL, A...), R (**slot)(Object*, SEL, A...)) {
  rt_hookMessage(cls, sel, reinterpret_cast<IMP>(hook), zk::rt::signatureOf<R (*)(Object*, SEL, A...)>(),
                 reinterpret_cast<IMP*>(slot));
}

// ---------------------------------------------------------------------------------------------
// Messaging

// What one call site remembers: the entry it last used, valid while that entry's class is the
// receiver's and its table is current. A site that keeps meeting other classes or selectors stops
// recording them and looks its sends up in the class's table, as a send without a site would.
struct rt_callSite {
  std::atomic<const rt_cache::Entry*> entry;
  std::atomic<std::uint32_t> changes;  // times a live entry was replaced by another
};
extern const rt_cache::Entry rt_noEntry;  // a site's first entry; it matches no receiver
inline constexpr std::uint32_t rt_changesBeforeManyClasses = 16;
void rt_keepAtSite(rt_callSite& site, const rt_cache::Entry* entry);

namespace zk::rt {

// Site names the call site (a type of its own for every call expression), so each one has its own
// memory of the class and selector it last sent to.
template <class Site, class R, class... A>
[[gnu::always_inline]] inline R sendFrom(const Object* receiver, SEL sel, A&&... args) {
  using F = ImpType<R, A...>;
  if (receiver == nullptr) {
    if constexpr (std::is_void_v<R>) return;
    else return R{};
  }
  static constinit rt_callSite site{&rt_noEntry, 0};
  const Class cls = receiver->isa();
  const rt_cache::Entry* e = site.entry.load(std::memory_order_acquire);
  if (__builtin_expect(e->cls.load(std::memory_order_acquire) != cls || e->sel != sel, 0)) {
    const SigId sig = signatureOf<F>();
    e = rt_lookupEntry(cls, sel);
    if (__builtin_expect(e->sig != sig, 0)) {
      if (e->sig == nullptr) rt_unrecognizedSelector(receiver, sel, sig);
      rt_signatureMismatch(receiver, sel, e->sig, sig);
    }
    if (__builtin_expect(site.changes.load(std::memory_order_relaxed) < rt_changesBeforeManyClasses, 0))
      rt_keepAtSite(site, e);
  }
  auto fn = reinterpret_cast<F>(e->imp);
  Object* self = const_cast<Object*>(receiver);
  if constexpr (std::is_void_v<R>) {
    fn(self, sel, norm_t<A>(std::forward<A>(args))...);
  } else {
    return convertResult<R>(fn(self, sel, norm_t<A>(std::forward<A>(args))...));
  }
}

}  // namespace zk::rt

// send<R>(receiver, selector, args...): a nil receiver answers R{} (nil, zero, false); a selector
// the receiver does not answer, or a call whose types differ from the implementation's, stops the
// process with a message naming the class, the selector and both signatures. The last template
// parameter is never given: its default makes every call expression a call site of its own.
template <class R = void, class... A, class Site = decltype([] {})>
[[gnu::always_inline]] inline R send(const Object* receiver, SEL sel, A&&... args) {
  return zk::rt::sendFrom<Site, R>(receiver, sel, std::forward<A>(args)...);
}

template <class R = void, class T, class... A, class Site = decltype([] {})>
[[gnu::always_inline]] inline R send(const std::shared_ptr<T>& receiver, SEL sel, A&&... args) {
  return zk::rt::sendFrom<Site, R>(static_cast<const Object*>(receiver.get()), sel, std::forward<A>(args)...);
}

// Convenience for code that is not on a hot path: the selector by name.
template <class R = void, class Recv, class... A, class Site = decltype([] {})>
inline R send(const Recv& receiver, const char* selName, A&&... args) {
  const Object* object;
  if constexpr (requires { receiver.get(); }) object = receiver.get();
  else object = receiver;
  return zk::rt::sendFrom<Site, R>(object, sel_registerName(selName), std::forward<A>(args)...);
}

// Calls an implementation saved by MSHookMessageEx; an empty slot answers zero like nil.
template <class R, class... P, class... A>
inline R callSlot(R (*slot)(Object*, SEL, P...), Object* self, SEL sel, A&&... args) {
  if (slot == nullptr) {
    if constexpr (std::is_void_v<R>) return;
    else return R{};
  }
  return slot(self, sel, std::forward<A>(args)...);
}

// A strong reference to a runtime object of C++ type T, from a raw receiver.
template <class T = Object>
std::shared_ptr<T> retain(Object* obj) {
  if (obj == nullptr) return nullptr;
  if constexpr (std::is_same_v<T, Object>) return obj->shared_from_this();
  else return std::dynamic_pointer_cast<T>(obj->shared_from_this());
}

// ---------------------------------------------------------------------------------------------
// Instance variables, typed

template <class T>
T object_getIvarValue(Object* obj, Ivar ivar) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (obj == nullptr || ivar == nullptr) return T{};
  if (ivar->type != zk::rt::encodingOf<T>() || ivar->size != sizeof(T))
    rt_fatal("ivar " + ivar->name + " has type '" + ivar->type + "', read as '" + zk::rt::encodingOf<T>() + "'");
  T value;
  std::memcpy(&value, obj->ivarStorage() + ivar->offset, sizeof(T));
  return value;
}

template <class T>
void object_setIvarValue(Object* obj, Ivar ivar, T value) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (obj == nullptr || ivar == nullptr) return;
  if (ivar->type != zk::rt::encodingOf<T>() || ivar->size != sizeof(T))
    rt_fatal("ivar " + ivar->name + " has type '" + ivar->type + "', written as '" + zk::rt::encodingOf<T>() + "'");
  std::memcpy(obj->ivarStorage() + ivar->offset, &value, sizeof(T));
}

template <class T>
bool class_addIvar(Class cls, std::string_view name) {
  return class_addIvar(cls, name, sizeof(T), alignof(T), zk::rt::encodingOf<T>());
}
