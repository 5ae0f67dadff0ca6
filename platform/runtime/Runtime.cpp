/*
 * Implements an Objective-C style object runtime: interned selectors and signatures, classes
 * paired with metaclasses, instance variables, and method lookup through per-class caches. A class
 * is allocated, given its factory, methods and variables, and then registered, after which it can
 * be found by name and instantiated. Lookups try the class's published table without locking; a
 * miss takes the lock, walks the superclass chain and publishes a larger table. Adding or hooking
 * a method resets the tables of that class and its registered subclasses, so later sends resolve
 * again.
 */
#include "runtime/Runtime.h"

#include <cxxabi.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>
#include <unordered_map>

namespace {

// One lock guards the class registry, every method table and every cache rebuild. Messages take
// it only on a cache miss; a warm send reads the class's immutable cache without locking.
std::mutex& runtimeLock() {
  // Created on first use, since classes register themselves during static initialization. The
  // mutex is not recursive, so helpers that expect the lock held must not take it again.
  static std::mutex lock;
  return lock;
}

// Owns the class objects. A pair waits in `unregistered` until registration moves the class to
// `classes` and its metaclass to `metaclasses`; the pointers elsewhere are raw.
struct Registry {
  std::unordered_map<std::string, std::shared_ptr<objc_class>> classes;
  std::vector<std::shared_ptr<objc_class>> unregistered;
  std::vector<std::shared_ptr<objc_class>> metaclasses;
  // Every lookup table ever made. A replaced table may still be read by a sender on another
  // thread, and its entries by call sites, so none is freed.
  std::vector<const rt_cache*> caches;
};

Registry& registry() {
  static Registry* r = new Registry;  // outlives every static destructor that may still send
  return *r;
}

// What a table is built from: one resolved selector.
struct Resolved {
  // A null method and imp record that the selector was looked up and not found.
  SEL sel;
  SigId sig;
  IMP imp;
  Method method;
};

// With the lock held: an empty table of `capacity` slots (a power of two), its method column
// after the entries in the same block.
rt_cache* allocateCache(std::size_t capacity) {
  const std::size_t entriesEnd = offsetof(rt_cache, entries) + capacity * sizeof(rt_cache::Entry);
  void* block = ::operator new(entriesEnd + capacity * sizeof(Method));
  auto* cache = static_cast<rt_cache*>(block);
  auto* methods = reinterpret_cast<Method*>(static_cast<char*>(block) + entriesEnd);
  // The mask works on byte offsets, not indexes. With 32-byte entries and a capacity of 4 it is
  // 96, so stepping on from offset 96 gives 128 & 96 = 0, the first slot again. This needs both
  // capacity and entry size to be powers of two.
  cache->offsetMask = (capacity - 1) * sizeof(rt_cache::Entry);
  cache->capacity = capacity;
  cache->methods = methods;
  for (std::size_t i = 0; i < capacity; ++i) {
    // The block is raw memory, so each entry is constructed in place; a null selector marks a free
    // slot.
    new (&cache->entries[i]) rt_cache::Entry{nullptr, nullptr, nullptr, {nullptr}};
    methods[i] = nullptr;
  }
  registry().caches.push_back(cache);
  return cache;
}

// One table shared by classes that have resolved nothing yet. It is recognized by its address and
// must never be filled. Its first use needs the lock, because allocateCache records it in the
// registry.
const rt_cache* emptyCache() {
  static const rt_cache* empty = allocateCache(1);
  return empty;
}

// The entry's position in its table is also its index in the method column, so `e` must belong to
// `cache`.
Method methodAt(const rt_cache* cache, const rt_cache::Entry* e) { return cache->methods[e - cache->entries]; }

// With the lock held: `fresh` becomes the table of `cls`, and call sites that kept an entry of the
// table it replaces find that entry no longer theirs.
void publishTable(Class cls, const rt_cache* fresh) {
  const rt_cache* old = cls->cache.load(std::memory_order_relaxed);
  // The release store makes the filled entries visible to a sender that acquires the pointer. It
  // comes before the old entries are cleared, so a call site that sees its entry cleared finds the
  // new table when it looks again.
  cls->cache.store(fresh, std::memory_order_release);
  // The shared empty table has no entry a site could match, so nothing needs clearing.
  if (old == emptyCache()) return;
  for (std::size_t i = 0; i < old->capacity; ++i)
    const_cast<rt_cache::Entry&>(old->entries[i]).cls.store(nullptr, std::memory_order_release);
}

// Searches from the class upwards, so an override is found before the method it replaces. The lock
// must be held, as method lists can grow.
Method findUncached(Class cls, SEL sel) {
  for (Class c = cls; c != nullptr; c = c->superclass)
    for (auto& m : c->methods)
      if (m->sel == sel) return m.get();
  return nullptr;
}

// Looks at the class alone, which lets rt_addMethod tell a duplicate from an override.
Method ownMethod(Class cls, SEL sel) {
  for (auto& m : cls->methods)
    if (m->sel == sel) return m.get();
  return nullptr;
}

// With the lock held: a new table holding what `cls` had plus (sel -> method); answers it.
const rt_cache* remember(Class cls, SEL sel, Method method) {
  // Senders read published tables without a lock, so an entry is never added in place; the old
  // contents are copied into a new table instead.
  const rt_cache* old = cls->cache.load(std::memory_order_relaxed);
  std::vector<Resolved> live;
  for (std::size_t i = 0; i < old->capacity; ++i) {
    const rt_cache::Entry& e = old->entries[i];
    if (e.sel != nullptr) live.push_back({e.sel, e.sig, e.imp, old->methods[i]});
  }
  // A failed lookup is stored too, so asking again for an unimplemented selector does not walk the
  // chain again.
  if (method != nullptr) live.push_back({sel, method->sig, method->imp.load(std::memory_order_acquire), method});
  else live.push_back({sel, nullptr, nullptr, nullptr});
  // Keeps the table at most half full: two selectors fit in 4 slots, three need 8, five need 16.
  // The free slots left over are what ends a probe.
  std::size_t capacity = 4;
  while (capacity < live.size() * 2) capacity *= 2;
  rt_cache* fresh = allocateCache(capacity);
  for (const Resolved& r : live) {
    // Collisions move on to the next slot, wrapping at the end of the table.
    std::uintptr_t offset = rt_cache::homeOffset(r.sel, fresh->offsetMask);
    while (fresh->at(offset).sel != nullptr) offset = (offset + sizeof(rt_cache::Entry)) & fresh->offsetMask;
    // Writing through the const view is possible because no other thread can see this table until
    // publishTable runs.
    auto& e = const_cast<rt_cache::Entry&>(fresh->at(offset));
    e.sel = r.sel;
    e.sig = r.sig;
    e.imp = r.imp;
    e.cls.store(cls, std::memory_order_relaxed);  // published with the table
    const_cast<Method&>(fresh->methods[&e - fresh->entries]) = r.method;
  }
  publishTable(cls, fresh);
  return fresh;
}

// With the lock held: the current table of `cls`, holding `sel`.
const rt_cache* tableHolding(Class cls, SEL sel) {
  // A relaxed read is enough, since tables are replaced only under the lock.
  const rt_cache* current = cls->cache.load(std::memory_order_relaxed);
  if (current->find(sel) != nullptr) return current;  // another sender cached it since
  return remember(cls, sel, findUncached(cls, sel));
}

// With the lock held: forget what `cls` and every class below it resolved.
void invalidate(Class cls) {
  // Subclasses may have cached the inherited method, or its absence, so clearing this class alone
  // would leave them with stale answers.
  publishTable(cls, emptyCache());
  for (Class sub : cls->subclasses) invalidate(sub);
}

// Writes the usual notation, such as "-[PSSpecifier name]", with a plus when the receiver is
// itself a class. The receiver must not be null.
std::string describe(const Object* receiver, SEL sel) {
  Class cls = receiver->isa();
  std::string text = cls && cls->isMeta ? "+[" : "-[";
  text += cls ? cls->name : "?";
  text += " ";
  text += sel_getName(sel);
  text += "]";
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

struct objc_selector {
  std::string name;
};

// Equal names answer the same pointer, which is why method lookup compares selectors by address.
// Entries are never removed, so a selector stays valid for the life of the process. The separate
// lock allows calls while the runtime lock is held.
SEL sel_registerName(std::string_view name) {
  static std::mutex lock;
  static auto* table = new std::map<std::string, std::unique_ptr<objc_selector>, std::less<>>;
  std::lock_guard guard(lock);
  auto it = table->find(name);
  if (it == table->end())
    it = table->emplace(std::string(name), std::make_unique<objc_selector>(objc_selector{std::string(name)})).first;
  return it->second.get();
}

const char* sel_getName(SEL sel) { return sel ? sel->name.c_str() : "<null selector>"; }

// Signatures are interned by their mangled text, so equal types share one id and a mismatch shows
// as two different pointers.
SigId rt_internSignature(const char* mangledName) {
  static std::mutex lock;
  static auto* table = new std::map<std::string, std::unique_ptr<rt_signature>, std::less<>>;
  std::lock_guard guard(lock);
  auto it = table->find(mangledName);
  if (it == table->end()) {
    int status = 0;
    char* readable = abi::__cxa_demangle(mangledName, nullptr, nullptr, &status);
    // If demangling fails, the mangled name serves as the readable one. The demangled buffer comes
    // from malloc, hence the free below, which also accepts null.
    auto sig = std::make_unique<rt_signature>(rt_signature{status == 0 && readable ? readable : mangledName});
    std::free(readable);
    it = table->emplace(mangledName, std::move(sig)).first;
  }
  return it->second.get();
}

// ---------------------------------------------------------------------------------------------
// Objects and classes

Object::Object(Class cls) : isa_(cls) {
  // The variable block starts zeroed. Its size is final by now, because class_addIvar refuses
  // registered classes and class_createInstance refuses unregistered ones.
  if (cls != nullptr && cls->instanceSize > 0) ivars_ = std::make_unique<std::byte[]>(cls->instanceSize);
}

Object::~Object() = default;

objc_class::objc_class(Class meta, std::string className, Class super, bool meta_)
    : Object(meta), name(std::move(className)), superclass(super), isMeta(meta_), cache(emptyCache()) {
  // Own variables are laid out after the inherited ones. The size is taken once, so the superclass
  // must have all its variables before a subclass is allocated.
  if (super != nullptr) instanceSize = super->instanceSize;
}

namespace {
id makePlainObject(Class cls) { return std::make_shared<Object>(cls); }

// Installed on the metaclass, so the receiver is a class object and the cast holds.
id nsobjectAlloc(Object* self, SEL) { return class_createInstance(static_cast<Class>(self)); }
id nsobjectInit(Object* self, SEL) { return retain(self); }
id nsobjectNew(Object* self, SEL) {
  id obj = class_createInstance(static_cast<Class>(self));
  // Sent as a message so that a subclass's init runs.
  return send<id>(obj, "init"_sel);
}
Class nsobjectClass(Object* self, SEL) {
  Class cls = self->isa();
  // An instance's isa is its class, but a class object's isa is a metaclass; in that case the
  // receiver itself is the answer.
  return cls->isMeta ? static_cast<Class>(self) : cls;
}
bool nsobjectResponds(Object* self, SEL, SEL sel) { return respondsToSelector(self, sel); }

Class makeNSObjectClass() {
  Class c = objc_allocateClassPair(nullptr, "NSObject");
  class_setFactory(c, &makePlainObject);
  class_addMethod(c, "init"_sel, &nsobjectInit);
  class_addMethod(c, "class"_sel, &nsobjectClass);
  class_addMethod(c, "respondsToSelector:"_sel, &nsobjectResponds);
  // Methods on the metaclass answer messages to the class itself. Metaclasses of subclasses
  // inherit from this one, so alloc and new work for them as well.
  Class meta = object_getClass(c);
  class_addMethod(meta, "alloc"_sel, &nsobjectAlloc);
  class_addMethod(meta, "new"_sel, &nsobjectNew);
  objc_registerClassPair(c);
  return c;
}
}  // namespace

Class Object::staticClass() {
  static const Class cls = makeNSObjectClass();
  return cls;
}

namespace {
const Class registerNSObjectAtLoad = Object::staticClass();
}

Class objc_allocateClassPair(Class superclass, std::string_view name) {
  std::lock_guard guard(runtimeLock());
  Registry& reg = registry();
  // A name already registered answers null, which ClassBuilder turns into a fatal error.
  if (reg.classes.count(std::string(name)) != 0) return nullptr;
  // The root metaclass inherits from the root class, so class objects answer its instance methods.
  Class superMeta = superclass ? object_getClass(superclass) : nullptr;
  // The metaclass has no isa of its own. For PSSpecifier, its superclass is NSObject's metaclass,
  // whose superclass in turn is NSObject.
  auto meta = std::make_shared<objc_class>(nullptr, std::string(name), superMeta, true);
  auto cls = std::make_shared<objc_class>(meta.get(), std::string(name), superclass, false);
  if (superclass == nullptr) meta->superclass = cls.get();
  reg.unregistered.push_back(meta);
  reg.unregistered.push_back(cls);
  return cls.get();
}

void objc_registerClassPair(Class cls) {
  if (cls == nullptr) return;
  std::lock_guard guard(runtimeLock());
  Registry& reg = registry();
  // Registering a second time changes nothing.
  if (cls->registered) return;
  if (cls->superclass && !cls->superclass->registered) rt_fatal("class " + cls->name + " registered before its superclass");
  std::shared_ptr<objc_class> strong;
  for (auto it = reg.unregistered.begin(); it != reg.unregistered.end();) {
    // This copy keeps the class alive while its entry in the waiting list is erased, until the
    // registry map takes it over.
    if (it->get() == cls) strong = *it;
    if (it->get() == cls->isa()) reg.metaclasses.push_back(*it);
    if (it->get() == cls || it->get() == cls->isa()) it = reg.unregistered.erase(it);
    else ++it;
  }
  cls->registered = true;
  cls->isa()->registered = true;
  if (cls->superclass) {
    // These links are what invalidate follows downwards; the metaclass is linked as well, so
    // changes to class methods spread too.
    cls->superclass->subclasses.push_back(cls);
    object_getClass(cls->superclass)->subclasses.push_back(cls->isa());
  }
  reg.classes.emplace(cls->name, strong);
}

// A class that is allocated but not yet registered is not found.
Class objc_getClass(std::string_view name) {
  std::lock_guard guard(runtimeLock());
  auto it = registry().classes.find(std::string(name));
  return it == registry().classes.end() ? nullptr : it->second.get();
}

Class objc_getMetaClass(std::string_view name) {
  Class cls = objc_getClass(name);
  return cls ? cls->isa() : nullptr;
}

Class object_getClass(const Object* obj) { return obj ? obj->isa() : nullptr; }
const char* class_getName(Class cls) { return cls ? cls->name.c_str() : "nil"; }
Class class_getSuperclass(Class cls) { return cls ? cls->superclass : nullptr; }
bool class_isMetaClass(Class cls) { return cls && cls->isMeta; }

void class_setFactory(Class cls, ClassFactory factory) {
  if (cls == nullptr) return;
  std::lock_guard guard(runtimeLock());
  cls->factory = factory;
}

id class_createInstance(Class cls) {
  if (cls == nullptr) return nullptr;
  // Until registration more variables could be added, and an instance made earlier would have too
  // small a block.
  if (!cls->registered) rt_fatal("instance of unregistered class " + cls->name);
  // The nearest factory up the chain decides which C++ type is built. A class created without one
  // below UIView gets a UIView object, whose isa is still the new class because `cls` is passed
  // on.
  ClassFactory factory = nullptr;
  {
    std::lock_guard guard(runtimeLock());
    for (Class c = cls; c != nullptr && factory == nullptr; c = c->superclass) factory = c->factory;
  }
  // The factory runs after the lock is released, since a constructor may send messages or build
  // classes that need it.
  return factory ? factory(cls) : makePlainObject(cls);
}

bool class_isSubclassOf(Class cls, Class ancestor) {
  if (ancestor == nullptr) return false;
  // The walk begins at the class itself, so a class counts as its own subclass.
  for (Class c = cls; c != nullptr; c = c->superclass)
    if (c == ancestor) return true;
  return false;
}

bool isKindOfClass(const Object* obj, Class cls) { return obj && class_isSubclassOf(obj->isa(), cls); }

// ---------------------------------------------------------------------------------------------
// Instance variables

bool class_addIvar(Class cls, std::string_view name, std::size_t size, std::size_t alignment, std::string_view types) {
  if (cls == nullptr || cls->isMeta || size == 0) return false;
  std::lock_guard guard(runtimeLock());
  // Instances of a registered class may already exist with the old size.
  if (cls->registered) return false;
  for (auto& iv : cls->ivars)
    if (iv->name == name) return false;
  if (alignment == 0) alignment = 1;
  // Rounds up to the alignment: with 9 bytes in use and an alignment of 8 the offset is (9 + 7) /
  // 8 * 8 = 16, and a 4-byte variable brings the size to 20.
  std::size_t offset = (cls->instanceSize + alignment - 1) / alignment * alignment;
  cls->ivars.push_back(std::make_unique<objc_ivar>(objc_ivar{std::string(name), std::string(types), offset, size}));
  cls->instanceSize = offset + size;
  return true;
}

// The nearest class wins, so a variable hides one of the same name in a superclass.
Ivar class_getInstanceVariable(Class cls, std::string_view name) {
  for (Class c = cls; c != nullptr; c = c->superclass)
    for (auto& iv : c->ivars)
      if (iv->name == name) return iv.get();
  return nullptr;
}

std::ptrdiff_t ivar_getOffset(Ivar ivar) { return ivar ? static_cast<std::ptrdiff_t>(ivar->offset) : 0; }
const char* ivar_getName(Ivar ivar) { return ivar ? ivar->name.c_str() : nullptr; }
const char* ivar_getTypeEncoding(Ivar ivar) { return ivar ? ivar->type.c_str() : nullptr; }

// ---------------------------------------------------------------------------------------------
// Methods

const rt_cache::Entry* rt_lookupSlow(Class cls, SEL sel) {
  std::lock_guard guard(runtimeLock());
  // The result is never null, because a failed lookup is cached as well; its entry then has a null
  // imp.
  return tableHolding(cls, sel)->find(sel);
}

Method rt_lookup(Class cls, SEL sel) {
  // Acquire pairs with the release in publishTable, so the entries read next are complete.
  const rt_cache* cache = cls->cache.load(std::memory_order_acquire);
  if (const rt_cache::Entry* e = cache->find(sel)) return methodAt(cache, e);
  std::lock_guard guard(runtimeLock());
  cache = tableHolding(cls, sel);
  // Null here means that no class in the chain implements the selector.
  return methodAt(cache, cache->find(sel));
}

// Its class is null, so no receiver's class can equal it.
const rt_cache::Entry rt_noEntry{nullptr, nullptr, nullptr, {nullptr}};

// Refills after a table was replaced do not count as changes: they happen while classes are
// still being set up. A site that has changed often enough holds the entry that matches nothing,
// so its test fails every time, which the processor predicts. Racing senders may lose a count,
// which only delays the change.
void rt_keepAtSite(rt_callSite& site, const rt_cache::Entry* entry) {
  // The held entry is read without a null test, so a site must start with a valid entry.
  const rt_cache::Entry* held = site.entry.load(std::memory_order_relaxed);
  if (held->cls.load(std::memory_order_relaxed) != nullptr) {
    const std::uint32_t changes = site.changes.load(std::memory_order_relaxed) + 1;
    site.changes.store(changes, std::memory_order_relaxed);
    if (changes >= rt_changesBeforeManyClasses) entry = &rt_noEntry;
  }
  site.entry.store(entry, std::memory_order_release);
}

bool rt_addMethod(Class cls, SEL sel, IMP imp, SigId sig, std::string_view types) {
  if (cls == nullptr || sel == nullptr || imp == nullptr) return false;
  std::lock_guard guard(runtimeLock());
  // Only a method of this very class blocks the addition; an inherited one is overridden.
  if (ownMethod(cls, sel) != nullptr) return false;
  // Each method has its own allocation, so the Method pointers kept in tables stay valid when the
  // list grows.
  cls->methods.push_back(std::unique_ptr<objc_method>(new objc_method{sel, sig, {imp}, std::string(types), cls}));
  invalidate(cls);
  return true;
}

// Uses the cached lookup, so even a question about a selector can publish a new table.
Method class_getInstanceMethod(Class cls, SEL sel) { return cls ? rt_lookup(cls, sel) : nullptr; }
bool class_respondsToSelector(Class cls, SEL sel) { return class_getInstanceMethod(cls, sel) != nullptr; }
bool respondsToSelector(const Object* obj, SEL sel) { return obj && class_respondsToSelector(obj->isa(), sel); }

void rt_hookMessage(Class cls, SEL sel, IMP hook, SigId sig, IMP* slot) {
  if (cls == nullptr || sel == nullptr || hook == nullptr) return;
  std::lock_guard guard(runtimeLock());
  Method current = findUncached(cls, sel);
  // Without a matching method nothing is hooked and the slot keeps its old value. The signatures
  // must be equal, since hook and previous implementation are called with the same arguments.
  if (current == nullptr || current->sig != sig) return;
  IMP previous = current->imp.load(std::memory_order_acquire);
  // The slot is filled before the hook is published, so the hook never finds it empty.
  if (slot != nullptr) *slot = previous;
  // A method of the class itself is swapped in place. An inherited one gets an override instead,
  // leaving the superclass and its other subclasses alone: hooking layoutSubviews on
  // PSSwitchTableCell adds a method there and puts the PSTableCell implementation in the slot.
  if (current->owner == cls) {
    current->imp.store(hook, std::memory_order_release);
  } else {
    cls->methods.push_back(std::unique_ptr<objc_method>(new objc_method{sel, sig, {hook}, current->types, cls}));
  }
  // Tables hold copies of the imp, so the old one would go on being called without this.
  invalidate(cls);
}

// ---------------------------------------------------------------------------------------------
// Programming errors

void rt_fatal(const std::string& message) {
  std::fprintf(stderr, "zentak runtime: %s\n", message.c_str());
  std::fflush(stderr);
  std::abort();
}

// Reports both the receiver's class and the signature the caller used, then aborts; it does not
// return to the sender.
void rt_unrecognizedSelector(const Object* receiver, SEL sel, SigId callSig) {
  rt_fatal(describe(receiver, sel) + ": unrecognized selector sent to instance (called as " + callSig->name + ")");
}

// Names both signatures, as calling through the wrong function type would be undefined behavior.
void rt_signatureMismatch(const Object* receiver, SEL sel, SigId methodSig, SigId callSig) {
  rt_fatal(describe(receiver, sel) + ": called as " + callSig->name + " but implemented as " + methodSig->name);
}
