#include "uikit/UINavigationItem.h"

#include "uikit/ViewDescription.h"

namespace {
UINavigationItem* navItem(Object* self) { return static_cast<UINavigationItem*>(self); }
id msgTitle(Object* self, SEL) {
  const auto& t = navItem(self)->title();
  return t ? NSStr(*t) : nullptr;
}
void msgSetTitle(Object* self, SEL, id title) { navItem(self)->setTitle(stringOf(title)); }
}  // namespace

UINavigationItem::UINavigationItem(Class cls) : Object(cls) {}

Class UINavigationItem::staticClass() {
  static const Class cls =
      ClassBuilder<UINavigationItem>("UINavigationItem", Object::staticClass())
          .method<&UINavigationItem::initWithTitle>("initWithTitle:")
          .imp("title", &msgTitle)
          .imp("setTitle:", &msgSetTitle)
          .method<&UINavigationItem::titleView>("titleView")
          .method<&UINavigationItem::setTitleView>("setTitleView:")
          .method<&UINavigationItem::leftBarButtonItem>("leftBarButtonItem")
          .method<&UINavigationItem::setLeftBarButtonItem>("setLeftBarButtonItem:")
          .method<&UINavigationItem::setLeftBarButtonItemAnimated>("setLeftBarButtonItem:animated:")
          .method<&UINavigationItem::rightBarButtonItem>("rightBarButtonItem")
          .method<&UINavigationItem::setRightBarButtonItem>("setRightBarButtonItem:")
          .method<&UINavigationItem::setRightBarButtonItemAnimated>("setRightBarButtonItem:animated:")
          .method<&UINavigationItem::backBarButtonItem>("backBarButtonItem")
          .method<&UINavigationItem::setBackBarButtonItem>("setBackBarButtonItem:")
          .method<&UINavigationItem::hidesBackButton>("hidesBackButton")
          .method<&UINavigationItem::setHidesBackButton>("setHidesBackButton:")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(UINavigationItem)

std::shared_ptr<UINavigationItem> UINavigationItem::make(std::optional<std::string> title) {
  auto item = std::make_shared<UINavigationItem>(staticClass());
  item->title_ = std::move(title);
  return item;
}

id UINavigationItem::initWithTitle(id title) {
  title_ = stringOf(title);
  return shared_from_this();
}

std::string UINavigationItem::describe() const {
  std::string s = "title=" + (title_ ? ViewProperties::quoted(*title_) : std::string("nil"));
  if (titleView_) s += std::string(" titleView=") + class_getName(titleView_->isa());
  if (left_) s += " left=" + left_->describe();
  if (right_) s += " right=" + right_->describe();
  return s;
}
