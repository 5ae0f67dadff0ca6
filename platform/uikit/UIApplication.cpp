/*
 * Stands in for the system side of an app: it decides which URLs open, logs the requests and
 * tracks the visible windows and the key window. openURL asks canOpenURL, records the answer and
 * then calls the host's handler if the URL opened. Schemes are lowercased both when stored and
 * when looked up, so case never matters. One mutex guards the table, log, handler and windows; it
 * is not recursive, so methods that take it must not call each other while holding it.
 */
#include "uikit/UIApplication.h"

#include "uikit/UIWindow.h"

#include <algorithm>
#include <cctype>

namespace {
std::string lower(std::string s) {
  // std::tolower is undefined for negative values other than EOF, so each char is passed as
  // unsigned.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
// Answered by the apps no device is without, so no host table can take them away.
bool isBuiltInScheme(const std::string& lowered) {
  static const std::set<std::string> builtIn{"http", "https", "mailto", "itms", "itms-apps"};
  return builtIn.count(lowered) != 0;
}
UIApplication* app(Object* self) { return static_cast<UIApplication*>(self); }
id msgShared(Class) { return UIApplication::sharedApplication(); }
// An object that is not an NSURL becomes null in the cast and is answered false, just like nil.
bool msgOpen(Object* self, SEL, id url) { return app(self)->openURL(std::dynamic_pointer_cast<NSURL>(url)); }
bool msgCanOpen(Object* self, SEL, id url) { return app(self)->canOpenURL(std::dynamic_pointer_cast<NSURL>(url)); }
id msgKeyWindow(Object* self, SEL) { return app(self)->keyWindow(); }
id msgWindows(Object* self, SEL) {
  auto list = app(self)->windows();
  return NSArray::make(std::vector<id>(list.begin(), list.end()));
}
}  // namespace

UIApplication::UIApplication(Class cls)
    : Object(cls), schemes_{"http", "https", "mailto", "tel", "sms", "itms", "itms-apps", "prefs"} {}

Class UIApplication::staticClass() {
  static const Class cls = ClassBuilder<UIApplication>("UIApplication", Object::staticClass())
                               .classMethod<&msgShared>("sharedApplication")
                               .imp("openURL:", &msgOpen)
                               .imp("canOpenURL:", &msgCanOpen)
                               .imp("keyWindow", &msgKeyWindow)
                               .imp("windows", &msgWindows)
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(UIApplication)

std::shared_ptr<UIApplication> UIApplication::sharedApplication() {
  // Built on the first call and then shared. The static holds a reference, so the object lives
  // until the process exits.
  static const auto application = std::make_shared<UIApplication>(staticClass());
  return application;
}

bool UIApplication::canOpenScheme(const std::string& scheme) const {
  const std::string lowered = lower(scheme);
  // The built-in set is constant and needs no lock. It is asked first, so removing "http" from the
  // table changes nothing here.
  if (isBuiltInScheme(lowered)) return true;
  std::lock_guard guard(lock_);
  // An empty scheme is refused even if an empty string was put in the table.
  return !lowered.empty() && schemes_.count(lowered) != 0;
}

bool UIApplication::canOpenURL(const std::shared_ptr<NSURL>& url) const { return url && canOpenScheme(url->scheme()); }

bool UIApplication::openURL(const std::shared_ptr<NSURL>& url) {
  // A null URL leaves no entry in the log.
  if (!url) return false;
  // Must come before the lock below: canOpenScheme takes the same mutex, and locking it twice on
  // one thread would deadlock.
  const bool opened = canOpenURL(url);
  std::function<void(const std::string&)> handler;
  {
    std::lock_guard guard(lock_);
    requests_.push_back({url->absoluteString(), opened});
    // The handler is copied under the lock but called after it is released, so it can call back
    // into this object, for example to read urlRequests(). After removeURLScheme("tel"), a tel URL
    // is logged with opened false and no handler runs.
    if (opened) handler = openedHandler_;
  }
  if (handler) handler(url->absoluteString());
  return opened;
}

void UIApplication::declareURLScheme(const std::string& scheme) {
  std::lock_guard guard(lock_);
  schemes_.insert(lower(scheme));
}

void UIApplication::removeURLScheme(const std::string& scheme) {
  std::lock_guard guard(lock_);
  schemes_.erase(lower(scheme));
}

void UIApplication::setURLSchemes(const std::vector<std::string>& schemes) {
  std::lock_guard guard(lock_);
  // Clearing and refilling under one lock keeps other threads from seeing a half-filled table.
  schemes_.clear();
  for (const auto& s : schemes) schemes_.insert(lower(s));
}

std::vector<UIApplication::URLRequest> UIApplication::urlRequests() const {
  std::lock_guard guard(lock_);
  return requests_;
}

std::vector<std::string> UIApplication::openedURLs() const {
  std::lock_guard guard(lock_);
  std::vector<std::string> out;
  for (const auto& r : requests_)
    if (r.opened) out.push_back(r.url);
  return out;
}

void UIApplication::clearURLRequests() {
  std::lock_guard guard(lock_);
  requests_.clear();
}

void UIApplication::setURLOpenedHandler(std::function<void(const std::string&)> handler) {
  std::lock_guard guard(lock_);
  // An empty function switches the notification off, since openURL tests the handler before
  // calling it.
  openedHandler_ = std::move(handler);
}

std::shared_ptr<UIWindow> UIApplication::keyWindow() const {
  std::lock_guard guard(lock_);
  return keyWindow_.lock();
}

std::vector<std::shared_ptr<UIWindow>> UIApplication::windows() const {
  std::lock_guard guard(lock_);
  return windows_;
}

void UIApplication::windowDidBecomeVisible(const std::shared_ptr<UIWindow>& window) {
  std::lock_guard guard(lock_);
  // A window already in the list keeps its place; a new one goes to the end, which is the front.
  if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) windows_.push_back(window);
}

void UIApplication::windowDidBecomeHidden(const UIWindow* window) {
  std::lock_guard guard(lock_);
  windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w.get() == window; }),
                 windows_.end());
  // Hiding the key window leaves no key window, and no other is promoted in its place. Hiding
  // another window leaves the key window alone.
  if (keyWindow_.lock().get() == window) keyWindow_.reset();
}

void UIApplication::windowDidBecomeKey(const std::shared_ptr<UIWindow>& window) {
  std::lock_guard guard(lock_);
  // Held weakly, so being key does not keep a window alive; keyWindow() answers null once it is
  // gone.
  keyWindow_ = window;
}
