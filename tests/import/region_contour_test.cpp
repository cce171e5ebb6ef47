// The check of one region contour for the faults that are no crossing, on contours
// written point by point: what the format allows stays untold, and each fault is
// found at the later of its edges.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "import/contour_check.h"
#include "tests/support/pi.h"

namespace {

using region_contour::CheckContour;
using region_contour::Edge;
using region_contour::Fault;

// A contour drawn like a file draws it: straight to a point, or along an arc about a
// centre to a point, from where the pen is.
class Pen {
 public:
  Pen(double x, double y) : x_(x), y_(y) {}
  Pen& To(double x, double y) {
    Edge e;
    e.x0 = x_, e.y0 = y_, e.x1 = x, e.y1 = y;
    edges.push_back(e);
    x_ = x, y_ = y;
    return *this;
  }
  // Counter-clockwise (or not) about (cx, cy) through `degrees` to where that ends.
  Pen& Around(double cx, double cy, double degrees, bool counterClockwise = true) {
    Edge e;
    e.arc = true;
    e.cx = cx, e.cy = cy, e.r = std::hypot(x_ - cx, y_ - cy);
    const double a0 = std::atan2(y_ - cy, x_ - cx), sweep = degrees * kPi / 180;
    const double a1 = counterClockwise ? a0 + sweep : a0 - sweep;
    e.x0 = x_, e.y0 = y_;
    e.x1 = degrees >= 360 ? x_ : cx + e.r * std::cos(a1);
    e.y1 = degrees >= 360 ? y_ : cy + e.r * std::sin(a1);
    e.from = counterClockwise ? a0 : a1;
    e.span = sweep;
    edges.push_back(e);
    x_ = e.x1, y_ = e.y1;
    return *this;
  }
  std::vector<Edge> edges;

 private:
  double x_, y_;
};

TEST(RegionContour, FaultsAreFoundAtTheirLaterEdge) {
  struct Case {
    const char* name;
    std::vector<Edge> edges;
    Fault fault;
    std::size_t edge, other;
  };
  const Case cases[] = {
      {"a square", Pen(0, 0).To(10, 0).To(10, 10).To(0, 10).To(0, 0).edges, Fault::kNone, 0, 0},
      {"a square hole on a vertical cut-in",
       Pen(0, 0)
           .To(10, 0)
           .To(10, 10)
           .To(5, 10)
           .To(5, 7)
           .To(7, 7)
           .To(7, 3)
           .To(3, 3)
           .To(3, 7)
           .To(5, 7)
           .To(5, 10)
           .To(0, 10)
           .To(0, 0)
           .edges,
       Fault::kNone, 0, 0},
      {"a bow tie", Pen(0, 0).To(10, 10).To(10, 0).To(0, 10).To(0, 0).edges, Fault::kCross, 2, 0},
      // Half the tolerance above the first edge, outside its box (of no height).
      {"a corner a hair above an edge", Pen(0, 0).To(10, 0).To(10, 10).To(5, 5e-10).To(0, 10).To(0, 0).edges,
       Fault::kTouch, 2, 0},
      {"a straight edge crossing an arc", Pen(5, 0).Around(0, 0, 180).To(3, 6).To(5, 0).edges, Fault::kCross, 1, 0},
      {"arcs crossing", Pen(1, 0).Around(0, 0, 180).To(0, 0).Around(1, 0, 180, false).To(1, 0).edges, Fault::kCross, 2,
       0},
      {"an edge running back along part of the one before",
       Pen(0, 0).To(4, 0).To(2, 0).To(10, 0).To(10, 10).To(0, 10).To(0, 0).edges, Fault::kOverlap, 1, 0},
      {"a slanted cut-in",
       Pen(0, 0).To(3, 3).To(3, 7).To(7, 7).To(7, 3).To(3, 3).To(0, 0).To(10, 0).To(10, 10).To(0, 10).To(0, 0).edges,
       Fault::kSlantedCutIn, 5, 0},
      // Two half circles on circles side by side, touching at (1, 0) inside both.
      {"arcs touching from outside", Pen(0, -1).Around(0, 0, 180).To(2, 1).Around(2, 0, 180).To(0, -1).edges,
       Fault::kTouch, 2, 0},
      {"an arc ending inside another arc",
       Pen(5, 0).Around(0, 0, 180).To(0, 0).To(5 * std::cos(kPi / 4), 5 * std::sin(kPi / 4)).To(5, 0).edges,
       Fault::kTouch, 2, 0},
      {"a full circle on its own", Pen(5, 0).Around(0, 0, 360).edges, Fault::kNone, 0, 0},
      {"a round hole on a cut-in",
       Pen(0, 0).To(10, 0).To(10, 10).To(0, 10).To(0, 5).To(3, 5).Around(5, 5, 360, false).To(0, 5).To(0, 0).edges,
       Fault::kNone, 0, 0},
      {"a full circle hung on a corner", Pen(0, 0).To(10, 0).Around(8, 2, 360).To(10, 10).To(0, 10).To(0, 0).edges,
       Fault::kFullArc, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool complete = false;
    const region_contour::Finding found = CheckContour(c.edges, 1e-9, 1000000, &complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(found.fault, c.fault);
    if (c.fault == Fault::kNone) continue;
    EXPECT_EQ(found.edge, c.edge);
    EXPECT_EQ(found.other, c.other);
  }
}

// A contour whose pairs of edges to compare exceed the bound is given up, not told.
TEST(RegionContour, ASearchBeyondItsBoundIsGivenUp) {
  const std::vector<Edge> eight =
      Pen(0, 0).To(5, 0).To(5, 5).To(10, 5).To(10, 10).To(5, 10).To(5, 5).To(0, 5).To(0, 0).edges;
  bool complete = true;
  EXPECT_EQ(CheckContour(eight, 1e-9, 2, &complete).fault, Fault::kNone);
  EXPECT_FALSE(complete);
  const region_contour::Finding found = CheckContour(eight, 1e-9, 1000, &complete);
  EXPECT_TRUE(complete);
  EXPECT_EQ(found.fault, Fault::kCrowdedPoint);
  EXPECT_EQ(found.ends, 4);
  EXPECT_EQ(found.x, 5);
  EXPECT_EQ(found.y, 5);
}

// The points where edges end are found alike whether each edge ends exactly where the
// next one starts or a joint is a hair apart (below the tolerance, and still no point
// of the fault): the same fault at the same edges and point.
TEST(RegionContour, EndsAreCountedAlikeWhateverTheJoints) {
  struct Case {
    const char* name;
    std::vector<Edge> edges;
    Fault fault;
  };
  const Case cases[] = {
      {"a figure of eight", Pen(0, 0).To(5, 0).To(5, 5).To(10, 5).To(10, 10).To(5, 10).To(5, 5).To(0, 5).To(0, 0).edges,
       Fault::kCrowdedPoint},
      {"three petals about one point",
       Pen(0, 0).To(4, 1).To(4, 3).To(0, 0).To(-1, 4).To(-3, 4).To(0, 0).To(-4, -1).To(-4, -3).To(0, 0).edges,
       Fault::kCrowdedPoint},
      {"a full circle hung on a corner", Pen(0, 0).To(10, 0).Around(8, 2, 360).To(10, 10).To(0, 10).To(0, 0).edges,
       Fault::kFullArc},
      {"a full circle starting the contour", Pen(10, 0).Around(8, 2, 360).To(10, 10).To(0, 10).To(0, 0).To(10, 0).edges,
       Fault::kFullArc},
      {"a round hole on a cut-in",
       Pen(0, 0).To(10, 0).To(10, 10).To(0, 10).To(0, 5).To(3, 5).Around(5, 5, 360, false).To(0, 5).To(0, 0).edges,
       Fault::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const region_contour::Finding joined = CheckContour(c.edges, 1e-9, 1000000);
    EXPECT_EQ(joined.fault, c.fault);
    // The joint before the last edge, moved apart.
    std::vector<Edge> apart = c.edges;
    apart[apart.size() - 2].x1 += 1e-12;
    const region_contour::Finding found = CheckContour(apart, 1e-9, 1000000);
    EXPECT_EQ(found.fault, joined.fault);
    EXPECT_EQ(found.edge, joined.edge);
    EXPECT_EQ(found.other, joined.other);
    EXPECT_EQ(found.ends, joined.ends);
    EXPECT_EQ(found.x, joined.x);
    EXPECT_EQ(found.y, joined.y);
  }
}

}  // namespace
