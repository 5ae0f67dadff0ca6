/*
 * Creates colours, answers messages about them, and writes them to and reads them from keyed
 * archives. Each factory ends in the one constructor, which stores a colour space and four
 * components; hues are converted to RGB on the way, and nothing changes a colour once it is built.
 * The first call of staticClass() registers both the message adapters and the archive coder, so a
 * decoded colour passes through the same factories as one made by a message. The factories keep
 * components as given, while the decoder refuses values that are not finite.
 */
#include "uikit/UIColor.h"

#include "foundation/KeyedArchive.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

constexpr CGFloat kThird = 1.0f / 3.0f;
constexpr CGFloat kTwoThirds = 2.0f / 3.0f;

// The shortest text that reads back as the same single-precision value, as the colour's text
// components are written.
std::string componentText(CGFloat v) {
  // to_chars ignores the locale, so the decimal separator is a point whatever the process has set,
  // and from_chars below can read it back. The float nearest one third is written as 0.33333334.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc{}) return "0";
  return std::string(buf, end);
}

// "r g b [a]" or "w [a]", as ASCII, possibly ending in a NUL: the components in order, or
// nothing when a field is not a number.
std::vector<CGFloat> parseComponents(const std::vector<std::uint8_t>& bytes) {
  std::vector<CGFloat> out;
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Cutting at the first NUL keeps a terminator out of the last field, where it would make the
  // number parse fail.
  if (auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    if (i >= text.size()) break;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\n' && text[j] != '\r') ++j;
    CGFloat v = 0;
    // The number must fill its whole field: for "0.5x" from_chars stops at the x, ptr falls short
    // of the end, and the entire result is dropped, not just that field. The isfinite test is
    // needed because from_chars accepts "nan" and "inf" as valid numbers.
    auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + j, v);
    if (ec != std::errc{} || ptr != text.data() + j || !std::isfinite(v)) return {};
    out.push_back(v);
    i = j;
  }
  return out;
}

// Writes each colour twice: as floats under the UI keys and as text under one NS key. decodeColor
// prefers the floats, so the two forms must stay in step if a component is added or changed.
void encodeColor(const Object& obj, NSKeyedArchiver& out) {
  const auto& c = static_cast<const UIColor&>(obj);
  // The text form leaves out an alpha of exactly 1, which the decoder fills back in; UIAlpha is
  // written either way.
  const bool opaque = c.alpha() == 1.0f;
  if (c.space() == UIColor::Space::White) {
    out.encodeFloat(c.white(), "UIWhite");
    out.encodeFloat(c.alpha(), "UIAlpha");
    // The count covers white and alpha even when the text below omits the alpha. The decoder reads
    // neither this count nor NSColorSpace; it picks the form by which keys are present.
    out.encodeInt(2, "UIColorComponentCount");
    out.encodeInt(4, "NSColorSpace");
    // Light text colour, white 1 and alpha 0.6, becomes "1 0.6"; opaque black becomes just "0".
    std::string text = componentText(c.white());
    if (!opaque) text += " " + componentText(c.alpha());
    out.encodeBytes(std::vector<std::uint8_t>(text.begin(), text.end()), "NSWhite");
    return;
  }
  out.encodeFloat(c.red(), "UIRed");
  out.encodeFloat(c.green(), "UIGreen");
  out.encodeFloat(c.blue(), "UIBlue");
  out.encodeFloat(c.alpha(), "UIAlpha");
  out.encodeInt(4, "UIColorComponentCount");
  out.encodeInt(2, "NSColorSpace");
  std::string text = componentText(c.red()) + " " + componentText(c.green()) + " " + componentText(c.blue());
  if (!opaque) text += " " + componentText(c.alpha());
  out.encodeBytes(std::vector<std::uint8_t>(text.begin(), text.end()), "NSRGB");
}

// The UI keys win; the NS text components are the fallback; a missing alpha is 1. A component
// that is not finite (NaN, an infinity, a real beyond a float) makes no colour: nil, as if the
// archive held none.
id decodeColor(NSKeyedUnarchiver& in) {
  // Alpha is settled first because all the branches below share it. A non-finite UIAlpha therefore
  // rejects the colour even when the NS text carries an alpha of its own.
  const CGFloat alpha = in.containsValueForKey("UIAlpha") ? in.decodeFloat("UIAlpha") : 1;
  if (!std::isfinite(alpha)) return nullptr;
  // One of the three keys is enough to choose RGB, and this test comes before UIWhite, so an
  // archive holding both kinds decodes as RGB.
  if (in.containsValueForKey("UIRed") || in.containsValueForKey("UIGreen") || in.containsValueForKey("UIBlue")) {
    const CGFloat r = in.decodeFloat("UIRed"), g = in.decodeFloat("UIGreen"), b = in.decodeFloat("UIBlue");
    if (!std::isfinite(r) || !std::isfinite(g) || !std::isfinite(b)) return nullptr;
    return UIColor::colorWithRed(r, g, b, alpha);
  }
  if (in.containsValueForKey("UIWhite")) {
    const CGFloat w = in.decodeFloat("UIWhite");
    // A white that is not finite ends the decode here; the NS text is not tried as a second
    // chance.
    return std::isfinite(w) ? UIColor::colorWithWhite(w, alpha) : nullptr;
  }
  if (auto rgb = in.decodeBytes("NSRGB")) {
    auto v = parseComponents(*rgb);
    // An alpha in the text beats UIAlpha: "1 0.5 0 0.25" gives alpha 0.25, while "1 0.5 0" takes
    // the value from above. Fields after the fourth are ignored, and fewer than three fall through
    // to NSWhite.
    if (v.size() >= 3) return UIColor::colorWithRed(v[0], v[1], v[2], v.size() >= 4 ? v[3] : alpha);
  }
  if (auto white = in.decodeBytes("NSWhite")) {
    auto v = parseComponents(*white);
    if (!v.empty()) return UIColor::colorWithWhite(v[0], v.size() >= 2 ? v[1] : alpha);
  }
  return nullptr;
}

// Message adapters: class messages receive the class first.
id msgRGBA(Class, CGFloat r, CGFloat g, CGFloat b, CGFloat a) { return UIColor::colorWithRed(r, g, b, a); }
id msgWhite(Class, CGFloat w, CGFloat a) { return UIColor::colorWithWhite(w, a); }
id msgHSBA(Class, CGFloat h, CGFloat s, CGFloat b, CGFloat a) { return UIColor::colorWithHue(h, s, b, a); }
// The factory is a template argument, so each named colour gets a plain function of its own to
// register, with no lookup when the message arrives.
template <std::shared_ptr<UIColor> (*Named)()>
id msgNamed(Class) {
  return Named();
}
id msgWithAlpha(Object* self, SEL, CGFloat alpha) { return static_cast<UIColor*>(self)->colorWithAlphaComponent(alpha); }
// The dynamic_cast turns nil and objects of other classes into a null pointer, so both compare as
// unequal instead of being misread as colours.
bool msgIsEqual(Object* self, SEL, id other) {
  auto* o = dynamic_cast<UIColor*>(other.get());
  return o != nullptr && static_cast<UIColor*>(self)->isEqual(*o);
}
// Null out-pointers are skipped, so a caller can ask for some components only. A grey succeeds too
// and reports its white as red, green and blue.
bool msgGetRGBA(Object* self, SEL, CGFloat* r, CGFloat* g, CGFloat* b, CGFloat* a) {
  auto* c = static_cast<UIColor*>(self);
  if (r) *r = c->red();
  if (g) *g = c->green();
  if (b) *b = c->blue();
  if (a) *a = c->alpha();
  return true;
}
bool msgGetWhite(Object* self, SEL, CGFloat* w, CGFloat* a) {
  auto* c = static_cast<UIColor*>(self);
  // An RGB colour answers false and leaves the outputs untouched, although white() itself would
  // return a mean for it.
  if (c->space() != UIColor::Space::White) return false;
  if (w) *w = c->white();
  if (a) *a = c->alpha();
  return true;
}
std::string msgDescription(Object* self, SEL) { return static_cast<UIColor*>(self)->describe(); }

}  // namespace

// For a grey, green and blue are overwritten with r whatever was passed, so the component getters
// need no test of the space and isEqual can compare all the fields.
UIColor::UIColor(Class cls, Space space, CGFloat r, CGFloat g, CGFloat b, CGFloat a)
    : Object(cls), space_(space), r_(r), g_(space == Space::White ? r : g), b_(space == Space::White ? r : b), a_(a) {}

Class UIColor::staticClass() {
  // The language runs this initialiser once, even with several threads arriving together. Nothing
  // inside it may call staticClass(), since re-entering the initialisation of a local static is
  // undefined; the coder is handed over as function pointers, which are not called here.
  static const Class cls = [] {
    Class c = ClassBuilder<UIColor>("UIColor", Object::staticClass())
                  .classMethod<&msgRGBA>("colorWithRed:green:blue:alpha:")
                  .classMethod<&msgWhite>("colorWithWhite:alpha:")
                  .classMethod<&msgHSBA>("colorWithHue:saturation:brightness:alpha:")
                  .classMethod<&msgNamed<&UIColor::blackColor>>("blackColor")
                  .classMethod<&msgNamed<&UIColor::darkGrayColor>>("darkGrayColor")
                  .classMethod<&msgNamed<&UIColor::lightGrayColor>>("lightGrayColor")
                  .classMethod<&msgNamed<&UIColor::whiteColor>>("whiteColor")
                  .classMethod<&msgNamed<&UIColor::grayColor>>("grayColor")
                  .classMethod<&msgNamed<&UIColor::redColor>>("redColor")
                  .classMethod<&msgNamed<&UIColor::greenColor>>("greenColor")
                  .classMethod<&msgNamed<&UIColor::blueColor>>("blueColor")
                  .classMethod<&msgNamed<&UIColor::cyanColor>>("cyanColor")
                  .classMethod<&msgNamed<&UIColor::yellowColor>>("yellowColor")
                  .classMethod<&msgNamed<&UIColor::magentaColor>>("magentaColor")
                  .classMethod<&msgNamed<&UIColor::orangeColor>>("orangeColor")
                  .classMethod<&msgNamed<&UIColor::purpleColor>>("purpleColor")
                  .classMethod<&msgNamed<&UIColor::brownColor>>("brownColor")
                  .classMethod<&msgNamed<&UIColor::clearColor>>("clearColor")
                  .classMethod<&msgNamed<&UIColor::lightTextColor>>("lightTextColor")
                  .classMethod<&msgNamed<&UIColor::darkTextColor>>("darkTextColor")
                  .imp("colorWithAlphaComponent:", &msgWithAlpha)
                  .imp("isEqual:", &msgIsEqual)
                  .imp("getRed:green:blue:alpha:", &msgGetRGBA)
                  .imp("getWhite:alpha:", &msgGetWhite)
                  .imp("description", &msgDescription)
                  .done();
    registerArchiveCoder("UIColor", ArchiveCoder{{"UIColor", "NSObject"}, &encodeColor, &decodeColor});
    return c;
  }();
  return cls;
}
ZK_REGISTER_CLASS(UIColor)

std::shared_ptr<UIColor> UIColor::colorWithRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
  return std::make_shared<UIColor>(staticClass(), Space::RGB, red, green, blue, alpha);
}

std::shared_ptr<UIColor> UIColor::colorWithWhite(CGFloat white, CGFloat alpha) {
  return std::make_shared<UIColor>(staticClass(), Space::White, white, white, white, alpha);
}

std::shared_ptr<UIColor> UIColor::colorWithHue(CGFloat hue, CGFloat saturation, CGFloat brightness, CGFloat alpha) {
  // The usual hexcone model; hue wraps, saturation and brightness are clamped to 0...1.
  const float h = hue - std::floor(hue);
  const float s = std::clamp(saturation, 0.0f, 1.0f);
  const float v = std::clamp(brightness, 0.0f, 1.0f);
  const float scaled = h * 6.0f;
  // The remainder matters when a tiny negative hue rounds h up to exactly 1: scaled is then 6,
  // which must count as sector 0 (red) and not reach the default case.
  const int sector = static_cast<int>(scaled) % 6;
  const float f = scaled - std::floor(scaled);
  // Hue 0.25 at full saturation and brightness gives scaled 1.5, sector 1 and f 0.5, so p is 0, q
  // is 0.5 and the result is (0.5, 1, 0).
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  float r = v, g = t, b = p;
  switch (sector) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
  }
  // The result is in RGB space even at saturation 0, so it does not equal a grey made by
  // colorWithWhite.
  return colorWithRed(r, g, b, alpha);
}

// Each call of a named colour makes a new object, so compare them with isEqual and not by pointer.
// The greys, black, white and clear live in the White space: whiteColor() differs from
// colorWithRed(1, 1, 1, 1).
std::shared_ptr<UIColor> UIColor::blackColor() { return colorWithWhite(0, 1); }
std::shared_ptr<UIColor> UIColor::darkGrayColor() { return colorWithWhite(kThird, 1); }
std::shared_ptr<UIColor> UIColor::lightGrayColor() { return colorWithWhite(kTwoThirds, 1); }
std::shared_ptr<UIColor> UIColor::whiteColor() { return colorWithWhite(1, 1); }
std::shared_ptr<UIColor> UIColor::grayColor() { return colorWithWhite(0.5f, 1); }
std::shared_ptr<UIColor> UIColor::redColor() { return colorWithRed(1, 0, 0, 1); }
std::shared_ptr<UIColor> UIColor::greenColor() { return colorWithRed(0, 1, 0, 1); }
std::shared_ptr<UIColor> UIColor::blueColor() { return colorWithRed(0, 0, 1, 1); }
std::shared_ptr<UIColor> UIColor::cyanColor() { return colorWithRed(0, 1, 1, 1); }
std::shared_ptr<UIColor> UIColor::yellowColor() { return colorWithRed(1, 1, 0, 1); }
std::shared_ptr<UIColor> UIColor::magentaColor() { return colorWithRed(1, 0, 1, 1); }
std::shared_ptr<UIColor> UIColor::orangeColor() { return colorWithRed(1, 0.5f, 0, 1); }
std::shared_ptr<UIColor> UIColor::purpleColor() { return colorWithRed(0.5f, 0, 0.5f, 1); }
std::shared_ptr<UIColor> UIColor::brownColor() { return colorWithRed(0.6f, 0.4f, 0.2f, 1); }
std::shared_ptr<UIColor> UIColor::clearColor() { return colorWithWhite(0, 0); }
std::shared_ptr<UIColor> UIColor::lightTextColor() { return colorWithWhite(1, 0.6f); }
std::shared_ptr<UIColor> UIColor::darkTextColor() { return colorWithWhite(0, 1); }

// Keeps the space as well as the components, so a grey stays a grey and is archived as one.
std::shared_ptr<UIColor> UIColor::colorWithAlphaComponent(CGFloat alpha) const {
  return std::make_shared<UIColor>(staticClass(), space_, r_, g_, b_, alpha);
}

CGFloat UIColor::red() const { return r_; }
CGFloat UIColor::green() const { return g_; }
CGFloat UIColor::blue() const { return b_; }
// Orange, (1, 0.5, 0), answers 0.5.
CGFloat UIColor::white() const { return space_ == Space::White ? r_ : (r_ + g_ + b_) / 3.0f; }

// The comparison is exact, with no tolerance: components that differ in the last bit make unequal
// colours, and a NaN component makes a colour unequal even to itself.
bool UIColor::isEqual(const UIColor& other) const {
  return space_ == other.space_ && r_ == other.r_ && g_ == other.g_ && b_ == other.b_ && a_ == other.a_;
}

std::string UIColor::describe() const {
  char buf[96];
  // Orange prints as "1.000,0.500,0.000,1.000"; a grey prints its white three times, so the text
  // does not show the space.
  std::snprintf(buf, sizeof buf, "%.3f,%.3f,%.3f,%.3f", static_cast<double>(red()), static_cast<double>(green()),
                static_cast<double>(blue()), static_cast<double>(a_));
  return buf;
}
