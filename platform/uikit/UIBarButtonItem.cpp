/*
 * Holds the content, style and action of one bar button and delivers the user's tap to its target.
 * The static factories send alloc and the matching initialiser as messages, and each initialiser
 * fills only the fields of its own kind. Later setters change single fields without clearing the
 * others, so an item can carry several kinds of content at once. tap() reads the target and action
 * at the time of the tap, and describe() picks one kind of content to print.
 */
#include "uikit/UIBarButtonItem.h"

#include "uikit/ViewDescription.h"

#include <algorithm>
#include <cstring>

namespace {
UIBarButtonItem* item(Object* self) { return static_cast<UIBarButtonItem*>(self); }
id msgTitle(Object* self, SEL) {
  const auto& t = item(self)->title();
  return t ? NSStr(*t) : nullptr;
}
// A nil title ends up as an absent one, which describe() passes over.
void msgSetTitle(Object* self, SEL, id title) { item(self)->setTitle(stringOf(title)); }

// Gives the words describe() prints for a system item. A value with no case here prints as
// "System", so dumps cannot tell such items apart.
const char* systemTitle(NSInteger item) {
  switch (item) {
    case UIBarButtonSystemItemDone: return "Done";
    case UIBarButtonSystemItemCancel: return "Cancel";
    case UIBarButtonSystemItemEdit: return "Edit";
    case UIBarButtonSystemItemSave: return "Save";
    case UIBarButtonSystemItemAdd: return "Add";
    case UIBarButtonSystemItemAction: return "Action";
    case UIBarButtonSystemItemRefresh: return "Refresh";
    default: return "System";
  }
}

// The result is allocated but not initialised; each factory must send it an initialiser before
// handing it out.
id build(Class cls) { return send<id>(cls, "alloc"_sel); }
}  // namespace

UIBarButtonItem::UIBarButtonItem(Class cls) : Object(cls) {}

Class UIBarButtonItem::staticClass() {
  // Both "isEnabled" and "enabled" lead to the same getter, so either spelling of the property
  // works.
  static const Class cls =
      ClassBuilder<UIBarButtonItem>("UIBarButtonItem", Object::staticClass())
          .method<&UIBarButtonItem::initWithSystemItem>("initWithBarButtonSystemItem:target:action:")
          .method<&UIBarButtonItem::initWithTitle>("initWithTitle:style:target:action:")
          .method<&UIBarButtonItem::initWithImage>("initWithImage:style:target:action:")
          .method<&UIBarButtonItem::initWithCustomView>("initWithCustomView:")
          .imp("title", &msgTitle)
          .imp("setTitle:", &msgSetTitle)
          .method<&UIBarButtonItem::image>("image")
          .method<&UIBarButtonItem::setImage>("setImage:")
          .method<&UIBarButtonItem::style>("style")
          .method<&UIBarButtonItem::setStyle>("setStyle:")
          .method<&UIBarButtonItem::target>("target")
          .method<&UIBarButtonItem::setTarget>("setTarget:")
          .method<&UIBarButtonItem::action>("action")
          .method<&UIBarButtonItem::setAction>("setAction:")
          .method<&UIBarButtonItem::isEnabled>("isEnabled")
          .method<&UIBarButtonItem::isEnabled>("enabled")
          .method<&UIBarButtonItem::setEnabled>("setEnabled:")
          .method<&UIBarButtonItem::customView>("customView")
          .method<&UIBarButtonItem::setCustomView>("setCustomView:")
          .method<&UIBarButtonItem::tintColor>("tintColor")
          .method<&UIBarButtonItem::setTintColor>("setTintColor:")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(UIBarButtonItem)

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::withSystemItem(NSInteger item, const id& target, SEL action) {
  // The arguments must follow the order of the selector's parts. The cast gives null if the
  // initialiser answers something that is not a UIBarButtonItem.
  return std::dynamic_pointer_cast<UIBarButtonItem>(
      send<id>(build(staticClass()), "initWithBarButtonSystemItem:target:action:"_sel, item, target, action));
}
std::shared_ptr<UIBarButtonItem> UIBarButtonItem::withTitle(const std::string& title, NSInteger style, const id& target,
                                                            SEL action) {
  return std::dynamic_pointer_cast<UIBarButtonItem>(
      send<id>(build(staticClass()), "initWithTitle:style:target:action:"_sel, id(NSStr(title)), style, target, action));
}
std::shared_ptr<UIBarButtonItem> UIBarButtonItem::withImage(const UIImageRef& image, NSInteger style, const id& target,
                                                            SEL action) {
  return std::dynamic_pointer_cast<UIBarButtonItem>(
      send<id>(build(staticClass()), "initWithImage:style:target:action:"_sel, id(image), style, target, action));
}
std::shared_ptr<UIBarButtonItem> UIBarButtonItem::withCustomView(const std::shared_ptr<UIView>& view) {
  return std::dynamic_pointer_cast<UIBarButtonItem>(send<id>(build(staticClass()), "initWithCustomView:"_sel, id(view)));
}

id UIBarButtonItem::initWithSystemItem(NSInteger item, id target, SEL action) {
  // No other method here sets this field. Once set, it takes precedence in describe(), even after
  // setTitle.
  systemItem_ = item;
  // The caller gives no style for a system item, so it follows from the item: Done gets the done
  // style, while Cancel, Save and the rest get the bordered one.
  style_ = item == UIBarButtonSystemItemDone ? UIBarButtonItemStyleDone : UIBarButtonItemStyleBordered;
  // The target is stored weakly, so an item does not keep its target alive and the two cannot form
  // an ownership cycle.
  target_ = target;
  action_ = action;
  return shared_from_this();
}

id UIBarButtonItem::initWithTitle(id title, NSInteger style, id target, SEL action) {
  title_ = stringOf(title);
  style_ = style;
  target_ = target;
  action_ = action;
  return shared_from_this();
}

id UIBarButtonItem::initWithImage(const UIImageRef& image, NSInteger style, id target, SEL action) {
  image_ = image;
  style_ = style;
  target_ = target;
  action_ = action;
  return shared_from_this();
}

id UIBarButtonItem::initWithCustomView(const std::shared_ptr<UIView>& view) {
  // Sets no target or action, so tap() answers false for such an item until both are given through
  // their setters. The style stays plain.
  customView_ = view;
  return shared_from_this();
}

bool UIBarButtonItem::tap() {
  // A disabled item or one without an action sends nothing. Checking the action here also keeps
  // sel_getName from getting a null selector.
  if (!enabled_ || action_ == nullptr) return false;
  // Turns the weak target into a strong reference, so it stays alive while its action runs, even
  // if the action drops its other owners. A target that is already gone makes the tap answer
  // false.
  id t = target_.lock();
  if (!t) return false;
  const char* name = sel_getName(action_);
  // A colon in a selector's name marks an argument. "done" is sent alone, while "done:" gets this
  // item as its sender.
  if (std::strchr(name, ':') == nullptr) send(t, action_);
  else send(t, action_, shared_from_this());
  return true;
}

std::string UIBarButtonItem::describe() const {
  std::string s;
  // The first kind present wins: system item, custom view, title, then image. An item with both a
  // title and an image prints only the title, and one with none of them prints "empty".
  if (systemItem_) s = systemTitle(*systemItem_);
  else if (customView_) s = std::string("custom ") + class_getName(customView_->isa());
  else if (title_) s = ViewProperties::quoted(*title_);
  else if (image_) s = "image " + image_->describe();
  else s = "empty";
  // Added after any kind of content, so a disabled Done item reads "Done disabled".
  if (!enabled_) s += " disabled";
  return s;
}
