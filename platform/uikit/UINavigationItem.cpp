/*
 * Keeps the title, title view and bar buttons of one item and answers runtime messages for them.
 * Most messages bind straight to the C++ accessors. The title and the right-hand row pass through
 * small adapter functions first, because C++ holds an optional string and a typed vector while the
 * messages carry objects. Setters only store what they are given and announce nothing.
 */
#include "uikit/UINavigationItem.h"

#include "uikit/ViewDescription.h"

namespace {
UINavigationItem* navItem(Object* self) { return static_cast<UINavigationItem*>(self); }
id msgTitle(Object* self, SEL) {
  const auto& t = navItem(self)->title();
  // A title that was never set answers nil, while one set to empty text still answers a string
  // object.
  return t ? NSStr(*t) : nullptr;
}
void msgSetTitle(Object* self, SEL, id title) { navItem(self)->setTitle(stringOf(title)); }
id msgRightItems(Object* self, SEL) {
  const auto& items = navItem(self)->rightBarButtonItems();
  // The pointers are copied into a fresh vector, so an array already handed out does not follow
  // later changes to the row. The items themselves are shared.
  return items.empty() ? id{} : id(NSArray::make(std::vector<id>(items.begin(), items.end())));
}
void msgSetRightItems(Object* self, SEL, id items) {
  // The list stays empty when the argument is nil or not an array, so either one clears the row.
  // An array of button A, a string and button B stores A and B, in that order.
  std::vector<UIBarButtonItemRef> list;
  if (auto* array = dynamic_cast<NSArray*>(items.get()))
    for (const auto& item : array->items())
      if (auto barItem = std::dynamic_pointer_cast<UIBarButtonItem>(item)) list.push_back(barItem);
  navItem(self)->setRightBarButtonItems(std::move(list));
}
void msgSetRightItemsAnimated(Object* self, SEL sel, id items, bool) { msgSetRightItems(self, sel, std::move(items)); }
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
          .imp("rightBarButtonItems", &msgRightItems)
          .imp("setRightBarButtonItems:", &msgSetRightItems)
          .imp("setRightBarButtonItems:animated:", &msgSetRightItemsAnimated)
          .method<&UINavigationItem::backBarButtonItem>("backBarButtonItem")
          .method<&UINavigationItem::setBackBarButtonItem>("setBackBarButtonItem:")
          .method<&UINavigationItem::hidesBackButton>("hidesBackButton")
          .method<&UINavigationItem::setHidesBackButton>("setHidesBackButton:")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(UINavigationItem)

std::shared_ptr<UINavigationItem> UINavigationItem::make(std::optional<std::string> title) {
  // The item is built directly, with no alloc or initWithTitle: message.
  auto item = std::make_shared<UINavigationItem>(staticClass());
  item->title_ = std::move(title);
  return item;
}

void UINavigationItem::setRightBarButtonItem(const UIBarButtonItemRef& item) {
  // Clearing before the test lets nil leave an empty row. With A and B in the row, setting C
  // leaves C alone.
  rights_.clear();
  if (item) rights_.push_back(item);
}

id UINavigationItem::initWithTitle(id title) {
  title_ = stringOf(title);
  // The object must already be owned by a shared_ptr here, otherwise shared_from_this throws.
  return shared_from_this();
}

std::string UINavigationItem::describe() const {
  // A missing title prints as a bare nil, which keeps it apart from a quoted title whose text is
  // nil.
  std::string s = "title=" + (title_ ? ViewProperties::quoted(*title_) : std::string("nil"));
  if (titleView_) s += std::string(" titleView=") + class_getName(titleView_->isa());
  if (left_) s += " left=" + left_->describe();
  if (rights_.size() == 1) s += " right=" + rights_.front()->describe();
  if (rights_.size() > 1) {
    s += " right=[";
    for (std::size_t i = 0; i < rights_.size(); ++i) s += (i ? "," : "") + rights_[i]->describe();
    s += "]";
  }
  return s;
}
