// Declares a C++ class of the stand-in as a runtime class: its factory, the methods it answers
// (implemented by member functions, so host code and hooks reach them through `send`) and its
// instance variables.
//
//   Class UIView::staticClass() {
//     static const Class cls = ClassBuilder<UIView>("UIView", Object::staticClass())
//         .method<&UIView::frame>("frame")
//         .method<&UIView::setFrame>("setFrame:")
//         .done();
//     return cls;
//   }
//   ZK_REGISTER_CLASS(UIView)
#pragma once

#include "runtime/Runtime.h"

namespace zk::rt {

template <auto Fn, class MemFn = decltype(Fn)>
struct MemberImp;

template <auto Fn, class C, class R, class... A>
struct MemberImp<Fn, R (C::*)(A...)> {
  static norm_t<R> call(Object* self, SEL, norm_t<A>... args) {
    return (static_cast<C*>(self)->*Fn)(convertArg<A>(std::move(args))...);
  }
  static std::string types() { return methodTypes<R, A...>(); }
};

template <auto Fn, class C, class R, class... A>
struct MemberImp<Fn, R (C::*)(A...) const> {
  static norm_t<R> call(Object* self, SEL, norm_t<A>... args) {
    return (static_cast<const C*>(self)->*Fn)(convertArg<A>(std::move(args))...);
  }
  static std::string types() { return methodTypes<R, A...>(); }
};

// A static function `R f(Class cls, A...)` answering a class message.
template <auto Fn, class F = decltype(Fn)>
struct ClassImp;

template <auto Fn, class R, class... A>
struct ClassImp<Fn, R (*)(Class, A...)> {
  static norm_t<R> call(Object* self, SEL, norm_t<A>... args) {
    return Fn(static_cast<Class>(self), convertArg<A>(std::move(args))...);
  }
  static std::string types() { return methodTypes<R, A...>(); }
};

}  // namespace zk::rt

template <class T>
class ClassBuilder {
 public:
  ClassBuilder(std::string_view name, Class superclass) : cls_(objc_allocateClassPair(superclass, name)) {
    if (cls_ == nullptr) rt_fatal("class " + std::string(name) + " is defined twice");
    if constexpr (std::is_constructible_v<T, Class>)
      class_setFactory(cls_, +[](Class c) -> id { return std::make_shared<T>(c); });
  }

  template <auto Fn>
  ClassBuilder& method(std::string_view selector) {
    using Imp = zk::rt::MemberImp<Fn>;
    class_addMethod(cls_, sel_registerName(selector), &Imp::call, Imp::types());
    return *this;
  }

  template <auto Fn>
  ClassBuilder& classMethod(std::string_view selector) {
    using Imp = zk::rt::ClassImp<Fn>;
    class_addMethod(object_getClass(cls_), sel_registerName(selector), &Imp::call, Imp::types());
    return *this;
  }

  // A ready-made implementation, for methods that are not member functions.
  template <class R, class... A>
  ClassBuilder& imp(std::string_view selector, R (*fn)(Object*, SEL, A...)) {
    class_addMethod(cls_, sel_registerName(selector), fn);
    return *this;
  }

  template <class V>
  ClassBuilder& ivar(std::string_view name) {
    class_addIvar<V>(cls_, name);
    return *this;
  }

  Class done() {
    objc_registerClassPair(cls_);
    return cls_;
  }

 private:
  Class cls_;
};

// Registers a C++ class with the runtime when its library is loaded, so objc_getClass finds it
// before any code has touched the class.
#define ZK_REGISTER_CLASS(T) \
  namespace {                \
  [[maybe_unused]] const Class zk_registered_##T = T::staticClass(); \
  }
