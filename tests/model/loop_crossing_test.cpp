// One search finds crossing edges for a board cut, where touching counts too, and for
// the regions of an artwork file, where only a true crossing does.
#include "model/loop_crossing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

TEST(LoopCrossing, TouchingCountsOnlyWhereAsked) {
  struct Case {
    const char* what;
    CoordinateSide x, y;
    bool touching, crossing;
  };
  const Case cases[] = {
      {"a square", {{0, 4, 4, 0}}, {{0, 0, 4, 4}}, false, false},
      {"a square with a repeated corner", {{0, 4, 4, 4, 0}}, {{0, 0, 4, 4, 4}}, false, false},
      {"a figure of eight", {{0, 4, 4, 0}}, {{0, 4, 0, 4}}, true, true},
      {"a corner resting on a far edge", {{0, 4, 4, 2, 0}}, {{0, 0, 4, 0, 4}}, true, false},
      {"an edge turning back along its neighbour", {{20, 40, 30}}, {{20, 20, 20}}, true, false},
      {"two squares across each other", {{0, 4, 4, 0}, {2, 6, 6, 2}}, {{0, 0, 4, 4}, {2, 2, 6, 6}}, true, true},
      {"two squares side by side, sharing an edge",
       {{0, 4, 4, 0}, {4, 8, 8, 4}},
       {{0, 0, 4, 4}, {0, 0, 4, 4}},
       true,
       false},
  };
  for (const Case& c : cases) {
    for (const bool touching : {true, false}) {
      LoopCrossingSearch search;
      search.touching = touching;
      EXPECT_EQ(LoopsCross(c.x, c.y, search), touching ? c.touching : c.crossing)
          << c.what << ", touching " << touching;
      EXPECT_TRUE(search.complete) << c.what;
    }
    if (c.x.size() == 1) {
      EXPECT_EQ(LoopCrossesItself(c.x[0], c.y[0]), c.touching) << c.what;
    }
  }
}

TEST(LoopCrossing, SaysWhereAndStopsAtItsLimit) {
  LoopCrossingSearch search;
  const CoordinateSide x{{0, 4, 4, 0}}, y{{0, 4, 0, 4}};
  ASSERT_TRUE(LoopsCross(x, y, search));
  // The left end of one of the two crossing edges.
  EXPECT_EQ(search.whereX, 0);
  EXPECT_TRUE(search.whereY == 0 || search.whereY == 4);
  const std::size_t needed = search.work;
  search = LoopCrossingSearch();
  search.workLimit = needed - 1;
  EXPECT_FALSE(LoopsCross(x, y, search));
  EXPECT_FALSE(search.complete);
}

// Loops of random points on a coarse grid (so that edges touch, overlap and cross often),
// with an edge now and then as long as the whole field, against every pair of edges
// compared by a test of its own: whether two edges that are not neighbours share a point.
TEST(LoopCrossing, FindsWhatComparingEveryPairFinds) {
  const auto orientation = [](double ax, double ay, double bx, double by, double cx, double cy) {
    const double v = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    return (v > 0) - (v < 0);
  };
  for (unsigned seed = 1; seed <= 400; ++seed) {
    std::mt19937 random(seed);
    const auto pick = [&](int count) { return static_cast<double>(random() % static_cast<unsigned>(count)); };
    CoordinateSide xs, ys;
    const int loops = 1 + static_cast<int>(pick(3));
    for (int l = 0; l < loops; ++l) {
      const double cx = pick(40), cy = pick(40);
      const int n = 3 + static_cast<int>(pick(7));
      std::vector<double> x, y;
      for (int i = 0; i < n; ++i) {
        const bool far = pick(8) == 0;
        x.push_back(far ? pick(2) * 60 : cx + pick(9));
        y.push_back(cy + pick(9));
      }
      xs.push_back(x), ys.push_back(y);
    }
    // The oracle: proper crossings of edges of different loops, or of edges of one loop
    // that do not follow each other. Loops here have no repeated points, so the edges'
    // neighbours are their neighbours in the loop.
    bool crossing = false;
    for (std::size_t a = 0; a < xs.size(); ++a)
      for (std::size_t b = a; b < xs.size(); ++b)
        for (std::size_t i = 0; i < xs[a].size(); ++i)
          for (std::size_t j = a == b ? i + 1 : 0; j < xs[b].size(); ++j) {
            const std::size_t n = xs[a].size(), i1 = (i + 1) % n, j1 = (j + 1) % xs[b].size();
            if (a == b && (j == i1 || i == j1)) continue;
            const double px = xs[a][i], py = ys[a][i], qx = xs[a][i1], qy = ys[a][i1];
            const double rx = xs[b][j], ry = ys[b][j], sx = xs[b][j1], sy = ys[b][j1];
            if ((px == qx && py == qy) || (rx == sx && ry == sy)) continue;
            const int o1 = orientation(px, py, qx, qy, rx, ry), o2 = orientation(px, py, qx, qy, sx, sy);
            const int o3 = orientation(rx, ry, sx, sy, px, py), o4 = orientation(rx, ry, sx, sy, qx, qy);
            if (o1 * o2 < 0 && o3 * o4 < 0) crossing = true;
          }
    bool repeated = false;
    for (std::size_t l = 0; l < xs.size(); ++l)
      for (std::size_t i = 0; i < xs[l].size(); ++i) {
        const std::size_t k = (i + 1) % xs[l].size();
        repeated = repeated || (xs[l][i] == xs[l][k] && ys[l][i] == ys[l][k]);
      }
    if (repeated) continue;  // the search counts neighbours past repeated points
    LoopCrossingSearch search;
    EXPECT_EQ(LoopsCross(xs, ys, search), crossing) << "seed " << seed;
    EXPECT_TRUE(search.complete) << "seed " << seed;
  }
}
