#include "model/polygon_boolean.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "tests/support/recording_host.h"

namespace {

using Points = std::vector<std::pair<double, double>>;

void AddSquare(CoordinateSide& xs, CoordinateSide& ys, double x0, double y0, double x1, double y1,
               bool clockwise = false) {
  CoordinateArray x{x0, x1, x1, x0}, y{y0, y0, y1, y1};
  if (clockwise) ReverseLoop(x, y);
  xs.push_back(x);
  ys.push_back(y);
}

void ExpectLoop(const CoordinateArray& x, const CoordinateArray& y, const Points& expected) {
  ASSERT_EQ(x.size(), expected.size());
  ASSERT_EQ(y.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(x[i], expected[i].first, 1e-12) << "vertex " << i;
    EXPECT_NEAR(y[i], expected[i].second, 1e-12) << "vertex " << i;
  }
}

struct BooleanFixture : ::testing::Test {
  RecordingHost host;
  CoordinateSide inX, inY, outX, outY;
  void Run(int operation) { PolygonBoolean(operation, inX[0], inY[0], inX[1], inY[1], outX, outY); }
};

TEST_F(BooleanFixture, UnionOfCrossingSquares) {
  AddSquare(inX, inY, 0, 0, 2, 2);
  AddSquare(inX, inY, 1, 1, 3, 3);
  Run(kPolygonUnion);
  ASSERT_EQ(outX.size(), 1u);
  ExpectLoop(outX[0], outY[0],
             {{2, 0}, {2, 0.999}, {3.001, 0.999}, {3.001, 3.001}, {0.999, 3.001}, {0.999, 2}, {0, 2}, {0, 0}});
  EXPECT_TRUE(host.logLines.empty());
}

TEST_F(BooleanFixture, IntersectionOfCrossingSquares) {
  AddSquare(inX, inY, 0, 0, 2, 2);
  AddSquare(inX, inY, 1, 1, 3, 3);
  Run(kPolygonIntersection);
  ASSERT_EQ(outX.size(), 1u);
  ExpectLoop(outX[0], outY[0], {{2, 2}, {0.999, 2}, {0.999, 0.999}, {2, 0.999}});
}

TEST_F(BooleanFixture, HoleCutOutOfAnOutline) {
  AddSquare(inX, inY, 0, 0, 2, 2);
  AddSquare(inX, inY, 1, 1, 3, 3, /*clockwise=*/true);
  Run(kPolygonIntersection);
  ASSERT_EQ(outX.size(), 1u);
  ExpectLoop(outX[0], outY[0], {{2, 0}, {2, 0.999}, {0.999, 0.999}, {0.999, 2}, {0, 2}, {0, 0}});
}

TEST_F(BooleanFixture, NestedSquaresNeedNoTracing) {
  AddSquare(inX, inY, 0, 0, 4, 4);
  AddSquare(inX, inY, 1, 1, 2, 2);
  Run(kPolygonIntersection);
  ASSERT_EQ(outX.size(), 1u);
  ExpectLoop(outX[0], outY[0], {{0.9995, 0.9995}, {2.0005, 0.9995}, {2.0005, 2.0005}, {0.9995, 2.0005}});
  Run(kPolygonUnion);
  ASSERT_EQ(outX.size(), 1u) << "the result set is emptied first";
  ExpectLoop(outX[0], outY[0], {{0, 0}, {4, 0}, {4, 4}, {0, 4}});

  ReverseLoop(inX[1], inY[1]);  // the small square as a hole: a ring
  Run(kPolygonIntersection);
  ASSERT_EQ(outX.size(), 2u);
  EXPECT_EQ(PolygonOrientation(outX[0], outY[0]), kOrientationOutline);
  EXPECT_EQ(outX[0], inX[0]);
  EXPECT_EQ(PolygonOrientation(outX[1], outY[1]), kOrientationHole);
}

// The table of results for loops that do not cross, by class, orientation and operation.
TEST(PolygonBoolean, UncrossedResultTable) {
  RecordingHost host;
  struct Case {
    double bx0, by0, bx1, by1;  // loop B; loop A is (0,0)-(4,4) counter-clockwise
    bool bHole;
    int operation;
    const char* expected;  // result loops: 'A', 'B'
  } cases[] = {
      {1, 1, 2, 2, false, kPolygonIntersection, "B"},   {1, 1, 2, 2, false, kPolygonUnion, "A"},
      {1, 1, 2, 2, true, kPolygonIntersection, "AB"},   {1, 1, 2, 2, true, kPolygonUnion, ""},
      {-1, -1, 5, 5, false, kPolygonIntersection, "A"}, {-1, -1, 5, 5, false, kPolygonUnion, "B"},
      {-1, -1, 5, 5, true, kPolygonIntersection, ""},   {-1, -1, 5, 5, true, kPolygonUnion, "AB"},
      {6, 6, 7, 7, false, kPolygonUnion, "AB"},         {6, 6, 7, 7, false, kPolygonIntersection, ""},
      {6, 6, 7, 7, true, kPolygonUnion, "B"},           {6, 6, 7, 7, true, kPolygonIntersection, "A"},
  };
  for (const Case& c : cases) {
    CoordinateSide xs, ys, rx, ry;
    AddSquare(xs, ys, 0, 0, 4, 4);
    AddSquare(xs, ys, c.bx0, c.by0, c.bx1, c.by1, c.bHole);
    PolygonBoolean(c.operation, xs[0], ys[0], xs[1], ys[1], rx, ry);
    std::string got;
    for (const auto& loop : rx) got += loop == xs[0] ? 'A' : 'B';
    EXPECT_EQ(got, c.expected) << c.bx0 << " hole=" << c.bHole << " op=" << c.operation;
  }
}

TEST(MergePolygonSet, UnitesOutlinesThenCutsTheHole) {
  RecordingHost host;
  CoordinateSide xs, ys;
  AddSquare(xs, ys, 0, 0, 2, 2);
  AddSquare(xs, ys, 1, 0, 3, 2);
  AddSquare(xs, ys, 2.5, 1, 4, 3, /*clockwise=*/true);
  MergePolygonSet(xs, ys);
  ASSERT_EQ(xs.size(), 1u);
  EXPECT_EQ(PolygonOrientation(xs[0], ys[0]), kOrientationOutline);
  // The union (0,0)-(3.001,2.001) with the hole's corner (about 2.5,1 enlarged) cut out.
  const double area = PolygonDoubleArea(xs[0], ys[0]) / 2;
  EXPECT_NEAR(area, 3.001 * 2.002 - 0.5 * 1.0, 0.02);
  EXPECT_TRUE(PointInPolygonSet(0.5, 0.5, xs, ys));
  EXPECT_FALSE(PointInPolygonSet(2.8, 1.5, xs, ys));
  EXPECT_TRUE(host.logLines.empty());
}

TEST(MergePolygonSet, DropsOutlinesInsideHolesAndKeepsHolesInsideOutlines) {
  RecordingHost host;
  CoordinateSide xs, ys;
  AddSquare(xs, ys, 1, 1, 9, 9, /*clockwise=*/true);    // hole
  AddSquare(xs, ys, 2, 2, 3, 3);                        // island inside the hole
  AddSquare(xs, ys, 20, 0, 30, 10);                     // outline
  AddSquare(xs, ys, 22, 2, 23, 3, /*clockwise=*/true);  // hole inside it
  const CoordinateSide beforeX = xs, beforeY = ys;
  MergePolygonSet(xs, ys);
  ASSERT_EQ(xs.size(), 3u);
  EXPECT_EQ(xs, (CoordinateSide{beforeX[0], beforeX[2], beforeX[3]}));
  EXPECT_EQ(ys, (CoordinateSide{beforeY[0], beforeY[2], beforeY[3]}));
}

TEST(MergePolygonSet, KeepsAnIslandInARingAndDropsWhatChangesNothing) {
  RecordingHost host;
  CoordinateSide xs, ys;
  AddSquare(xs, ys, 0, 0, 30, 30);                      // ring: 900
  AddSquare(xs, ys, 5, 5, 25, 25, /*clockwise=*/true);  // its hole: -400
  AddSquare(xs, ys, 10, 10, 20, 20);                    // island in the hole: +100
  AddSquare(xs, ys, 12, 12, 14, 14);                    // copper on the island: nothing more
  AddSquare(xs, ys, 1, 1, 2, 2, /*clockwise=*/true);    // hole in the ring
  AddSquare(xs, ys, 6, 6, 7, 7, /*clockwise=*/true);    // hole inside the hole: nothing more
  MergePolygonSet(xs, ys);
  ASSERT_EQ(xs.size(), 4u);
  double twice = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) twice += PolygonDoubleArea(xs[i], ys[i]);
  EXPECT_DOUBLE_EQ(twice / 2, 900 - 400 + 100 - 1);
}

TEST(MergePolygonSet, LoopsWithApartBoxesAreLeftAlone) {
  RecordingHost host;
  CoordinateSide xs, ys;
  AddSquare(xs, ys, 0, 0, 1, 1);
  AddSquare(xs, ys, 1.5, 0, 2.5, 1);
  AddSquare(xs, ys, 0, 1.5, 1, 2.5, /*clockwise=*/true);
  AddSquare(xs, ys, 3, 3, 3, 4);  // degenerate
  const CoordinateSide beforeX = xs, beforeY = ys;
  MergePolygonSet(xs, ys);
  EXPECT_EQ(xs, beforeX);
  EXPECT_EQ(ys, beforeY);
}

// Whether a point lies in the material of a set: inside an odd number of outlines
// less holes, which for a normalised set is inside one outline and no hole.
bool InMaterial(double x, double y, const CoordinateSide& xs, const CoordinateSide& ys) {
  int depth = 0;
  for (std::size_t i = 0; i < xs.size(); ++i)
    if (PointInPolygon(x, y, xs[i], ys[i])) depth += PolygonOrientation(xs[i], ys[i]) == kOrientationOutline ? 1 : -1;
  return depth > 0;
}

TEST(MergePolygonSet, ManyRandomSquaresMergeToTheirUnion) {
  RecordingHost host;
  std::mt19937 random(12345);
  std::uniform_real_distribution<double> position(0.0, 90.0), size(2.0, 10.0);
  CoordinateSide xs, ys;
  std::vector<std::array<double, 4>> squares;
  for (int i = 0; i < 200; ++i) {
    const double x = position(random), y = position(random), s = size(random);
    squares.push_back({x, y, x + s, y + s});
    AddSquare(xs, ys, x, y, x + s, y + s);
  }
  MergePolygonSet(xs, ys);
  ASSERT_GT(xs.size(), 0u);
  for (std::size_t i = 0; i < xs.size(); ++i)
    for (std::size_t j = i + 1; j < xs.size(); ++j)
      if (PolygonOrientation(xs[i], ys[i]) == kOrientationOutline &&
          PolygonOrientation(xs[j], ys[j]) == kOrientationOutline) {
        EXPECT_NE(ClassifyPolygonPair(xs[i], ys[i], xs[j], ys[j]), kPairOverlap) << i << "," << j;
      }

  // Compare the covered area with a sample grid over the original squares. Each
  // combination enlarges one loop by 0.1 %, so the merged area is slightly larger.
  const int n = 400;
  int coveredBySquares = 0, coveredByMerge = 0, disagree = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const double x = (i + 0.5) * 100.0 / n, y = (j + 0.5) * 100.0 / n;
      const bool inSquare = std::any_of(squares.begin(), squares.end(),
                                        [&](const auto& s) { return x > s[0] && x < s[2] && y > s[1] && y < s[3]; });
      const bool inMerge = InMaterial(x, y, xs, ys);
      coveredBySquares += inSquare;
      coveredByMerge += inMerge;
      disagree += inSquare != inMerge;
    }
  }
  EXPECT_NEAR(coveredByMerge, coveredBySquares, 0.02 * coveredBySquares);
  EXPECT_LT(disagree, 0.03 * coveredBySquares);
  EXPECT_TRUE(host.logLines.empty());
}

// Random rectangles on a whole-number lattice, so that edges shared, collinear and
// crossing at vertices are common and the covered area is an exact count of unit
// cells. Some sets also hold holes (clockwise rectangles).
struct RectangleSetCase {
  unsigned seed;
  int rectangles;
  int holes;
};

class RandomRectangleSets : public ::testing::TestWithParam<RectangleSetCase> {};

TEST_P(RandomRectangleSets, MergeToTheCellsTheyCover) {
  RecordingHost host;
  const RectangleSetCase& c = GetParam();
  constexpr int kSide = 40;
  std::mt19937 random(c.seed);
  std::uniform_int_distribution<int> corner(0, kSide - 2), size(1, 14);
  std::vector<std::array<int, 4>> outlines, holes;
  CoordinateSide xs, ys;
  for (int i = 0; i < c.rectangles + c.holes; ++i) {
    const int x = corner(random), y = corner(random);
    const std::array<int, 4> r{x, y, std::min(kSide, x + size(random)), std::min(kSide, y + size(random))};
    (i < c.rectangles ? outlines : holes).push_back(r);
    AddSquare(xs, ys, r[0], r[1], r[2], r[3], /*clockwise=*/i >= c.rectangles);
  }
  MergePolygonSet(xs, ys);
  EXPECT_TRUE(host.logLines.empty()) << host.logLines.front();

  // Every unit cell: covered by an outline and no hole exactly when the merged set
  // holds it once (inside one outline more than holes, never two outlines deep).
  const auto in = [](const std::vector<std::array<int, 4>>& rs, double px, double py) {
    return std::any_of(rs.begin(), rs.end(),
                       [&](const auto& r) { return px > r[0] && px < r[2] && py > r[1] && py < r[3]; });
  };
  int cells = 0;
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j) {
      const double px = i + 0.5, py = j + 0.5;
      const bool material = in(outlines, px, py) && !in(holes, px, py);
      cells += material;
      int depth = 0;
      for (std::size_t k = 0; k < xs.size(); ++k)
        if (PointInPolygon(px, py, xs[k], ys[k]))
          depth += PolygonOrientation(xs[k], ys[k]) == kOrientationOutline ? 1 : -1;
      ASSERT_LE(depth, 1) << "cell " << i << "," << j;
      ASSERT_EQ(depth == 1, material) << "cell " << i << "," << j;
    }
  if (c.holes == 0) {
    double area = 0;
    for (std::size_t k = 0; k < xs.size(); ++k) area += PolygonDoubleArea(xs[k], ys[k]) / 2;
    EXPECT_NEAR(area, cells, 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomRectangleSets,
                         ::testing::Values(RectangleSetCase{1, 3, 0}, RectangleSetCase{2, 3, 0},
                                           RectangleSetCase{3, 5, 0}, RectangleSetCase{4, 10, 0},
                                           RectangleSetCase{5, 20, 0}, RectangleSetCase{6, 50, 0},
                                           RectangleSetCase{7, 50, 0}, RectangleSetCase{8, 100, 0},
                                           RectangleSetCase{9, 200, 0}, RectangleSetCase{10, 200, 0},
                                           RectangleSetCase{11, 10, 3}, RectangleSetCase{12, 50, 10},
                                           RectangleSetCase{13, 200, 40}),
                         [](const auto& info) {
                           const RectangleSetCase& c = info.param;
                           return "seed" + std::to_string(c.seed) + "_" + std::to_string(c.rectangles) +
                                  "_rectangles_" + std::to_string(c.holes) + "_holes";
                         });

// Loops that only touch: squares sharing an edge become one loop with no point left
// on its straight sides; squares touching at a corner stay two loops.
TEST(MergePolygonSet, SharedEdgesJoinAndTouchingCornersStayApart) {
  RecordingHost host;
  CoordinateSide xs, ys;
  AddSquare(xs, ys, 0, 0, 1, 1);
  AddSquare(xs, ys, 1, 0, 2, 1);
  MergePolygonSet(xs, ys);
  ASSERT_EQ(xs.size(), 1u);
  EXPECT_EQ(xs[0].size(), 4u);
  EXPECT_DOUBLE_EQ(PolygonDoubleArea(xs[0], ys[0]), 4.0);

  xs.clear(), ys.clear();
  AddSquare(xs, ys, 0, 0, 1, 1);
  AddSquare(xs, ys, 1, 1, 2, 2);
  AddSquare(xs, ys, 0.5, 0.5, 1.5, 1.5, /*clockwise=*/true);
  MergePolygonSet(xs, ys);
  ASSERT_EQ(xs.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(PolygonOrientation(xs[k], ys[k]), kOrientationOutline);
    EXPECT_DOUBLE_EQ(PolygonDoubleArea(xs[k], ys[k]), 2 * 0.75);
  }
  EXPECT_TRUE(host.logLines.empty());
}

// Holes that overlap only each other are united into one hole; a ring of them that
// leaves material in its middle gives that material back as an outline.
TEST(MergePolygonSet, OverlappingHolesUnite) {
  RecordingHost host;
  CoordinateSide xs, ys;
  AddSquare(xs, ys, 0, 0, 10, 10);
  for (const auto& r : {std::array<double, 4>{2, 2, 5, 4}, {4, 2, 8, 4}, {6, 2, 8, 8}, {2, 6, 8, 8}, {2, 2, 4, 8}})
    AddSquare(xs, ys, r[0], r[1], r[2], r[3], /*clockwise=*/true);
  MergePolygonSet(xs, ys);
  double area = 0;
  for (std::size_t k = 0; k < xs.size(); ++k) area += PolygonDoubleArea(xs[k], ys[k]) / 2;
  EXPECT_DOUBLE_EQ(area, 100 - (36 - 4));
  EXPECT_EQ(xs.size(), 3u) << "the outline, the ring's outer edge and its middle";
  EXPECT_TRUE(PointInPolygonSet(5, 5, CoordinateSide{xs[0], xs[2]}, CoordinateSide{ys[0], ys[2]}));
}

// Rings piled about one centre inside a square: every ring crosses the same cells of
// the grid that finds meeting edges, so the pairs of edges to compare grow with the
// square of the rings (a damaged drawing file once kept the merge busy for minutes).
PolygonSet PiledRings(int rings, int points) {
  PolygonSet set;
  AddSquare(set.x, set.y, -1, -1, 1, 1);
  for (int k = 0; k < rings; ++k) {
    CoordinateArray x, y;
    for (int i = 0; i < points; ++i) {
      const double a = -2 * M_PI * i / points, r = 0.5 + k * 1e-3;
      x.push_back(r * std::cos(a));
      y.push_back(r * std::sin(a));
    }
    set.AddLoop(x, y);
  }
  return set;
}

TEST(MergePolygonSet, EdgesPiledPastTheWorkLeftLeaveTheSetAsItWas) {
  RecordingHost host;
  const PolygonSet piled = PiledRings(30, 400);
  PolygonSet set = piled;
  WorkBudget little{100000};
  MergePolygonSet(set.x, set.y, &little);
  EXPECT_TRUE(little.Spent());
  EXPECT_EQ(set.x, piled.x);
  EXPECT_EQ(set.y, piled.y);

  WorkBudget enough{1000000000};
  MergePolygonSet(set.x, set.y, &enough);
  EXPECT_FALSE(enough.Spent());
  EXPECT_LT(enough.left, 1000000000 - 100000);  // the pairs compared were taken
  EXPECT_NE(set.x, piled.x);
}

}  // namespace
