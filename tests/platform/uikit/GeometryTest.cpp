/*
 * Checks how a view's frame, bounds, centre and transform depend on one another, how points
 * convert between views, and the affine helpers beneath. The frame is the box of the transformed
 * bounds placed about the centre, so a new transform changes the frame but not the bounds or
 * centre. Setting the frame works the other way and recomputes the bounds and centre.
 */
#include "uikit/UIImageView.h"
#include "uikit/UIView.h"

#include <gtest/gtest.h>

namespace {

// Compares with a small relative tolerance, since factors such as 0.8 have no exact binary form.
void expectRect(CGRect r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.origin.x, x);
  EXPECT_FLOAT_EQ(r.origin.y, y);
  EXPECT_FLOAT_EQ(r.size.width, w);
  EXPECT_FLOAT_EQ(r.size.height, h);
}

TEST(ViewGeometry, ScaledViewReportsAScaledFrameAboutItsCenter) {
  auto v = UIView::make(CGRectMake(10, 20, 100, 50));
  v->setTransform(CGAffineTransformMakeScale(0.8f, 0.8f));
  // The centre is (60, 45) and the scaled size is 80 x 40, so the origin is 60 - 40 = 20 and 45 -
  // 20 = 25.
  expectRect(v->frame(), 20, 25, 80, 40);
  expectRect(v->bounds(), 0, 0, 100, 50);
  EXPECT_EQ(v->center(), CGPointMake(60, 45));
  v->setTransform(CGAffineTransformIdentity);
  expectRect(v->frame(), 10, 20, 100, 50);
}

TEST(ViewGeometry, ArtworkScaledOnAPhone) {
  // An image view sized to a 100 x 100 image, centred at (100, 60) and scaled by 0.8.
  auto view = UIImageView::withImage(UIImage::blank(100, 100));
  view->setCenter({100, 60});
  view->setTransform(CGAffineTransformMakeScale(0.8f, 0.8f));
  expectRect(view->frame(), 60, 20, 80, 80);
  EXPECT_FLOAT_EQ(view->frame().size.height + 50, 130);
}

TEST(ViewGeometry, FrameThenTransformAtEveryPass) {
  auto v = UIView::make();
  // First pass: the frame is set on an untransformed view, then the 0.2 scale shrinks it.
  v->setFrame(CGRectMake(5, 15, 40, 40));
  v->setTransform(CGAffineTransformMakeScale(0.2f, 0.2f));
  // The centre is (25, 35) and 40 * 0.2 = 8, so the origin is 25 - 4 = 21 and 35 - 4 = 31.
  expectRect(v->frame(), 21, 31, 8, 8);
  // Later passes set the same frame on the scaled view: the frame is kept as given, the bounds
  // grow so that their scaled box is that frame.
  v->setFrame(CGRectMake(5, 15, 40, 40));
  v->setTransform(CGAffineTransformMakeScale(0.2f, 0.2f));
  expectRect(v->frame(), 5, 15, 40, 40);
  // The bounds must be 40 / 0.2 = 200 on each side to give a frame of 40. Setting the same
  // transform again does not shrink the view further.
  expectRect(v->bounds(), 0, 0, 200, 200);
  EXPECT_EQ(v->center(), CGPointMake(25, 35));
}

TEST(ViewGeometry, MessagesReachTheSameGeometry) {
  auto v = UIView::make(CGRectMake(0, 0, 10, 10));
  send(v, "setCenter:"_sel, CGPointMake(50, 50));
  send(v, "setTransform:"_sel, CGAffineTransformMakeScale(2, 2));
  expectRect(send<CGRect>(v, "frame"_sel), 40, 40, 20, 20);
  expectRect(send<CGRect>(v, "bounds"_sel), 0, 0, 10, 10);
}

TEST(ViewGeometry, PointsConvertThroughTransformsAndOffsets) {
  auto root = UIView::make(CGRectMake(0, 0, 320, 480));
  auto child = UIView::make(CGRectMake(100, 100, 100, 100));
  child->setTransform(CGAffineTransformMakeScale(0.5f, 0.5f));
  root->addSubview(child);
  // The child's centre is (150, 150) and its scaled side is 50, so its own origin lands at 150 -
  // 25 = 125 in the root.
  const CGPoint p = child->convertPointToView({0, 0}, root.get());
  EXPECT_FLOAT_EQ(p.x, 125);
  EXPECT_FLOAT_EQ(p.y, 125);
  // The way back uses an absolute tolerance, because a relative one allows almost nothing around
  // zero.
  const CGPoint back = root->convertPointToView(p, child.get());
  EXPECT_NEAR(back.x, 0, 1e-4);
  EXPECT_NEAR(back.y, 0, 1e-4);
}

TEST(Geometry, TransformHelpers) {
  // The first transform is applied first: (1, 1) scales to (2, 3) and then moves to (7, 10). The
  // other order would give (12, 24).
  const CGAffineTransform t = CGAffineTransformConcat(CGAffineTransformMakeScale(2, 3), CGAffineTransformMakeTranslation(5, 7));
  EXPECT_EQ(CGPointApplyAffineTransform({1, 1}, t), CGPointMake(7, 10));
  const CGPoint back = CGPointApplyAffineTransform({7, 10}, CGAffineTransformInvert(t));
  EXPECT_FLOAT_EQ(back.x, 1);
  EXPECT_FLOAT_EQ(back.y, 1);
  // A quarter turn takes (x, y) to (-y, x), so the box covers x from -10 to 0 and y from 0 to 10.
  const CGRect turned =
      CGRectApplyAffineTransform(CGRectMake(0, 0, 10, 10), CGAffineTransformMakeRotation(static_cast<float>(M_PI / 2)));
  EXPECT_NEAR(turned.origin.x, -10, 1e-5);
  EXPECT_NEAR(turned.origin.y, 0, 1e-5);
  EXPECT_NEAR(turned.size.width, 10, 1e-5);
  EXPECT_NEAR(turned.size.height, 10, 1e-5);
  EXPECT_TRUE(CGRectIntersectsRect(CGRectMake(0, 0, 10, 10), CGRectMake(9, 9, 5, 5)));
  // These two share just the edge at x = 10, which does not count as an intersection. The pair
  // above overlaps by one point each way.
  EXPECT_FALSE(CGRectIntersectsRect(CGRectMake(0, 0, 10, 10), CGRectMake(10, 0, 5, 5)));
}

}  // namespace
