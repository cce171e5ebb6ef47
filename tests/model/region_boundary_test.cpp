// The boundary tracing behind the polygon merge, against the winding numbers of its
// input at sample points: random loops that cross themselves and each other, on a
// coarse lattice (shared vertices, collinear and overlapping edges) and anywhere.
#include "model/region_boundary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// The winding number of a loop about a point.
int Winding(double px, double py, const CoordinateArray& x, const CoordinateArray& y) {
  // The sum counts how often the loop runs around the point: positive for counter-clockwise turns,
  // negative for clockwise ones.
  int w = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const std::size_t j = (i + 1) % x.size();
    // Positive when the point lies left of the directed edge. For the edge (2,0) to (2,2) and the
    // point (1,1) it is 0*1 - (-1)*2 = 2, so a counter-clockwise square counts +1.
    const double side = (x[j] - x[i]) * (py - y[i]) - (px - x[i]) * (y[j] - y[i]);
    // One end of the height range is inclusive and the other exclusive, so a vertex level with the
    // point is not counted twice and a horizontal edge never counts.
    if (y[i] <= py && y[j] > py && side > 0) ++w;
    if (y[i] > py && y[j] <= py && side < 0) --w;
  }
  return w;
}

// Whether the point lies within `d` of an edge of the loops.
bool NearAnEdge(double px, double py, const CoordinateSide& xs, const CoordinateSide& ys, double d) {
  for (std::size_t l = 0; l < xs.size(); ++l)
    for (std::size_t k = 0; k < xs[l].size(); ++k) {
      const std::size_t m = (k + 1) % xs[l].size();
      const double ex = xs[l][m] - xs[l][k], ey = ys[l][m] - ys[l][k];
      const double length2 = ex * ex + ey * ey;
      // Lattice loops can repeat a point, which gives an edge of length zero; t = 0 then measures
      // the distance to that point instead of dividing by zero.
      double t = length2 > 0 ? ((px - xs[l][k]) * ex + (py - ys[l][k]) * ey) / length2 : 0;
      t = std::clamp(t, 0.0, 1.0);
      if (std::hypot(px - xs[l][k] - t * ex, py - ys[l][k] - t * ey) < d) return true;
    }
  return false;
}

struct RandomLoops {
  unsigned seed;
  int loops, points;
  bool lattice;
  RegionRule rule;
};

class RegionBoundary : public ::testing::TestWithParam<RandomLoops> {};

TEST_P(RegionBoundary, EnclosesWhatTheRuleSelectsOnce) {
  const RandomLoops& c = GetParam();
  for (unsigned seed = c.seed; seed < c.seed + 20; ++seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> anywhere(0, 8);
    std::uniform_int_distribution<int> lattice(0, 8);
    CoordinateSide xs(c.loops), ys(c.loops);
    std::vector<RegionLoop> loops;
    for (int l = 0; l < c.loops; ++l) {
      for (int k = 0; k < c.points; ++k) {
        xs[l].push_back(c.lattice ? lattice(random) : anywhere(random));
        ys[l].push_back(c.lattice ? lattice(random) : anywhere(random));
      }
    }
    // Odd loops are holes, even ones outlines. The entries point into xs and ys, which must stay
    // alive and unresized during the trace.
    for (int l = 0; l < c.loops; ++l) loops.push_back({&xs[l], &ys[l], l % 2 == 1});
    CoordinateSide bx, by;
    ASSERT_TRUE(TraceRegionBoundary(loops, c.rule, bx, by));
    for (int i = 0; i < 40; ++i)
      for (int j = 0; j < 40; ++j) {
        // On the lattice these offsets keep the samples off the integer grid lines, so only
        // slanted edges can pass through one.
        const double px = (i + 0.37) * 0.2, py = (j + 0.61) * 0.2;
        // The winding number jumps at an edge, where rounding could put the sample on either side.
        if (NearAnEdge(px, py, xs, ys, 1e-6)) continue;
        int outlines = 0, holes = 0;
        // Windings add up with their signs, so two outlines running opposite ways around a point
        // cancel to 0 and leave it outside.
        for (int l = 0; l < c.loops; ++l) (l % 2 ? holes : outlines) += Winding(px, py, xs[l], ys[l]);
        const bool inside = c.rule == RegionRule::kHoles ? holes != 0 : outlines != 0 && holes == 0;
        int boundary = 0;
        for (std::size_t k = 0; k < bx.size(); ++k) boundary += Winding(px, py, bx[k], by[k]);
        // Exactly 1 is required inside: a region traced twice would give 2 and one traced
        // clockwise -1.
        ASSERT_EQ(boundary, inside ? 1 : 0) << "seed " << seed << " at " << px << "," << py;
      }
  }
}

// The first seeds lie 100 apart and each run uses 20, so no two sets share a seed.
INSTANTIATE_TEST_SUITE_P(Seeds, RegionBoundary,
                         ::testing::Values(RandomLoops{0, 2, 6, true, RegionRule::kOutlinesLessHoles},
                                           RandomLoops{100, 2, 6, false, RegionRule::kOutlinesLessHoles},
                                           RandomLoops{200, 3, 12, true, RegionRule::kOutlinesLessHoles},
                                           RandomLoops{300, 4, 20, false, RegionRule::kOutlinesLessHoles},
                                           RandomLoops{400, 3, 10, true, RegionRule::kHoles},
                                           RandomLoops{500, 4, 16, false, RegionRule::kHoles}));

}  // namespace
