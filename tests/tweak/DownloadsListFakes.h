// Small stand-ins for the host objects the downloads list reaches by name and message: the store's
// downloads and managers and the home screen's placeholders (StoreFakes.h), the placeholders'
// controller and the list's delegate. The host classes register under their real names only when
// a test asks for them, so a test that does not sees a process without them.
#pragma once

#include "StoreFakes.h"
#include "foundation/Values.h"
#include "runtime/ClassBuilder.h"

#include <memory>
#include <utility>
#include <vector>

namespace fakes {

using storefakes::Download;
using storefakes::DownloadManager;
using storefakes::DownloadRef;
using storefakes::DownloadSpec;
using storefakes::makeDownload;
using storefakes::Metadata;
using storefakes::Placeholder;
using storefakes::PlaceholderRef;

// The placeholders are handed out as an array: enumerating it yields the placeholders.
class PlaceholderController : public Object {
 public:
  explicit PlaceholderController(Class cls) : Object(cls) {}
  static Class staticClass() {
    static const Class cls =
        ClassBuilder<PlaceholderController>("SBApplicationPlaceholderController", Object::staticClass())
            .classMethod<&sharedInstance>("sharedInstance")
            .method<&PlaceholderController::placeholdersByDisplayID>("placeholdersByDisplayID")
            .done();
    return cls;
  }
  static std::shared_ptr<PlaceholderController> shared() {
    static auto controller = std::static_pointer_cast<PlaceholderController>(class_createInstance(staticClass()));
    return controller;
  }
  static id sharedInstance(Class) { return shared(); }
  id placeholdersByDisplayID() const { return NSArray::make(placeholders); }

  std::vector<id> placeholders;
};

// A delegate of the list that records each dismissal.
class ListDelegate : public Object {
 public:
  explicit ListDelegate(Class cls) : Object(cls) {}
  static Class staticClass() {
    static const Class cls = ClassBuilder<ListDelegate>("FakeListDelegate", Object::staticClass())
                                 .method<&ListDelegate::didTapDismiss>("zentakDownloadsController:didTapDismiss:")
                                 .done();
    return cls;
  }
  static std::shared_ptr<ListDelegate> make() {
    return std::static_pointer_cast<ListDelegate>(class_createInstance(staticClass()));
  }
  void didTapDismiss(id list, id other) { calls.push_back({list, other}); }

  std::vector<std::pair<id, id>> calls;
};

}  // namespace fakes
