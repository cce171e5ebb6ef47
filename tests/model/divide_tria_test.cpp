#include "model/divide_tria.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "model/polygon_triangulation.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/built_in_texts.h"

namespace {

struct LoopBuilderFixture : ::testing::Test {
  RecordingHost host;
  void SetUp() override { GetLoopBuilderSettings().Reset(); }
  void TearDown() override { GetLoopBuilderSettings().Reset(); }
};

// Total area; every triangle must be counter-clockwise (or flat).
double CheckedArea(const CDivideTria& t) {
  double sum = 0.0;
  for (int i = 0; i < t.TriangleCount(); ++i) {
    const double area = t.TriangleArea(i);
    EXPECT_GE(area, -1e-12) << "triangle " << i << " runs clockwise";
    sum += area;
  }
  return sum;
}

std::vector<int> Sequence(int n, int first = 0) {
  std::vector<int> v(n);
  std::iota(v.begin(), v.end(), first);
  return v;
}

// Nodes 0-3 as the outer loop and nodes 4-7 as a hole.
void LoadOuterAndHole(CDivideTria& t, const double* x, const double* y) {
  t.SetNodes(4, x, y);
  t.SetOuterLoop(4, Sequence(4).data());
  t.AddNodes(4, x + 4, y + 4);
  t.AddHoleLoop(4, Sequence(4, 4).data());
}

TEST_F(LoopBuilderFixture, SquareInEitherOrientation) {
  const double x[] = {0, 1, 1, 0}, y[] = {0, 0, 1, 1};
  CDivideTria ccw;
  ccw.SetNodes(4, x, y);
  EXPECT_FALSE(ccw.SetOuterLoop(4, Sequence(4).data()));
  ccw.BuildMergedLoop();
  EXPECT_EQ(ccw.TriangleCount(), 2);
  EXPECT_DOUBLE_EQ(CheckedArea(ccw), 1.0);

  const int clockwise[] = {3, 2, 1, 0};
  CDivideTria cw;
  cw.SetNodes(4, x, y);
  EXPECT_FALSE(cw.SetOuterLoop(4, clockwise));
  EXPECT_EQ(cw.OuterLoop(), (std::vector<int>{0, 1, 2, 3}));
  cw.BuildMergedLoop();
  EXPECT_EQ(cw.Triangles(), ccw.Triangles());

  GetLoopBuilderSettings().LoopFaceCheck = false;
  CDivideTria unchecked;
  unchecked.SetNodes(4, x, y);
  EXPECT_FALSE(unchecked.SetOuterLoop(4, clockwise));
  EXPECT_EQ(unchecked.OuterLoop(), (std::vector<int>{3, 2, 1, 0}));
}

TEST_F(LoopBuilderFixture, DuplicatePointsAndSpikesDoNotCountAsSelfCrossing) {
  // A square with a repeated corner and a spike out and back along its bottom edge.
  const double x[] = {0, 2, 3, 2, 4, 4, 4, 0}, y[] = {0, 0, 0, 0, 0, 4, 4, 4};
  CDivideTria t;
  t.SetNodes(8, x, y);
  EXPECT_FALSE(t.SetOuterLoop(8, Sequence(8).data()));
}

TEST_F(LoopBuilderFixture, BowTieIsReportedAsSelfCrossing) {
  const BuiltInTexts builtInTexts;
  CoordinateSide xs{{0, 1, 1, 0}}, ys{{0, 1, 0, 1}};
  CDivideTria t;
  t.SetNodes(4, xs[0].data(), ys[0].data());
  EXPECT_TRUE(t.SetOuterLoop(4, Sequence(4).data()));

  // As a set the bow-tie has zero area; lean it so that it counts as an outline.
  CoordinateSide lx{{0, 2, 2, 0}}, ly{{0, 1, 0, 2}};
  ASSERT_EQ(PolygonOrientation(lx[0], ly[0]), kOrientationOutline);
  TriangulationList list;
  TriangulatePolygonSet(lx, ly, list);
  EXPECT_EQ(host.logLines, (std::vector<std::string>{"Self cross error 3"}));
  EXPECT_EQ(list.size(), 1u);
  EXPECT_EQ(lx.size(), 1u) << "the set keeps its loops";
}

TEST_F(LoopBuilderFixture, SquareWithHoleInEitherOrientation) {
  for (bool holeClockwise : {true, false}) {
    CoordinateArray hx{1, 3, 3, 1}, hy{1, 1, 3, 3};
    if (holeClockwise) ReverseLoop(hx, hy);
    const double ox[] = {0, 4, 4, 0}, oy[] = {0, 0, 4, 4};
    CDivideTria t;
    t.SetNodes(4, ox, oy);
    ASSERT_FALSE(t.SetOuterLoop(4, Sequence(4).data()));
    const int first = t.AddNodes(4, hx.data(), hy.data());
    EXPECT_EQ(first, 4);
    t.AddHoleLoop(4, Sequence(4, first).data());
    const auto& stored = t.HoleLoops()[0];
    CoordinateArray sx, sy;
    for (int v : stored) {
      sx.push_back(t.NodeX()[v]);
      sy.push_back(t.NodeY()[v]);
    }
    EXPECT_EQ(PolygonOrientation(sx, sy), kOrientationHole) << "holes are kept clockwise";
    t.BuildMergedLoop();
    EXPECT_EQ(t.TriangleCount(), 8) << "hole clockwise: " << holeClockwise;
    EXPECT_NEAR(CheckedArea(t), 12.0, 1e-12);
    EXPECT_TRUE(host.messages.empty());
  }
}

TEST_F(LoopBuilderFixture, TriangulatePolygonSetDropsLoopsOutsideEveryOutline) {
  CoordinateSide xs{{0, 4, 4, 0}, {1, 1, 3, 3}, {10, 10, 12, 12}, {5, 6, 7}},
      ys{{0, 0, 4, 4}, {1, 3, 3, 1}, {0, 2, 2, 0}, {5, 5, 5}};
  TriangulationList list;
  TriangulatePolygonSet(xs, ys, list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_NEAR(CheckedArea(list[0]), 12.0, 1e-12);
  ASSERT_EQ(xs.size(), 2u) << "the outside hole and the flat loop are removed";
  EXPECT_EQ(xs[1], (CoordinateArray{1, 1, 3, 3}));
}

TEST_F(LoopBuilderFixture, TwoOutlinesEachWithTheirHoles) {
  CoordinateSide xs{{0, 4, 4, 0}, {10, 14, 14, 10}, {11, 11, 12, 12}}, ys{{0, 0, 4, 4}, {0, 0, 4, 4}, {1, 2, 2, 1}};
  TriangulationList list;
  TriangulatePolygonSet(xs, ys, list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_NEAR(CheckedArea(list[0]), 16.0, 1e-12);
  EXPECT_NEAR(CheckedArea(list[1]), 15.0, 1e-12);
}

TEST_F(LoopBuilderFixture, HoleOutsideTheOuterLoopIsTriangulatedOnItsOwn) {
  const double x[] = {0, 1, 1, 0, 5, 5, 6, 6}, y[] = {0, 0, 1, 1, 5, 6, 6, 5};
  CDivideTria t;
  LoadOuterAndHole(t, x, y);
  std::vector<int> firstNodes;
  t.BuildMergedLoop(&firstNodes);
  EXPECT_EQ(t.TriangleCount(), 4);
  EXPECT_NEAR(CheckedArea(t), 2.0, 1e-12);
  EXPECT_EQ(firstNodes.size(), 2u);
}

// A star with a reflex vertex at every other point.
void Star(int points, CoordinateArray& x, CoordinateArray& y) {
  for (int i = 0; i < 2 * points; ++i) {
    const double angle = 2 * 3.14159265358979323846 * i / (2 * points);
    const double radius = i % 2 ? 50.0 : 100.0;
    x.push_back(radius * std::cos(angle));
    y.push_back(radius * std::sin(angle));
  }
}

TEST_F(LoopBuilderFixture, LargeStarIsTriangulatedWhole) {
  CoordinateArray x, y;
  Star(2500, x, y);
  CDivideTria t;
  t.SetNodes(5000, x.data(), y.data());
  ASSERT_FALSE(t.SetOuterLoop(5000, Sequence(5000).data()));
  t.BuildMergedLoop();
  EXPECT_TRUE(host.logLines.empty());
  EXPECT_EQ(t.TriangleCount(), 4998);
  EXPECT_NEAR(CheckedArea(t), PolygonDoubleArea(x, y) / 2, 1e-6);
}

TEST_F(LoopBuilderFixture, ManyHolesAreAllBridged) {
  // Every bridged hole splits the loop once more; the splits must not use up the stack.
  const int rows = 20;
  std::vector<double> x{0, 100, 100, 0}, y{0, 0, 100, 100};
  CDivideTria t;
  t.SetNodes(4, x.data(), y.data());
  t.SetOuterLoop(4, Sequence(4).data());
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < rows; ++j) {
      const double x0 = 5.0 * i + 1, y0 = 5.0 * j + 1.5;
      const double hx[] = {x0, x0 + 2, x0 + 2, x0}, hy[] = {y0, y0, y0 + 2, y0 + 2};
      const int first = t.AddNodes(4, hx, hy);
      t.AddHoleLoop(4, Sequence(4, first).data());
    }
  }
  t.BuildMergedLoop();
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(t.TriangleCount(), 4 + 4 * rows * rows + 2 * rows * rows - 2);
  EXPECT_NEAR(CheckedArea(t), 100.0 * 100.0 - 4.0 * rows * rows, 1e-8);
}

TEST_F(LoopBuilderFixture, LargeOutlinesAreNotCutShortByTheStepLimit) {
  CoordinateArray x, y;
  Star(6000, x, y);  // 12,000 vertices: more than 10,000 clipping steps in one run
  CDivideTria t;
  t.SetNodes(12000, x.data(), y.data());
  t.SetOuterLoop(12000, Sequence(12000).data());
  t.BuildMergedLoop();
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(t.TriangleCount(), 11998);
}

TEST_F(LoopBuilderFixture, LongSmoothOutlinesAreTriangulatedWhole) {
  // A wavy round outline whose neighbouring vertices are nearly in line: going on
  // around it after every ear once ran out of steps with a few per cent of it done.
  CoordinateArray x, y;
  const int n = 30000;
  for (int i = 0; i < n; ++i) {
    const double angle = 2 * 3.14159265358979323846 * i / n;
    const double radius = 480 + 15 * std::sin(37 * angle);
    x.push_back(500 + radius * std::cos(angle));
    y.push_back(500 + radius * std::sin(angle));
  }
  CDivideTria t;
  t.SetNodes(n, x.data(), y.data());
  ASSERT_FALSE(t.SetOuterLoop(n, Sequence(n).data()));
  t.BuildMergedLoop();
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(t.TriangleCount(), n - 2);
  EXPECT_NEAR(CheckedArea(t), PolygonDoubleArea(x, y) / 2, 1e-6 * PolygonDoubleArea(x, y));
}

TEST_F(LoopBuilderFixture, ALoopTheEarClippingCannotFinishIsCutIntoSlabs) {
  // Stored clockwise (the face check is off), every vertex looks reflex and no ear is
  // ever found: the run gives up, and the square is covered all the same.
  GetLoopBuilderSettings().LoopFaceCheck = false;
  const double x[] = {0, 1, 1, 0}, y[] = {0, 0, 1, 1};
  const int clockwise[] = {0, 3, 2, 1};
  CDivideTria t;
  t.SetNodes(4, x, y);
  t.SetOuterLoop(4, clockwise);
  t.BuildMergedLoop();
  EXPECT_EQ(t.ErrorPosition(), 0);
  EXPECT_DOUBLE_EQ(CheckedArea(t), 1.0);
  EXPECT_TRUE(host.logLines.empty());
}

TEST_F(LoopBuilderFixture, ALoopNoTrianglesCanCoverIsNamedInTheMessagePane) {
  const BuiltInTexts builtInTexts;
  // A bow-tie has no area as a loop but two lobes to fill; with the face check off
  // nothing refuses it before the triangulation.
  GetLoopBuilderSettings().LoopFaceCheck = false;
  const double x[] = {0, 2, 2, 0}, y[] = {0, 2, 0, 2};
  CDivideTria t;
  t.SetNodes(4, x, y);
  t.SetOuterLoop(4, Sequence(4).data());
  t.BuildMergedLoop();
  EXPECT_DOUBLE_EQ(CheckedArea(t), 2.0) << "both lobes";
  ASSERT_EQ(host.logLines.size(), 1u);
  EXPECT_EQ(host.logLines[0].rfind("Loop error: the triangles of the loop through (0, 0) cover 2 of its area 0", 0), 0u)
      << host.logLines[0];
  EXPECT_TRUE(host.messages.empty()) << "no box";

  host.logLines.clear();
  GetLoopBuilderSettings().IgnoreLoopErrors = true;
  CDivideTria quiet;
  quiet.SetNodes(4, x, y);
  quiet.SetOuterLoop(4, Sequence(4).data());
  quiet.BuildMergedLoop();
  EXPECT_TRUE(host.logLines.empty());
}

TEST_F(LoopBuilderFixture, DebugDumpWritesNumberedFiles) {
  TempDir dir;
  LoopBuilderSettings& settings = GetLoopBuilderSettings();
  settings.LoopDebugOutput = true;
  settings.DebugFolder = dir.path();
  const double x[] = {0, 4, 4, 0, 1, 1, 3, 3}, y[] = {0, 0, 4, 4, 1, 3, 3, 1};
  CDivideTria t;
  LoadOuterAndHole(t, x, y);
  t.BuildMergedLoop();

  const auto read = [&](const char* name) { return TempDir::Read(dir / name); };
  EXPECT_EQ(read("KALVO_LOOPDEBUG_001_OUT.txt"),
            "         4 \r\n"
            "0.0000000000000000e+000 , 0.0000000000000000e+000 , 0 \r\n"
            "4.0000000000000000e+000 , 0.0000000000000000e+000 , 0 \r\n"
            "4.0000000000000000e+000 , 4.0000000000000000e+000 , 0 \r\n"
            "0.0000000000000000e+000 , 4.0000000000000000e+000 , 0 \r\n");
  const std::string hole = read("KALVO_LOOPDEBUG_001_IN000.txt");
  EXPECT_EQ(hole.substr(0, 13), "         4 \r\n");
  const std::string nodes = read("KALVO_LOOPDEBUG_001_NODE.txt");
  EXPECT_EQ(nodes.substr(0, 13), "         8 \r\n");
  EXPECT_EQ(std::count(nodes.begin(), nodes.end(), '\n'), 9);

  // A folder that cannot be written loses the dump and nothing else.
  settings.DebugFolder = dir.path() / "missing" / "folder";
  CDivideTria again;
  again.SetNodes(4, x, y);
  again.SetOuterLoop(4, Sequence(4).data());
  again.BuildMergedLoop();
  EXPECT_EQ(again.TriangleCount(), 2);
  EXPECT_EQ(settings.DumpCounter, 2);
}

// A plane pour as PCB tools write it: one contour that runs along a cut line into
// each hole, around it clockwise and back along the same line, so that the contour
// touches itself along the cuts.
void FracturedPour(CoordinateArray& x, CoordinateArray& y) {
  const auto add = [&](double px, double py) { x.push_back(px), y.push_back(py); };
  add(0, 0), add(30, 0), add(30, 20), add(0, 20);
  // Holes at heights 15, 10 and 5, each reached from the left edge by a cut.
  for (const double cy : {15.0, 10.0, 5.0}) {
    const double left = 3 + cy / 2, right = left + 4 + cy / 5;
    add(0, cy), add(left, cy);
    add(left, cy + 2), add(right, cy + 2), add(right, cy - 2), add(left, cy - 2);
    add(left, cy), add(0, cy);
  }
}

// How many triangles of the triangulation hold the point strictly inside.
int TimesCovered(const CDivideTria& t, double px, double py) {
  int count = 0;
  for (int i = 0; i < t.TriangleCount(); ++i) {
    const int* v = &t.Triangles()[3 * i];
    bool inside = true;
    for (int e = 0; e < 3; ++e) {
      const int a = v[e], b = v[(e + 1) % 3];
      const double side =
          (t.NodeX()[b] - t.NodeX()[a]) * (py - t.NodeY()[a]) - (t.NodeY()[b] - t.NodeY()[a]) * (px - t.NodeX()[a]);
      inside &= side > 0;
    }
    count += inside;
  }
  return count;
}

TEST_F(LoopBuilderFixture, FracturedPourIsCoveredOnceWhereverClippingStarts) {
  CoordinateArray x, y;
  FracturedPour(x, y);
  const int n = static_cast<int>(x.size());
  for (int start = 0; start < n; ++start) {
    CoordinateArray rx(n), ry(n);
    for (int i = 0; i < n; ++i) rx[i] = x[(start + i) % n], ry[i] = y[(start + i) % n];
    CDivideTria t;
    t.SetNodes(n, rx.data(), ry.data());
    GetLoopBuilderSettings().LoopFaceCheck = false;  // as the artwork builds its loops
    t.SetOuterLoop(n, Sequence(n).data());
    t.BuildMergedLoop();
    EXPECT_TRUE(host.messages.empty()) << "start " << start;
    EXPECT_NEAR(CheckedArea(t), PolygonDoubleArea(rx, ry) / 2, 1e-9) << "start " << start;
    // Points off every edge: inside the pour once, in a hole or outside never.
    for (double py = 0.25; py < 20; py += 0.5)
      for (double px = 0.25; px < 30; px += 0.5) {
        bool inHole = false;
        for (const double cy : {15.0, 10.0, 5.0}) {
          const double left = 3 + cy / 2, right = left + 4 + cy / 5;
          inHole |= px > left && px < right && py > cy - 2 && py < cy + 2;
        }
        ASSERT_EQ(TimesCovered(t, px, py), inHole ? 0 : 1) << "start " << start << " at " << px << "," << py;
      }
  }
}

TEST_F(LoopBuilderFixture, MalformedLoopsDoNotCrash) {
  const double x[] = {0, 1, 1, 0}, y[] = {0, 0, 1, 1};
  CDivideTria t;
  t.SetNodes(4, x, y);
  const int outOfRange[] = {0, 1, 7};
  EXPECT_FALSE(t.SetOuterLoop(3, outOfRange));
  EXPECT_TRUE(t.OuterLoop().empty());
  const int repeated[] = {0, 1, 2, 1, 3};
  GetLoopBuilderSettings().LoopFaceCheck = false;
  t.SetOuterLoop(5, repeated);
  t.AddHoleLoop(2, repeated);
  t.BuildMergedLoop();
  SUCCEED();
}

}  // namespace

// A simple outline of millions of vertices is simple: the sum of its turning angles,
// hundreds of millions of degrees, is not taken for a crossing through rounding; a
// figure of eight still crosses.
TEST_F(LoopBuilderFixture, AnOutlineOfMillionsOfVerticesIsNoCrossing) {
  constexpr int n = 4000000;
  const double pi = std::acos(-1.0);
  std::vector<double> x(n), y(n);
  for (int i = 0; i < n; ++i) {
    x[i] = 50 + 40 * std::cos(2 * pi * i / n);
    y[i] = 50 + 40 * std::sin(2 * pi * i / n);
  }
  CDivideTria t;
  t.SetNodes(n, x.data(), y.data());
  std::vector<int> nodes = Sequence(n);
  EXPECT_FALSE(t.SetOuterLoop(n, nodes.data()));
  const double eightX[] = {0, 10, 10, 0}, eightY[] = {0, 10, 0, 10};
  t.SetNodes(4, eightX, eightY);
  EXPECT_TRUE(t.SetOuterLoop(4, Sequence(4).data()));
}
