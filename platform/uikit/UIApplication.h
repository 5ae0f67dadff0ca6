// The application object of the host process. Opening a URL hands it to another app of the
// simulated device: it succeeds when the URL's scheme is one the device declares (the host's
// table; the system's own http, https, mailto, tel, sms, itms, itms-apps and prefs to start with),
// and every request is recorded so a host or test can see what the process tried to open.
// The schemes of the apps every device has (the browser for http and https, mail for mailto, the
// store for itms and itms-apps) always open, whatever the host's table leaves out.
#pragma once

#include "uikit/UIKitDefines.h"
#include "foundation/URL.h"

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class UIWindow;

class UIApplication : public Object {
 public:
  explicit UIApplication(Class cls);
  static Class staticClass();
  static std::shared_ptr<UIApplication> sharedApplication();  // message "sharedApplication" (class)

  // Messages "openURL:" and "canOpenURL:" (an NSURL; nil answers false).
  bool openURL(const std::shared_ptr<NSURL>& url);
  bool canOpenURL(const std::shared_ptr<NSURL>& url) const;
  bool canOpenScheme(const std::string& scheme) const;  // case-insensitive

  // The host's table of schemes that some app of the device answers, beside the built-in ones.
  void declareURLScheme(const std::string& scheme);
  void removeURLScheme(const std::string& scheme);
  void setURLSchemes(const std::vector<std::string>& schemes);  // replaces the whole table

  struct URLRequest {
    std::string url;
    bool opened;
  };
  std::vector<URLRequest> urlRequests() const;  // every openURL: in order
  std::vector<std::string> openedURLs() const;  // those that opened
  void clearURLRequests();
  // Called (on the opening thread) for every URL that opened, after it is recorded.
  void setURLOpenedHandler(std::function<void(const std::string&)> handler);

  // Messages "keyWindow", "windows" (an NSArray of the visible windows, back to front).
  std::shared_ptr<UIWindow> keyWindow() const;
  std::vector<std::shared_ptr<UIWindow>> windows() const;
  // Called by UIWindow as windows are shown, hidden and made key.
  void windowDidBecomeVisible(const std::shared_ptr<UIWindow>& window);
  void windowDidBecomeHidden(const UIWindow* window);
  void windowDidBecomeKey(const std::shared_ptr<UIWindow>& window);

 private:
  mutable std::mutex lock_;
  std::set<std::string> schemes_;
  std::vector<URLRequest> requests_;
  std::function<void(const std::string&)> openedHandler_;
  std::vector<std::shared_ptr<UIWindow>> windows_;
  std::weak_ptr<UIWindow> keyWindow_;
};
