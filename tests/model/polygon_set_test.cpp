/*
 * Checks the polygon helpers on small hand-computed shapes: orientation and area, reversal, set
 * copying and editing, vertex picking, point containment and the relation of two polygons. A
 * polygon is a pair of parallel coordinate arrays, and a set holds one such pair per loop, so x
 * and y must be changed together. Winding carries meaning: counter-clockwise loops are outlines
 * and clockwise ones holes.
 */
#include "model/polygon_set.h"

#include <gtest/gtest.h>

namespace {

// Vertex i is (x[i], y[i]). The closing edge is implied, so the first vertex is not repeated at
// the end.
struct Loop {
  CoordinateArray x, y;
};

// Axis-aligned square (x0, y0)-(x1, y1), counter-clockwise unless clockwise is asked.
Loop Square(double x0, double y0, double x1, double y1, bool clockwise = false) {
  Loop l{{x0, x1, x1, x0}, {y0, y0, y1, y1}};
  if (clockwise) ReverseLoop(l.x, l.y);
  return l;
}

TEST(PolygonSet, OrientationSignConvention) {
  Loop ccw = Square(0, 0, 1, 1);
  EXPECT_EQ(PolygonOrientation(ccw.x, ccw.y), kOrientationOutline);
  ReverseLoop(ccw.x, ccw.y);
  EXPECT_EQ(PolygonOrientation(ccw.x, ccw.y), kOrientationHole);
  // Three points on one line enclose no area, so they are neither outline nor hole.
  EXPECT_EQ(PolygonOrientation({0, 1, 2}, {0, 1, 2}), kOrientationDegenerate);
  // A 2 by 3 rectangle has area 6; the function returns twice that.
  EXPECT_DOUBLE_EQ(PolygonDoubleArea({0, 2, 2, 0}, {0, 0, 3, 3}), 12.0);
}

TEST(PolygonSet, ReverseArraySwapsAroundTheMiddle) {
  CoordinateArray odd{1, 2, 3, 4, 5};
  ReverseArray(odd);
  EXPECT_EQ(odd, (CoordinateArray{5, 4, 3, 2, 1}));
  CoordinateArray even{1, 2, 3, 4};
  ReverseArray(even);
  EXPECT_EQ(even, (CoordinateArray{4, 3, 2, 1}));
}

TEST(PolygonSet, CopyFreeAndTranslate) {
  PolygonSet set;
  set.AddLoop({0, 1, 1}, {0, 0, 1});
  set.AddLoop({5, 6, 6, 5}, {5, 5, 6, 6});
  PolygonSet copy;
  // The two axes are copied by separate calls; skipping one would leave x and y with different
  // loop counts.
  CopyPolygonSet(copy.x, set.x);
  CopyPolygonSet(copy.y, set.y);
  TranslatePolygonSet(2, -1, copy.x, copy.y);
  EXPECT_EQ(copy.x[1], (CoordinateArray{7, 8, 8, 7}));
  EXPECT_EQ(copy.y[0], (CoordinateArray{-1, -1, 0}));
  EXPECT_EQ(set.x[1], (CoordinateArray{5, 6, 6, 5})) << "the source is untouched";
  // Removal drops the loop from both axes and moves later ones down: the old loop 1, whose y was 5
  // and 6 before the shift by -1, is now loop 0.
  copy.RemoveLoop(0);
  ASSERT_EQ(copy.LoopCount(), 1u);
  EXPECT_EQ(copy.y[0], (CoordinateArray{4, 4, 5, 5}));
  FreePolygonSet(copy.x);
  FreePolygonSet(copy.y);
  EXPECT_TRUE(copy.Empty());
}

TEST(PolygonSet, FindPolygonVertexCountsOverTheWholeSet) {
  PolygonSet set;
  set.AddLoop({0, 1, 1, 0}, {0, 0, 1, 1});
  set.AddLoop({5, 6, 5}, {5, 5, 6});
  // Indexes run on across loops: the first has vertices 0 to 3, so (6, 5), second in the next
  // loop, is 4 + 1 = 5.
  EXPECT_EQ(FindPolygonVertex(6.05, 4.95, set.x, set.y, 0.1), 5);
  EXPECT_EQ(FindPolygonVertex(0, 0, set.x, set.y, 0.1), 0);
  EXPECT_EQ(FindPolygonVertex(6, 5, set.x, set.y, 0.0), -1) << "strict comparison";
  EXPECT_EQ(FindPolygonVertex(3, 3, set.x, set.y, 0.1), -1);
}

TEST(PolygonSet, PointInPolygonIgnoresOrientation) {
  Loop l{{0, 4, 4, 2, 0}, {0, 0, 4, 1, 4}};  // a notched square
  Loop r = l;
  ReverseLoop(r.x, r.y);
  // (2, 3) lies above the notch tip at (2, 1), and (2, 0.5) below it.
  const double points[][2] = {{1, 1}, {2, 3}, {2, 0.5}, {5, 1}, {-1, -1}, {3.9, 3.5}};
  for (const auto& p : points)
    EXPECT_EQ(PointInPolygon(p[0], p[1], l.x, l.y), PointInPolygon(p[0], p[1], r.x, r.y)) << p[0] << "," << p[1];
  EXPECT_TRUE(PointInPolygon(1, 1, l.x, l.y));
  EXPECT_FALSE(PointInPolygon(2, 3, l.x, l.y)) << "inside the notch";
  EXPECT_FALSE(PointInPolygon(4, 4, l.x, l.y)) << "exactly on a vertex counts as outside";
}

TEST(PolygonSet, PointInSetNeedsEveryOutlineAndNoHole) {
  PolygonSet ring;
  Loop outer = Square(0, 0, 4, 4);
  Loop hole = Square(1, 1, 3, 3, /*clockwise=*/true);
  ring.AddLoop(outer.x, outer.y);
  ring.AddLoop(hole.x, hole.y);
  EXPECT_TRUE(PointInPolygonSet(0.5, 0.5, ring.x, ring.y));
  EXPECT_FALSE(PointInPolygonSet(2, 2, ring.x, ring.y));
  EXPECT_FALSE(PointInPolygonSet(5, 5, ring.x, ring.y));

  // A point must be inside every outline, so two separate squares contain no point at all.
  PolygonSet twoOutlines;
  Loop second = Square(10, 0, 14, 4);
  twoOutlines.AddLoop(outer.x, outer.y);
  twoOutlines.AddLoop(second.x, second.y);
  EXPECT_FALSE(PointInPolygonSet(0.5, 0.5, twoOutlines.x, twoOutlines.y));
  EXPECT_FALSE(PointInPolygonSet(11, 1, twoOutlines.x, twoOutlines.y));
}

TEST(PolygonSet, ClassifyPolygonPair) {
  const Loop big = Square(0, 0, 4, 4);
  const Loop small = Square(1, 1, 2, 2);
  const Loop shareEdgeA = Square(0, 0, 1, 1);
  const Loop shareEdgeB = Square(1, 0, 2, 1);
  // Its edges cut those of the big square at (4, 3) and (3, 4).
  const Loop crossing = Square(3, 3, 5, 5);
  const Loop far = Square(10, 10, 11, 11);
  struct Case {
    const Loop& a;
    const Loop& b;
    int expected;
    const char* what;
  } cases[] = {
      {big, small, kPairSecondInside, "small inside big"},
      {small, big, kPairFirstInside, "small first"},
      {shareEdgeA, shareEdgeB, kPairApart, "a shared edge neither crosses nor contains"},
      {big, crossing, kPairOverlap, "crossing edges"},
      {big, far, kPairApart, "apart"},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyPolygonPair(c.a.x, c.a.y, c.b.x, c.b.y), c.expected) << c.what;
}

}  // namespace
