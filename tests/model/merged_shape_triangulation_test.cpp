// Shapes made by merging loops, as polygon objects hold them after an edit, must be
// covered by their triangles exactly: the area of the merged loops, every triangle
// counter-clockwise, and on the analysis grid the cells the shape really overlaps.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "model/document.h"
#include "model/obj_polygon.h"
#include "model/polygon_boolean.h"
#include "model/polygon_triangulation.h"
#include "tests/support/cell_clip.h"
#include "tests/support/recording_host.h"

namespace {

double ShoelaceArea(const PolygonSet& set) {
  double area = 0;
  for (std::size_t i = 0; i < set.LoopCount(); ++i) area += PolygonDoubleArea(set.x[i], set.y[i]) / 2;
  return area;
}

// The triangles' total area; every triangle must run counter-clockwise (or be flat).
double TriangleArea(const TriangulationList& list, const std::string& what) {
  double area = 0;
  for (const CDivideTria& t : list) {
    for (int i = 0; i < t.TriangleCount(); ++i) {
      EXPECT_GE(t.TriangleArea(i), -1e-12) << what << ": triangle " << i << " runs clockwise";
      area += t.TriangleArea(i);
    }
  }
  return area;
}

// The cells of a grid that a loop overlaps with some area.
int CellsOverlapped(const CoordinateArray& x, const CoordinateArray& y, const std::vector<double>& lines) {
  int cells = 0;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    for (std::size_t j = 0; j + 1 < lines.size(); ++j)
      cells += std::fabs(LoopAreaInCell(x, y, lines[i], lines[j], lines[i + 1], lines[j + 1])) > 1e-12;
  return cells;
}

struct MergedShape {
  const char* what;
  PolygonSet loops;  // as drawn, before the merge (holes clockwise)
  double area;       // of the merged shape
  int loopsMerged;   // loops after the merge
};

TEST(MergedShapeTriangulation, ShapesWhoseVerticesLieOnEachOthersEdges) {
  RecordingHost host;
  const MergedShape cases[] = {
      // A vertex of the track lies on the bar's lower edge, and the bar's corner rounds
      // to a hair off the track's edge: the ear test once took it for inside an ear in
      // one test and outside in the next, and kept the triangles of half a run.
      {"45-degree track and bar",
       {{{4.4, -1.7, -4.1, 2.0}, {-4.9, 12.3, 12.3, -4.9}}, {{0.7, 6.7, 4.3, -1.8}, {0.7, 0.7, 1.9, 1.9}}},
       44.237,
       1},
      {"the same ten times as large",
       {{{44, -17, -41, 20}, {-49, 123, 123, -49}}, {{7, 67, 43, -18}, {7, 7, 19, 19}}},
       4423.7,
       1},
      // Two tracks and a rectangle less a hole, as a random set gave them: merged, the
      // hole's corner (-0.5, 0.1) lies a rounding step outside the edge x + y = -0.4 of
      // a track, so the loop crosses itself by that much.
      {"hole corner on a 45-degree edge",
       {{{-0.40000000000000002, 2.8000000000000003, 2, -1.2000000000000002},
         {1.4000000000000001, 1.7000000000000002, -0.80000000000000004, -1.1000000000000001},
         {-1.7000000000000002, 0.90000000000000002, 0.90000000000000002, -1.7000000000000002},
         {-0.5, 2.3000000000000003, 2.3000000000000003, -0.5}},
        {{0.5, 3.7000000000000002, 4.5, 1.3},
         {-1.8, -1.5, 1, 0.70000000000000007},
         {-2.1000000000000001, -2.1000000000000001, -1.1000000000000001, -1.1000000000000001},
         {1.5, 1.5, 0.10000000000000001, 0.10000000000000001}}},
       8.3925,
       1},
  };
  for (const MergedShape& c : cases) {
    PolygonSet merged = c.loops;
    MergePolygonSet(merged.x, merged.y);
    ASSERT_EQ(static_cast<int>(merged.LoopCount()), c.loopsMerged) << c.what;
    const double area = ShoelaceArea(merged);
    EXPECT_NEAR(area, c.area, 1e-9 * c.area) << c.what;
    TriangulationList list;
    TriangulatePolygonSet(merged.x, merged.y, list);
    EXPECT_NEAR(TriangleArea(list, c.what), area, 1e-9 * area) << c.what;
    EXPECT_TRUE(host.logLines.empty()) << c.what;
  }
}

TEST(MergedShapeTriangulation, APolygonObjectTakesTheCellsItOverlaps) {
  RecordingHost host;
  Document doc;
  for (int i = 0; i <= 100; ++i) doc.MeshX.push_back(-20 + 0.5 * i);
  doc.MeshY = doc.MeshX;
  CPartObj_HaisenPol pol;
  pol.Loops.AddLoop({4.4, -1.7, -4.1, 2.0}, {0.7, 6.7, 4.3, -1.8});
  pol.Loops.AddLoop({-4.9, 12.3, 12.3, -4.9}, {0.7, 0.7, 1.9, 1.9});
  pol.Refit();
  ASSERT_EQ(pol.Loops.LoopCount(), 1u);
  EXPECT_NEAR(pol.DisplayTriangles.TotalArea(), 44.237, 1e-9);
  pol.BuildCellRects(doc);
  int cells = 0;
  for (const CellRect& r : pol.CellRects) cells += (r.right - r.left) * (r.bottom - r.top);
  // Once 315: the triangles of a failed run covered a wedge outside the shape.
  EXPECT_EQ(cells, CellsOverlapped(pol.Loops.x[0], pol.Loops.y[0], doc.MeshX));
  EXPECT_EQ(cells, 225);
}

// Loops on a 0.1 mm pitch in a small square, so that vertices often fall on other
// loops' edges and edges run along each other: crossing rectangles, a 45-degree track
// with a bar, two 45-degree tracks at right angles; with more loops, some of them
// holes.
PolygonSet RandomShape(std::mt19937& random, int kind) {
  std::uniform_int_distribution<int> position(-30, 30), length(1, 60), count(3, 6), coin(0, 2);
  const auto mm = [](int tenths) { return tenths * 0.1; };
  const auto rectangle = [&](PolygonSet& set) {
    const int x = position(random), y = position(random), w = length(random), h = length(random) / 4 + 1;
    set.AddLoop({mm(x), mm(x + w), mm(x + w), mm(x)}, {mm(y), mm(y), mm(y + h), mm(y + h)});
  };
  const auto track = [&](PolygonSet& set, bool rising) {
    const int x = position(random), y = position(random), l = length(random), w = length(random) / 4 + 1;
    if (rising) {
      set.AddLoop({mm(x), mm(x + l), mm(x + l - w), mm(x - w)}, {mm(y), mm(y + l), mm(y + l + w), mm(y + w)});
    } else {
      set.AddLoop({mm(x), mm(x + w), mm(x + w - l), mm(x - l)}, {mm(y), mm(y + w), mm(y + w + l), mm(y + l)});
    }
  };
  PolygonSet set;
  switch (kind) {
    case 0: rectangle(set), rectangle(set); break;
    case 1: track(set, true), rectangle(set); break;
    case 2: track(set, true), track(set, false); break;
    default:
      for (int i = count(random); i > 0; --i) {
        switch (coin(random)) {
          case 0: rectangle(set); break;
          case 1: track(set, true); break;
          default: track(set, false); break;
        }
        // After the first loop, a third of them holes.
        if (set.LoopCount() > 1 && coin(random) == 0) ReverseLoop(set.x.back(), set.y.back());
      }
  }
  return set;
}

TEST(MergedShapeTriangulation, RandomMergedShapesAreCoveredExactly) {
  RecordingHost host;
  std::mt19937 random(57);
  int shapes = 0;
  for (int kind = 0; kind < 4; ++kind) {
    for (int i = 0; i < 1000; ++i, ++shapes) {
      PolygonSet set = RandomShape(random, kind);
      MergePolygonSet(set.x, set.y);
      TriangulationList list;
      TriangulatePolygonSet(set.x, set.y, list);
      // What is left are the outlines and the holes inside them.
      const double area = ShoelaceArea(set);
      const double covered = TriangleArea(list, "shape " + std::to_string(shapes));
      ASSERT_NEAR(covered, area, 1e-6 * std::fabs(area)) << "kind " << kind << ", shape " << i;
    }
  }
  EXPECT_TRUE(host.logLines.empty());
}

// A square holding rings piled about one centre: each ear test looks at the points of
// every ring near it. Once the work given is spent the triangulation stops, its
// outline without triangles, and says so by the budget.
TEST(MergedShapeTriangulation, PiledHolesPastTheWorkLeftStopTheTriangulation) {
  RecordingHost host;
  PolygonSet set;
  set.AddLoop({-1, 1, 1, -1}, {-1, -1, 1, 1});
  for (int k = 0; k < 20; ++k) {
    CoordinateArray x, y;
    for (int i = 0; i < 200; ++i) {
      const double a = -2 * M_PI * i / 200, r = 0.1 + k * 0.04;
      x.push_back(r * std::cos(a));
      y.push_back(r * std::sin(a));
    }
    set.AddLoop(x, y);
  }
  for (const long long given : {1000LL, 1000000000LL}) {
    PolygonSet copy = set;
    TriangulationList list;
    WorkBudget work{given};
    TriangulatePolygonSet(copy.x, copy.y, list, nullptr, &work);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(work.Spent(), given == 1000) << given;
    EXPECT_EQ(list[0].TriangleCount() > 0, given != 1000) << given;
  }
}

}  // namespace
