// Core Graphics geometry as the target devices have it: single-precision values.
#pragma once

#include <cmath>

using CGFloat = float;

struct CGPoint {
  CGFloat x = 0, y = 0;
  // Member by member and exact, with no tolerance: values that differ by a rounding error are
  // unequal, and a NaN is unequal even to itself.
  bool operator==(const CGPoint&) const = default;
};
struct CGSize {
  CGFloat width = 0, height = 0;
  bool operator==(const CGSize&) const = default;
};
struct CGRect {
  CGPoint origin;
  CGSize size;
  bool operator==(const CGRect&) const = default;
};
// a b 0 / c d 0 / tx ty 1, as the platform's affine transform.
struct CGAffineTransform {
  // The defaults form the identity, so a default-constructed transform leaves points where they
  // are.
  CGFloat a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  bool operator==(const CGAffineTransform&) const = default;
};

inline constexpr CGPoint CGPointMake(CGFloat x, CGFloat y) { return {x, y}; }
inline constexpr CGSize CGSizeMake(CGFloat w, CGFloat h) { return {w, h}; }
inline constexpr CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return {{x, y}, {w, h}}; }
inline constexpr CGRect CGRectZero{};
inline constexpr CGAffineTransform CGAffineTransformIdentity{};
inline constexpr CGAffineTransform CGAffineTransformMakeScale(CGFloat sx, CGFloat sy) { return {sx, 0, 0, sy, 0, 0}; }

// A negative width means that the rectangle extends to the left of its origin: x 10 with width -4
// covers 6 to 10, so the minimum is 6. The edge, middle and size functions all allow for this.
inline CGFloat CGRectGetMinX(CGRect r) { return r.size.width < 0 ? r.origin.x + r.size.width : r.origin.x; }
inline CGFloat CGRectGetMinY(CGRect r) { return r.size.height < 0 ? r.origin.y + r.size.height : r.origin.y; }
// Measured from the minimum, not from the origin: for x 10 and width -4 this is 6 + 4 = 10.
inline CGFloat CGRectGetMaxX(CGRect r) { return CGRectGetMinX(r) + std::fabs(r.size.width); }
inline CGFloat CGRectGetMaxY(CGRect r) { return CGRectGetMinY(r) + std::fabs(r.size.height); }
inline CGFloat CGRectGetMidX(CGRect r) { return CGRectGetMinX(r) + std::fabs(r.size.width) / 2; }
inline CGFloat CGRectGetMidY(CGRect r) { return CGRectGetMinY(r) + std::fabs(r.size.height) / 2; }
inline CGFloat CGRectGetWidth(CGRect r) { return std::fabs(r.size.width); }
inline CGFloat CGRectGetHeight(CGRect r) { return std::fabs(r.size.height); }
inline CGPoint CGPointApplyAffineTransform(CGPoint p, CGAffineTransform t) {
  // The point is a row vector multiplied from the left, so c feeds y into x and b feeds x into y.
  // Swapping the two would reverse rotations.
  return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}

inline constexpr CGPoint CGPointZero{};
inline constexpr CGSize CGSizeZero{};

inline constexpr CGAffineTransform CGAffineTransformMakeTranslation(CGFloat tx, CGFloat ty) { return {1, 0, 0, 1, tx, ty}; }
// The angle is in radians, and a positive one turns the x axis towards the y axis: a quarter turn
// takes (1, 0) to about (0, 1).
inline CGAffineTransform CGAffineTransformMakeRotation(CGFloat angle) {
  const CGFloat c = std::cos(angle), s = std::sin(angle);
  return {c, s, -s, c, 0, 0};
}
// t1 then t2, as the platform composes them.
inline constexpr CGAffineTransform CGAffineTransformConcat(CGAffineTransform t1, CGAffineTransform t2) {
  // The order matters. Scaling by 2 and then moving by 10 gives tx 10, while moving by 10 and then
  // scaling by 2 gives tx 10 * 2 = 20.
  return {t1.a * t2.a + t1.b * t2.c,         t1.a * t2.b + t1.b * t2.d,
          t1.c * t2.a + t1.d * t2.c,         t1.c * t2.b + t1.d * t2.d,
          t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}
inline constexpr CGAffineTransform CGAffineTransformScale(CGAffineTransform t, CGFloat sx, CGFloat sy) {
  // The scale goes first, so it acts in t's own coordinates and leaves t's translation as it was;
  // with the arguments swapped, tx and ty would be scaled too.
  return CGAffineTransformConcat(CGAffineTransformMakeScale(sx, sy), t);
}
// The inverse, or the transform itself when it cannot be inverted, as the platform answers.
inline CGAffineTransform CGAffineTransformInvert(CGAffineTransform t) {
  const CGFloat det = t.a * t.d - t.b * t.c;
  // Catches only an exact zero, which would otherwise divide by zero below. Callers cannot tell
  // from the result that no inverse exists.
  if (det == 0) return t;
  // For scale 2 and tx 10, det is 4, a becomes 2 / 4 = 0.5 and tx becomes -(2 * 10) / 4 = -5. The
  // point 3 maps to 16, and back to 16 * 0.5 - 5 = 3.
  return {t.d / det, -t.b / det, -t.c / det, t.a / det, (t.c * t.ty - t.d * t.tx) / det, (t.b * t.tx - t.a * t.ty) / det};
}
inline constexpr bool CGAffineTransformIsIdentity(CGAffineTransform t) { return t == CGAffineTransformIdentity; }
// A size has no position, so tx and ty are left out. The result can be negative, as when a scale
// of -1 mirrors it.
inline CGSize CGSizeApplyAffineTransform(CGSize s, CGAffineTransform t) {
  return {t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height};
}

inline CGRect CGRectStandardize(CGRect r) {
  return {{CGRectGetMinX(r), CGRectGetMinY(r)}, {CGRectGetWidth(r), CGRectGetHeight(r)}};
}
inline bool CGRectIsEmpty(CGRect r) { return r.size.width == 0 || r.size.height == 0; }
// Compares the area covered, unlike operator==: x 10 with width -10 equals x 0 with width 10.
inline bool CGRectEqualToRect(CGRect a, CGRect b) { return CGRectStandardize(a) == CGRectStandardize(b); }
inline CGRect CGRectOffset(CGRect r, CGFloat dx, CGFloat dy) {
  r = CGRectStandardize(r);
  return {{r.origin.x + dx, r.origin.y + dy}, r.size};
}
inline CGRect CGRectInset(CGRect r, CGFloat dx, CGFloat dy) {
  // Standardized first, so that a positive inset shrinks a rectangle of negative size as well.
  // Width 10 with dx 2 moves x by 2 and leaves width 6; a negative dx enlarges.
  r = CGRectStandardize(r);
  return {{r.origin.x + dx, r.origin.y + dy}, {r.size.width - 2 * dx, r.size.height - 2 * dy}};
}
inline bool CGRectContainsPoint(CGRect r, CGPoint p) {
  // The minimum edges belong to the rectangle and the maximum edges do not, so two rectangles side
  // by side never both claim a point on their shared edge.
  return p.x >= CGRectGetMinX(r) && p.x < CGRectGetMaxX(r) && p.y >= CGRectGetMinY(r) && p.y < CGRectGetMaxY(r);
}
inline bool CGRectIntersectsRect(CGRect a, CGRect b) {
  // Strict comparisons: rectangles that merely touch, such as 0 to 10 and 10 to 20, do not
  // intersect.
  return CGRectGetMinX(a) < CGRectGetMaxX(b) && CGRectGetMinX(b) < CGRectGetMaxX(a) &&
         CGRectGetMinY(a) < CGRectGetMaxY(b) && CGRectGetMinY(b) < CGRectGetMaxY(a);
}
// The smallest rectangle holding the four transformed corners.
inline CGRect CGRectApplyAffineTransform(CGRect r, CGAffineTransform t) {
  r = CGRectStandardize(r);
  // All four corners are needed, because a rotation can make any of them the extreme one. A square
  // of side 10 turned by 45 degrees gets a box of about 14.1 by 14.1.
  const CGPoint corners[4] = {CGPointApplyAffineTransform(r.origin, t),
                              CGPointApplyAffineTransform({r.origin.x + r.size.width, r.origin.y}, t),
                              CGPointApplyAffineTransform({r.origin.x, r.origin.y + r.size.height}, t),
                              CGPointApplyAffineTransform({r.origin.x + r.size.width, r.origin.y + r.size.height}, t)};
  // Seeded from a real corner; starting at 0 would stretch the box to the origin for rectangles
  // that lie away from it.
  CGFloat minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const CGPoint& c : corners) {
    minX = std::fmin(minX, c.x);
    maxX = std::fmax(maxX, c.x);
    minY = std::fmin(minY, c.y);
    maxY = std::fmax(maxY, c.y);
  }
  return {{minX, minY}, {maxX - minX, maxY - minY}};
}
