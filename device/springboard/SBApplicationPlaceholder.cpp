/*
 * Tracks one download or install as a small state machine. cancel, pause and resume each move the
 * atomic state by compare-and-exchange and, only when that move succeeds, pass an event to notify,
 * which runs the handler on the main thread. progressChanged takes the same path to the handler
 * but leaves the state alone.
 */
#include "springboard/SBApplicationPlaceholder.h"

#include "foundation/RunLoop.h"

Class SBApplicationPlaceholder::staticClass() {
  static const Class cls =
      ClassBuilder<SBApplicationPlaceholder>("SBApplicationPlaceholder", Object::staticClass())
          .method<&SBApplicationPlaceholder::applicationBundleID>("applicationBundleID")
          .method<&SBApplicationPlaceholder::applicationDisplayName>("applicationDisplayName")
          .method<&SBApplicationPlaceholder::isDownloading>("isDownloading")
          .method<&SBApplicationPlaceholder::isInstalling>("isInstalling")
          .method<&SBApplicationPlaceholder::isPaused>("isPaused")
          .method<&SBApplicationPlaceholder::isCancelable>("isCancelable")
          .method<&SBApplicationPlaceholder::cancel>("cancel")
          .method<&SBApplicationPlaceholder::pause>("pause")
          .method<&SBApplicationPlaceholder::resume>("resume")
          .method<&SBApplicationPlaceholder::progressChanged>("_progressChanged")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(SBApplicationPlaceholder)

std::shared_ptr<SBApplicationPlaceholder> SBApplicationPlaceholder::make(const std::string& bundleIdentifier,
                                                                         const std::string& displayName) {
  auto p = std::static_pointer_cast<SBApplicationPlaceholder>(class_createInstance(staticClass()));
  p->bundleIdentifier_ = NSStr(bundleIdentifier);
  p->displayName_ = NSStr(displayName);
  return p;
}

void SBApplicationPlaceholder::notify(Event event) {
  if (isMainThread()) {
    if (handler_) handler_(event, *this);
    return;
  }
  // The handler is the main thread's; a request from elsewhere is handed over.
  std::weak_ptr<Object> weak = weak_from_this();
  // The block holds a weak reference, so a placeholder released before the main queue reaches it
  // is skipped rather than kept alive. handler_ is tested inside the block, because it belongs to
  // the main thread and may have been set or replaced by then.
  dispatch_async(dispatch_get_main_queue(), [weak, event] {
    if (auto self = std::static_pointer_cast<SBApplicationPlaceholder>(weak.lock()))
      if (self->handler_) self->handler_(event, *self);
  });
}

void SBApplicationPlaceholder::cancel() {
  State current = state();
  // A failed exchange reloads current, so the test runs again on the newest state. If Downloading
  // turns to Installing between the load and the exchange, the next round returns and no event is
  // sent.
  do {
    if (current != State::Downloading && current != State::Paused) return;
  } while (!state_.compare_exchange_weak(current, State::Cancelled, std::memory_order_relaxed));
  notify(Event::Cancelled);
}

void SBApplicationPlaceholder::pause() {
  State expected = State::Downloading;
  // With no loop around it this has to be the strong form, since a spurious failure of the weak
  // one would drop the request. A second pause in a row finds Paused, fails the exchange and tells
  // the handler nothing.
  if (!state_.compare_exchange_strong(expected, State::Paused, std::memory_order_relaxed)) return;
  notify(Event::Paused);
}

void SBApplicationPlaceholder::resume() {
  State expected = State::Paused;
  if (!state_.compare_exchange_strong(expected, State::Downloading, std::memory_order_relaxed)) return;
  notify(Event::Resumed);
}

void SBApplicationPlaceholder::progressChanged() { notify(Event::ProgressChanged); }
