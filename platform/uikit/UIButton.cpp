/*
 * Keeps titles, title colours and images in maps keyed by control state and shows the current
 * title in a label. Setters store a value and call refresh(), which looks up the title and colour
 * for the state the control is in and writes them to the label. State changes go through the same
 * refresh(). The label is made in initWithFrame, so code that may run earlier has to allow for its
 * absence.
 */
#include "uikit/UIButton.h"

#include "uikit/ViewDescription.h"

namespace {
UIButton* button(Object* self) { return static_cast<UIButton*>(self); }
id msgButtonWithType(Class, NSInteger type) { return UIButton::buttonWithType(type); }
void msgSetTitle(Object* self, SEL, id title, NSUInteger state) { button(self)->setTitle(stringOf(title), state); }
id msgTitleForState(Object* self, SEL, NSUInteger state) {
  auto t = button(self)->titleForState(state);
  return t ? NSStr(*t) : nullptr;
}
id msgCurrentTitle(Object* self, SEL) {
  auto t = button(self)->currentTitle();
  return t ? NSStr(*t) : nullptr;
}
}  // namespace

UIButton::UIButton(Class cls) : UIControl(cls) {}

Class UIButton::staticClass() {
  // The initialiser and layoutSubviews are registered again here so that messages to a button
  // reach this class's versions and not the inherited ones.
  static const Class cls = ClassBuilder<UIButton>("UIButton", UIControl::staticClass())
                               .classMethod<&msgButtonWithType>("buttonWithType:")
                               .method<&UIButton::initWithFrame>("initWithFrame:")
                               .method<&UIButton::buttonType>("buttonType")
                               .imp("setTitle:forState:", &msgSetTitle)
                               .imp("titleForState:", &msgTitleForState)
                               .imp("currentTitle", &msgCurrentTitle)
                               .method<&UIButton::setTitleColor>("setTitleColor:forState:")
                               .method<&UIButton::titleColorForState>("titleColorForState:")
                               .method<&UIButton::currentTitleColor>("currentTitleColor")
                               .method<&UIButton::setImage>("setImage:forState:")
                               .method<&UIButton::imageForState>("imageForState:")
                               .method<&UIButton::currentImage>("currentImage")
                               .method<&UIButton::titleLabel>("titleLabel")
                               .method<&UIButton::layoutSubviews>("layoutSubviews")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(UIButton)

std::shared_ptr<UIButton> UIButton::buttonWithType(NSInteger type) {
  auto b = makeView<UIButton>(staticClass(), CGRectZero);
  if (!b) return nullptr;
  b->type_ = type;
  // The initialiser has already filled the label, but with the custom type's colours. Changing the
  // type can change the default colour, so the label is written again.
  b->refresh();
  return b;
}

id UIButton::initWithFrame(CGRect frame) {
  // The base initialiser runs first, so the view is set up before the label is added to it.
  id self = UIControl::initWithFrame(frame);
  titleLabel_ = UILabel::make();
  titleLabel_->setTextAlignment(NSTextAlignmentCenter);
  titleLabel_->setFont(UIFont::systemFontOfSize(15));
  addSubview(titleLabel_);
  refresh();
  return self;
}

template <class V>
V UIButton::lookup(const std::map<NSUInteger, V>& m, NSUInteger state) {
  // An exact match on all state bits comes first. A stored nil counts as missing, so setting nil
  // for a state brings back the fallback; an empty title is present and is used.
  if (auto it = m.find(state); it != m.end() && it->second) return it->second;
  // The platform falls back to the highlighted or disabled state alone, then to normal.
  for (NSUInteger single : {static_cast<NSUInteger>(UIControlStateHighlighted), static_cast<NSUInteger>(UIControlStateDisabled),
                            static_cast<NSUInteger>(UIControlStateSelected)}) {
    // Tries each bit of a combined state alone, in the order listed. With "Go" for normal and
    // "Now" for highlighted, highlighted plus disabled gives "Now", while disabled alone finds
    // nothing and goes on to "Go".
    if ((state & single) == 0) continue;
    if (auto it = m.find(single); it != m.end() && it->second) return it->second;
  }
  if (auto it = m.find(UIControlStateNormal); it != m.end()) return it->second;
  return V{};
}

void UIButton::setTitle(std::optional<std::string> title, NSUInteger state) {
  // The state is used as the key exactly as given, so a combination of bits is an entry of its
  // own.
  titles_[state] = std::move(title);
  refresh();
}

std::optional<std::string> UIButton::titleForState(NSUInteger state) const { return lookup(titles_, state); }

void UIButton::setTitleColor(UIColorRef color, NSUInteger state) {
  titleColors_[state] = std::move(color);
  refresh();
}

UIColorRef UIButton::titleColorForState(NSUInteger state) const {
  // A colour found by the lookup, including the normal state's, wins over the defaults below.
  if (auto c = lookup(titleColors_, state)) return c;
  if (type_ == UIButtonTypeSystem) {
    // Without a colour of its own, a disabled system button gets a half-transparent grey instead
    // of the tint.
    if (state & UIControlStateDisabled) return UIColor::colorWithWhite(0.5f, 0.5f);
    return tintColor();
  }
  // Other types default to white in every state, disabled included.
  return UIColor::whiteColor();
}

void UIButton::setImage(UIImageRef image, NSUInteger state) {
  images_[state] = std::move(image);
  // Only the title and its colour are rewritten by this; the image is looked up whenever
  // currentImage() is asked.
  refresh();
}

UIImageRef UIButton::imageForState(NSUInteger state) const { return lookup(images_, state); }

void UIButton::stateDidChange() { refresh(); }

void UIButton::refresh() {
  // There is no label until initWithFrame has made one, and a state change or setter before that
  // must not fail. The refresh() at the end of initWithFrame picks up what was stored.
  if (!titleLabel_) return;
  titleLabel_->setText(currentTitle());
  titleLabel_->setTextColor(currentTitleColor());
}

void UIButton::layoutSubviews() {
  // The label's frame is in the button's own coordinates, so it starts at zero wherever the button
  // lies. A 200 by 44 button gets a label of 200 by 44, and the centred text sits in its middle.
  if (titleLabel_) titleLabel_->setFrame({CGPointZero, bounds().size});
}

void UIButton::describeProperties(ViewProperties& out) const {
  UIControl::describeProperties(out);
  auto title = currentTitle();
  // A missing title is printed without quotes, so it differs from a title that reads "nil". The
  // image is listed only when there is one.
  out.add("title", title ? ViewProperties::quoted(*title) : "nil");
  if (auto image = currentImage()) out.add("image", image->describe());
}
