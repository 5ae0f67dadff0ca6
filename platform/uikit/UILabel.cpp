/*
 * Holds a label's text and style and measures the text by greedy word wrapping. sizeThatFits takes
 * the lines from wrappedLines, cuts them to the line limit and asks the font for their width and
 * height. Unset text and an empty string are kept apart and described differently, yet both
 * measure as zero. The measuring code uses the font unchecked, which works because the constructor
 * sets one and setFont replaces null with the default.
 */
#include "uikit/UILabel.h"

#include "uikit/ViewDescription.h"

#include <cmath>
#include <sstream>

namespace {
UILabel* label(Object* self) { return static_cast<UILabel*>(self); }
id msgText(Object* self, SEL) {
  const auto& t = label(self)->text();
  return t ? NSStr(*t) : nullptr;
}
void msgSetText(Object* self, SEL, id text) { label(self)->setText(stringOf(text)); }

const char* alignmentName(NSInteger a) {
  switch (a) {
    case NSTextAlignmentCenter: return "center";
    case NSTextAlignmentRight: return "right";
    case NSTextAlignmentJustified: return "justified";
    case NSTextAlignmentNatural: return "natural";
    // Also catches numbers outside the enumeration, since setTextAlignment stores what it is
    // given.
    default: return "left";
  }
}
}  // namespace

UILabel::UILabel(Class cls) : UIView(cls), textColor_(UIColor::blackColor()), font_(UIFont::systemFontOfSize(17)) {
  setUserInteractionDefault(false);
}

// The text messages go through the functions above because a message carries an NSString object or
// nil, while the C++ methods use an optional string.
Class UILabel::staticClass() {
  static const Class cls = ClassBuilder<UILabel>("UILabel", UIView::staticClass())
                               .imp("text", &msgText)
                               .imp("setText:", &msgSetText)
                               .method<&UILabel::textColor>("textColor")
                               .method<&UILabel::setTextColor>("setTextColor:")
                               .method<&UILabel::font>("font")
                               .method<&UILabel::setFont>("setFont:")
                               .method<&UILabel::textAlignment>("textAlignment")
                               .method<&UILabel::setTextAlignment>("setTextAlignment:")
                               .method<&UILabel::numberOfLines>("numberOfLines")
                               .method<&UILabel::setNumberOfLines>("setNumberOfLines:")
                               .method<&UILabel::lineBreakMode>("lineBreakMode")
                               .method<&UILabel::setLineBreakMode>("setLineBreakMode:")
                               .method<&UILabel::adjustsFontSizeToFitWidth>("adjustsFontSizeToFitWidth")
                               .method<&UILabel::setAdjustsFontSizeToFitWidth>("setAdjustsFontSizeToFitWidth:")
                               .method<&UILabel::sizeThatFits>("sizeThatFits:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(UILabel)

std::shared_ptr<UILabel> UILabel::make(CGRect frame) { return makeView<UILabel>(staticClass(), frame); }

void UILabel::setText(std::optional<std::string> text) {
  text_ = std::move(text);
  noteChange("text");
  setNeedsDisplay();
}

void UILabel::setTextColor(UIColorRef color) {
  textColor_ = color ? std::move(color) : UIColor::blackColor();
  noteChange("textColor");
}

void UILabel::setFont(UIFontRef font) { font_ = font ? std::move(font) : UIFont::systemFontOfSize(17); }

std::vector<std::string> UILabel::wrappedLines(CGFloat width) const {
  std::vector<std::string> out;
  if (!text_ || text_->empty()) return out;
  const bool limited = width > 0;
  std::istringstream paragraphs(*text_);
  std::string paragraph;
  while (std::getline(paragraphs, paragraph)) {
    std::string line;
    // Reading word by word drops leading and repeated spaces, so a run of spaces measures as one.
    std::istringstream words(paragraph);
    std::string word;
    while (words >> word) {
      std::string candidate = line.empty() ? word : line + " " + word;
      // A line that exactly fills the width still fits. With 10 points per character and a width
      // of 50, "aa bb cc" keeps "aa bb" (50) and moves "cc" down, as adding it would make 80. The
      // check for an empty line leaves a word wider than the limit whole on its own line instead
      // of pushing an empty line before it.
      if (limited && !line.empty() && font_->widthOfText(candidate) > width) {
        out.push_back(line);
        line = word;
      } else {
        line = std::move(candidate);
      }
    }
    // Runs for a paragraph without words too, which keeps the blank line between two paragraphs.
    out.push_back(line);
  }
  // getline reports nothing after a closing newline, so "a\n" would otherwise count as one line
  // instead of two.
  if (!text_->empty() && text_->back() == '\n') out.emplace_back();
  return out;
}

CGSize UILabel::sizeThatFits(CGSize size) const {
  auto lines = wrappedLines(size.width);
  if (lines.empty()) return {0, 0};
  // Lines past the limit count for neither width nor height: with the default limit of 1, text
  // that wraps to three lines measures as its first line alone.
  if (lines_ > 0 && lines.size() > static_cast<std::size_t>(lines_)) lines.resize(static_cast<std::size_t>(lines_));
  CGFloat width = 0;
  for (const auto& l : lines) width = std::fmax(width, font_->widthOfText(l));
  // A single word can be wider than the offered width, so the result is capped before rounding up.
  if (size.width > 0) width = std::fmin(width, size.width);
  return {std::ceil(width), font_->lineHeight() * static_cast<CGFloat>(lines.size())};
}

void UILabel::describeProperties(ViewProperties& out) const {
  UIView::describeProperties(out);
  out.add("text", text_ ? ViewProperties::quoted(*text_) : "nil");
  out.add("textColor", ViewProperties::color(textColor_.get()));
  out.add("font", ViewProperties::font(font_.get()));
  if (alignment_ != NSTextAlignmentLeft) out.add("align", alignmentName(alignment_));
  if (lines_ != 1) out.add("lines", std::to_string(lines_));
}
