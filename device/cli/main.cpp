// zentak-device: the simulated device's command line. For now its demo shows the object runtime
// at work: a class found by name, a message, and a hook that calls the implementation it replaced.
#include "runtime/ClassBuilder.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class Greeter : public Object {
 public:
  explicit Greeter(Class cls) : Object(cls) {}
  static Class staticClass() {
    static const Class cls = ClassBuilder<Greeter>("Greeter", Object::staticClass())
                                 .method<&Greeter::greeting>("greeting")
                                 .done();
    return cls;
  }
  std::string greeting() const { return "hello from the host"; }
};
ZK_REGISTER_CLASS(Greeter)

std::string (*g_originalGreeting)(Object*, SEL) = nullptr;
std::string hookedGreeting(Object* self, SEL sel) { return g_originalGreeting(self, sel) + ", and from the hook"; }

int runDemo() {
  Class cls = objc_getClass("Greeter");
  std::printf("class found by name: %s (superclass %s)\n", class_getName(cls), class_getName(class_getSuperclass(cls)));
  id greeter = send<id>(send<id>(cls, "alloc"_sel), "init"_sel);
  std::printf("before the hook: %s\n", send<std::string>(greeter, "greeting"_sel).c_str());
  MSHookMessageEx(cls, "greeting"_sel, &hookedGreeting, &g_originalGreeting);
  std::printf("after the hook:  %s\n", send<std::string>(greeter, "greeting"_sel).c_str());
  id nil;
  std::printf("a message to nil answers: \"%s\"\n", send<std::string>(nil, "greeting"_sel).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "demo") == 0) return runDemo();
  std::fprintf(stderr, "usage: zentak-device demo\n");
  return 2;
}
