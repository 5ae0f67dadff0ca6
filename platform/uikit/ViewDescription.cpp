/*
 * Builds the text dump of a view tree. describeView lets a view fill a ViewProperties through the
 * virtual describeProperties and joins the items with spaces, while describeInto repeats that down
 * the subviews, parent before children.
 */
#include "uikit/ViewDescription.h"

#include "uikit/UIColor.h"
#include "uikit/UIFont.h"
#include "uikit/UIView.h"

#include <cmath>
#include <cstdio>

// The value goes in unescaped, so text that may hold spaces or line breaks should pass through
// quoted() first.
void ViewProperties::add(std::string_view key, std::string_view value) {
  std::string item(key);
  item += '=';
  item += value;
  items_.push_back(std::move(item));
}

void ViewProperties::flag(std::string_view word) { items_.emplace_back(word); }

std::string ViewProperties::number(double value) {
  if (std::fabs(value) < 0.0005) value = 0;  // no "-0"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", value);
  std::string s = buf;
  // Zeros are stripped only after a decimal point: 0.25 prints as 0.250 and becomes 0.25, and 100
  // goes from 100.000 to 100.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

std::string ViewProperties::point(CGPoint p) { return "(" + number(p.x) + "," + number(p.y) + ")"; }

std::string ViewProperties::size(CGSize s) { return number(s.width) + "x" + number(s.height); }

std::string ViewProperties::rect(CGRect r) {
  return "(" + number(r.origin.x) + "," + number(r.origin.y) + "," + number(r.size.width) + "," +
         number(r.size.height) + ")";
}

// Escaping newlines keeps a view on one line. Bytes without a case here, UTF-8 sequences included,
// are copied unchanged.
std::string ViewProperties::quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  out += '"';
  return out;
}

std::string ViewProperties::color(const UIColor* c) { return c ? c->describe() : "none"; }

std::string ViewProperties::font(const UIFont* f) { return f ? f->describe() : "none"; }

std::string describeView(const UIView& view) {
  ViewProperties props;
  view.describeProperties(props);
  std::string line = class_getName(view.isa());
  for (const auto& item : props.items()) {
    line += ' ';
    line += item;
  }
  return line;
}

namespace {
void describeInto(const UIView& view, int depth, std::string& out) {
  // A grandchild of the root has depth 2 and so gets four spaces.
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  out += describeView(view);
  out += '\n';
  for (const auto& child : view.subviews()) describeInto(*child, depth + 1, out);
}
}  // namespace

std::string describeViewTree(const UIView& root) {
  std::string out;
  describeInto(root, 0, out);
  return out;
}

std::string describeViewTree(const id& root) {
  // The cast gives null both for nil and for an object that is not a view.
  auto* view = dynamic_cast<const UIView*>(root.get());
  return view ? describeViewTree(*view) : "nil\n";
}
