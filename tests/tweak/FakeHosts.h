// Small fakes of the host classes the tweak reaches by name: the home screen's views, icons,
// folders and placeholder, the store's downloads, and the Clock app's alarm list. Each answers
// only the messages the tweak sends, with the host's exact C++ types; object answers come from a
// table the test fills. Classes are registered on demand, so a test decides which of them its
// process has.
#pragma once

#include "foundation/Values.h"
#include "runtime/ClassBuilder.h"
#include "uikit/UITableViewCell.h"
#include "uikit/UIView.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fakes {

// Answers to object messages, by selector name.
struct Answers {
  virtual ~Answers() = default;
  std::map<std::string, id> values;
  // A second answer for a selector replaces the first, which lets a test swap a folder or icon
  // midway. Storing one does not make the object respond to the message: the selector must also be
  // registered for its class, normally through defineClass.
  void answer(const std::string& selector, id value) { values[selector] = std::move(value); }
};

class FakeObject : public Object, public Answers {
 public:
  explicit FakeObject(Class cls) : Object(cls) {}
};

// The same table on a real UIView, so the fake can take its place in a view tree and be found
// through superviews.
class FakeView : public UIView, public Answers {
 public:
  explicit FakeView(Class cls) : UIView(cls) {}
};

// One implementation serves many selectors: the name of the selector being sent is the key into
// the object's table.
inline id answerOf(Object* self, SEL sel) {
  // Object and Answers are unrelated bases, so the cast has to go through the object's runtime
  // type. It gives null for an object that carries no table.
  auto* answers = dynamic_cast<Answers*>(self);
  if (answers == nullptr) return nullptr;
  const auto found = answers->values.find(sel_getName(sel));
  // An unset answer reads as nil. An icon without an identifier is therefore just one whose
  // applicationBundleID was left unset.
  return found == answers->values.end() ? nullptr : found->second;
}

// Class messages such as sharedInstance: one answer per class and selector.
inline std::map<std::pair<Class, SEL>, id>& classAnswers() {
  // The table lives as long as the process, so an entry stays until another one is stored under
  // the same class and selector.
  static std::map<std::pair<Class, SEL>, id> table;
  return table;
}
inline id classAnswerOf(Object* cls, SEL sel) {
  // For a class message the receiver is the class itself. The lookup uses exactly that class, so a
  // subclass does not pick up its superclass's entry.
  const auto found = classAnswers().find({static_cast<Class>(cls), sel});
  return found == classAnswers().end() ? nullptr : found->second;
}

template <class T>
Class defineClass(const char* name, Class superclass, std::initializer_list<const char*> objectAnswers,
                  std::initializer_list<const char*> classObjectAnswers = {}) {
  // An existing class comes back unchanged, and the selector lists of this call are ignored.
  // Messages needed later must be in the first definition or be added separately.
  if (Class existing = objc_getClass(name)) return existing;
  ClassBuilder<T> builder(name, superclass);
  for (const char* selector : objectAnswers) builder.imp(selector, &answerOf);
  Class cls = builder.done();
  // Class messages are looked up on the metaclass, which is what object_getClass returns for a
  // class. They are added after done(), once there is a class to ask.
  for (const char* selector : classObjectAnswers)
    class_addMethod(object_getClass(cls), sel_registerName(selector), &classAnswerOf);
  return cls;
}

template <class T = FakeObject>
std::shared_ptr<T> make(const char* className) {
  Class cls = objc_getClass(className);
  // Null means that the class is not registered or that its instances are not a T. Helpers such as
  // makeIcon use the result at once, so registration has to come first.
  return cls ? std::dynamic_pointer_cast<T>(class_createInstance(cls)) : nullptr;
}

// The fakes only append here, so entries from earlier steps remain until a test clears the list.
inline std::vector<std::string> g_hostCalls;  // what the hosts' own methods did, in order

// --- The home screen -----------------------------------------------------------------------------

// The progress view: the host's initialiser sets its drawing state, and each drawing step
// records its name when the host's own implementation runs.
class FakeProgressView : public UIView {
 public:
  explicit FakeProgressView(Class cls) : UIView(cls) {}
  // Shared by all progress views: once set, every later initWithFrame: of the host fails until it
  // is set back.
  static inline bool failInit = false;

  // Stands in for the host's initialiser. On failure it returns nil before touching any ivar;
  // otherwise it returns the object itself, which must already be owned by a shared_ptr for
  // shared_from_this to work.
  id initWithFrame(CGRect frame) {
    if (failInit) return nullptr;
    UIView::initWithFrame(frame);
    // Ivars are found by name, so these strings and types have to agree with the declarations in
    // progressViewClass.
    setIvar<float>("_pauseRadiusFraction", 0.5f);
    setIvar<float>("_circleRadiusFraction", 1.0f);
    setIvar<BOOL>("_displayingPaused", YES);
    setIvar<BOOL>("_modelPaused", YES);
    return shared_from_this();
  }
  // The flag is kept in the text: true records "transition yes", false "transition no". The
  // drawing steps below drop their centre point, so the log shows which ran and in what order, not
  // where they drew.
  void updateFractionTransition(bool animated) { g_hostCalls.push_back(animated ? "transition yes" : "transition no"); }
  void drawPause(CGPoint) { g_hostCalls.push_back("pause"); }
  void drawIncoming(CGPoint) { g_hostCalls.push_back("incoming"); }
  void drawOutgoing(CGPoint) { g_hostCalls.push_back("outgoing"); }
  void drawPie(CGPoint) { g_hostCalls.push_back("pie"); }

  template <class T>
  T ivar(const char* name) {
    // T must be the type the ivar was declared with, float for the two fractions and BOOL for the
    // two paused flags, because the value is read as a T.
    return object_getIvarValue<T>(this, class_getInstanceVariable(isa(), name));
  }
  template <class T>
  void setIvar(const char* name, T value) {
    object_setIvarValue<T>(this, class_getInstanceVariable(isa(), name), value);
  }
};

inline Class progressViewClass() {
  if (Class existing = objc_getClass("SBIconProgressView")) return existing;
  // Registered under the host's selectors, so messages find these methods through the runtime,
  // where a replaced implementation takes effect.
  return ClassBuilder<FakeProgressView>("SBIconProgressView", UIView::staticClass())
      .method<&FakeProgressView::initWithFrame>("initWithFrame:")
      .method<&FakeProgressView::updateFractionTransition>("_updateFractionTransitionAnimated:")
      .method<&FakeProgressView::drawPause>("_drawPauseUIWithCenter:")
      .method<&FakeProgressView::drawIncoming>("_drawIncomingCircleWithCenter:")
      .method<&FakeProgressView::drawOutgoing>("_drawOutgoingCircleWithCenter:")
      .method<&FakeProgressView::drawPie>("_drawPieWithCenter:")
      .ivar<float>("_pauseRadiusFraction")
      .ivar<float>("_circleRadiusFraction")
      .ivar<BOOL>("_displayingPaused")
      .ivar<BOOL>("_modelPaused")
      .done();
}

inline id iconViewInitWithDefaultSizeHost(Object* self, SEL) {
  g_hostCalls.push_back("initWithDefaultSize");
  // Sent as a message rather than called directly, so it reaches whatever initWithFrame: the
  // receiver's class has at that moment. The log entry above is written first.
  return send<id>(self, "initWithFrame:"_sel, CGRectMake(0, 0, 60, 74));
}
inline void iconViewTouchesEndedHost(Object*, SEL, id, id) { g_hostCalls.push_back("touchesEnded"); }

inline void placeholderProgressChangedHostImp(Object* self, SEL) {
  // Reads the table directly. With com.example.maps the entry is "progressChanged
  // com.example.maps"; without an identifier it ends in "(none)".
  const auto identifier = stringOf(answerOf(self, "applicationBundleID"_sel));
  g_hostCalls.push_back("progressChanged " + identifier.value_or("(none)"));
}

// The four classes the tweak hooks in the home screen, and what its lookups reach.
inline void registerHomeScreen() {
  progressViewClass();
  // Superclasses are defined before their subclasses, which take the returned Class.
  // SBFolderIconView thereby inherits icon and the two methods added below, and declares only
  // folder itself.
  Class iconView = defineClass<FakeView>("SBIconView", UIView::staticClass(), {"icon"});
  // defineClass may have returned a class from an earlier call, so one method is checked on behalf
  // of both before adding them.
  if (!class_getInstanceMethod(iconView, "initWithDefaultSize"_sel)) {
    class_addMethod(iconView, "initWithDefaultSize"_sel, &iconViewInitWithDefaultSizeHost);
    class_addMethod(iconView, "touchesEnded:withEvent:"_sel, &iconViewTouchesEndedHost);
  }
  defineClass<FakeView>("SBFolderIconView", iconView, {"folder"});
  Class imageView = defineClass<FakeView>("SBIconImageView", UIView::staticClass(), {});
  defineClass<FakeView>("SBFolderIconImageView", imageView, {"_folderIcon"});
  defineClass<FakeView>("_SBAnimatableCorneredView", UIView::staticClass(), {});
  Class placeholder = defineClass<FakeObject>("SBApplicationPlaceholder", Object::staticClass(), {"applicationBundleID"});
  if (!class_getInstanceMethod(placeholder, "_progressChanged"_sel))
    class_addMethod(placeholder, "_progressChanged"_sel, &placeholderProgressChangedHostImp);
  // The three icon classes below inherit applicationBundleID, so makeIcon can give an identifier
  // to any of them, a folder icon included.
  Class icon = defineClass<FakeObject>("SBIcon", Object::staticClass(), {"applicationBundleID"});
  defineClass<FakeObject>("SBApplicationIcon", icon, {});
  defineClass<FakeObject>("SBDownloadingIcon", icon, {});
  defineClass<FakeObject>("SBFolderIcon", icon, {"folder"});
  defineClass<FakeObject>("SBFolder", Object::staticClass(), {"allIcons"});
}

// --- The store (registered only when a test uses it) -------------------------------------------------------------------------------------

class FakeDownload : public Object {
 public:
  explicit FakeDownload(Class cls) : Object(cls) {}
  double fraction = 0;
  std::int64_t done = 0;
  std::int64_t total = 0;
  id metadataObject;
  double percentComplete() const { return fraction; }
  std::int64_t bytesDownloaded() const { return done; }
  std::int64_t bytesTotal() const { return total; }
  id metadata() const { return metadataObject; }
};

inline void registerStore() {
  // SSDownload stands for the whole store: if it exists, the metadata and manager classes and the
  // shared manager are taken to exist as well.
  if (objc_getClass("SSDownload")) return;
  ClassBuilder<FakeDownload>("SSDownload", Object::staticClass())
      .method<&FakeDownload::percentComplete>("percentComplete")
      .method<&FakeDownload::bytesDownloaded>("bytesDownloaded")
      .method<&FakeDownload::bytesTotal>("bytesTotal")
      .method<&FakeDownload::metadata>("metadata")
      .done();
  defineClass<FakeObject>("SSDownloadMetadata", Object::staticClass(), {"bundleIdentifier", "dictionary"});
  Class manager = defineClass<FakeObject>("SSDownloadManager", Object::staticClass(), {"downloads"},
                                          {"softwareDownloadManager"});
  // One manager is stored for good, and setRunningDownloads later changes its answer. Until then,
  // downloads answers nil rather than an empty array.
  classAnswers()[{manager, "softwareDownloadManager"_sel}] = make("SSDownloadManager");
}

// A running download of `bundleID` (nullopt: no identifier), started `startedAgo` seconds before
// `now` when given.
inline std::shared_ptr<FakeDownload> makeDownload(std::optional<std::string> bundleID, double fraction = 0,
                                                  std::int64_t done = 0, std::int64_t total = 0,
                                                  std::optional<double> startedAt = std::nullopt) {
  // Registering here lets a test make downloads before it sets any list. The new download is not
  // running yet: it has to be passed to setRunningDownloads.
  registerStore();
  auto download = make<FakeDownload>("SSDownload");
  auto metadata = make("SSDownloadMetadata");
  if (bundleID) metadata->answer("bundleIdentifier", NSStr(*bundleID));
  NSDictionary::Storage dictionary;
  // The value is used unchanged as seconds from the reference date. Without one the dictionary is
  // still supplied, only without purchaseDate.
  if (startedAt) dictionary["purchaseDate"] = NSDate::withTimeIntervalSinceReferenceDate(*startedAt);
  metadata->answer("dictionary", NSDictionary::make(std::move(dictionary)));
  download->metadataObject = metadata;
  download->fraction = fraction;
  download->done = done;
  download->total = total;
  return download;
}

inline void setRunningDownloads(std::vector<id> downloads) {
  registerStore();
  auto manager = std::dynamic_pointer_cast<FakeObject>(
      classAnswers()[{objc_getClass("SSDownloadManager"), "softwareDownloadManager"_sel}]);
  // Replaces the whole list on the same manager, so a manager obtained earlier also shows the new
  // downloads. The order is kept, and the last-match lookups depend on it.
  manager->answer("downloads", NSArray::make(std::move(downloads)));
}

// --- Home-screen objects -------------------------------------------------------------------------

inline std::shared_ptr<FakeObject> makeIcon(const char* className, std::optional<std::string> bundleID) {
  auto icon = make(className);
  if (bundleID) icon->answer("applicationBundleID", NSStr(*bundleID));
  return icon;
}

inline std::shared_ptr<FakeObject> makeFolder(std::vector<id> icons) {
  auto folder = make("SBFolder");
  // The order of the icons is kept, and the folder lookups choose by it: first downloading icon or
  // last.
  folder->answer("allIcons", NSArray::make(std::move(icons)));
  return folder;
}

// The application controller, registered only when a test asks for it.
inline void setInstalledApplications(const std::vector<std::string>& bundleIDs) {
  defineClass<FakeObject>("SBApplicationController", Object::staticClass(), {"allApplications"}, {"sharedInstance"});
  defineClass<FakeObject>("SBApplication", Object::staticClass(), {"bundleIdentifier"});
  std::vector<id> applications;
  for (const auto& bundleID : bundleIDs) {
    // Every entry gets its own object, even for a repeated identifier, so a pointer comparison can
    // tell duplicates apart.
    auto application = make("SBApplication");
    application->answer("bundleIdentifier", NSStr(bundleID));
    applications.push_back(application);
  }
  // Each call makes a new controller, unlike the store's manager. One obtained before the call
  // keeps its old list.
  auto controller = make("SBApplicationController");
  controller->answer("allApplications", NSArray::make(std::move(applications)));
  classAnswers()[{objc_getClass("SBApplicationController"), "sharedInstance"_sel}] = controller;
}

// A progress view made as the host makes one: alloc, then initWithFrame: through the runtime.
inline std::shared_ptr<FakeProgressView> newProgressView(CGRect frame = CGRectMake(0, 0, 60, 60)) {
  // Both steps are messages, so a replacement for initWithFrame: runs here too. If the initialiser
  // returns nil, so does this function.
  return std::dynamic_pointer_cast<FakeProgressView>(
      send<id>(send<id>(progressViewClass(), "alloc"_sel), "initWithFrame:"_sel, frame));
}

// An icon view showing `icon`, with its image view, and a progress view inside the image view.
struct IconWithProgress {
  std::shared_ptr<FakeView> iconView;
  std::shared_ptr<FakeView> imageView;
  std::shared_ptr<FakeProgressView> progressView;
};

inline IconWithProgress iconWithProgress(const id& icon, const char* iconViewClass = "SBIconView",
                                         const char* imageViewClass = "SBIconImageView") {
  IconWithProgress out;
  // The classes are looked up by name, so registerHomeScreen has to run first. For a folder, the
  // caller passes the folder variants of both names.
  out.iconView = makeView<FakeView>(objc_getClass(iconViewClass), CGRectMake(0, 0, 60, 74));
  out.iconView->answer("icon", icon);
  out.imageView = makeView<FakeView>(objc_getClass(imageViewClass), CGRectMake(0, 0, 60, 60));
  out.iconView->addSubview(out.imageView);
  out.progressView = newProgressView();
  // This completes the two-level nesting: the icon view is the progress view's grandparent, which
  // is where currentIconView finds it.
  out.imageView->addSubview(out.progressView);
  return out;
}

// --- The Clock app ---------------------------------------------------------------------------------

inline id alarmCellForRowHost(Object* self, SEL, id, id) {
  g_hostCalls.push_back("cellForRow");
  // A test sets nextCell on the controller to choose the cell. No class registers that selector;
  // this works because the table is read directly instead of by message.
  return answerOf(self, "nextCell"_sel);
}
inline void alarmWillDisplayCellHost(Object*, SEL, id, id, id) { g_hostCalls.push_back("willDisplayCell"); }

inline void registerClockApp() {
  Class controller = defineClass<FakeObject>("AlarmViewController", Object::staticClass(), {});
  // As with the icon view, one method is checked for both, so that a repeated call does not add
  // them again.
  if (!class_getInstanceMethod(controller, "tableView:cellForRowAtIndexPath:"_sel)) {
    class_addMethod(controller, "tableView:cellForRowAtIndexPath:"_sel, &alarmCellForRowHost);
    class_addMethod(controller, "tableView:willDisplayCell:forRowAtIndexPath:"_sel, &alarmWillDisplayCellHost);
  }
  defineClass<FakeObject>("Alarm", Object::staticClass(), {"nextFireDate"});
  defineClass<FakeView>("AlarmView", UIView::staticClass(), {"timeLabel", "detailLabel"});
  defineClass<FakeView>("DigitalClockLabel", UIView::staticClass(), {"dateLabel"});
}

// The alarm manager, registered only when a test asks for it.
inline void setAlarms(const std::vector<std::optional<double>>& fireDates) {
  Class manager = defineClass<FakeObject>("AlarmManager", Object::staticClass(), {"alarms"}, {"sharedManager"});
  std::vector<id> alarms;
  for (const auto& date : fireDates) {
    auto alarm = make("Alarm");
    // An alarm without a date stays in the list and answers nil for nextFireDate, so {100,
    // nullopt} gives two alarms.
    if (date) alarm->answer("nextFireDate", NSDate::withTimeIntervalSinceReferenceDate(*date));
    alarms.push_back(alarm);
  }
  auto shared = make("AlarmManager");
  shared->answer("alarms", NSArray::make(std::move(alarms)));
  // The new manager replaces the earlier one as the answer to sharedManager, so alarms from a
  // previous call are gone.
  classAnswers()[{manager, "sharedManager"_sel}] = shared;
}

// A row as the Clock app makes it: the cell's content view holds the alarm view, whose time label
// holds the digits.
struct AlarmRow {
  std::shared_ptr<UITableViewCell> cell;
  std::shared_ptr<UILabel> digits;
  std::shared_ptr<UILabel> detail;
};

inline AlarmRow makeAlarmRow(std::optional<std::string> time, const std::string& detail = "Alarm") {
  AlarmRow row;
  row.cell = UITableViewCell::make();
  // AlarmView and DigitalClockLabel are looked up by name, so registerClockApp must have run.
  auto alarmView = makeView<FakeView>(objc_getClass("AlarmView"));
  auto clock = makeView<FakeView>(objc_getClass("DigitalClockLabel"));
  row.digits = UILabel::make();
  // Without a time the label exists but its text is never set, which differs from passing an empty
  // string.
  if (time) row.digits->setText(*time);
  row.detail = UILabel::make();
  row.detail->setText(detail);
  // The digits are reached by messages alone: timeLabel on the alarm view, then dateLabel on the
  // clock. Neither label is added as a subview, so a walk through subviews from the cell finds
  // just the alarm view.
  clock->answer("dateLabel", row.digits);
  alarmView->answer("timeLabel", clock);
  alarmView->answer("detailLabel", row.detail);
  row.cell->contentView()->addSubview(alarmView);
  return row;
}

}  // namespace fakes
