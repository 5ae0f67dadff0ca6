/*
 * Provides one screen object for the whole process. A mutex guards the bounds and the scale is a
 * separate atomic, so a reader on another thread gets a whole rectangle, but not necessarily a
 * matching pair of bounds and scale.
 */
#include "uikit/UIScreen.h"

namespace {
id msgMainScreen(Class) { return UIScreen::mainScreen(); }
}  // namespace

UIScreen::UIScreen(Class cls) : Object(cls) {}

Class UIScreen::staticClass() {
  static const Class cls = ClassBuilder<UIScreen>("UIScreen", Object::staticClass())
                               .classMethod<&msgMainScreen>("mainScreen")
                               .method<&UIScreen::bounds>("bounds")
                               .method<&UIScreen::scale>("scale")
                               .method<&UIScreen::applicationFrame>("applicationFrame")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(UIScreen)

std::shared_ptr<UIScreen> UIScreen::mainScreen() {
  static const auto screen = std::make_shared<UIScreen>(staticClass());
  return screen;
}

CGRect UIScreen::bounds() const {
  std::lock_guard guard(lock_);
  return bounds_;
}

void UIScreen::setBounds(CGRect bounds) {
  std::lock_guard guard(lock_);
  bounds_ = bounds;
}

CGRect UIScreen::applicationFrame() const {
  // This is a copy, taken under the lock inside bounds(), so the stored rectangle stays unchanged.
  // 320 x 568 at the origin gives 320 x 548 at y 20.
  CGRect b = bounds();
  b.origin.y += 20;
  b.size.height -= 20;
  return b;
}
