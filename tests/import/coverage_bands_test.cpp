// The coverage bitmap of many loops filled band by band: the same pixels whatever the
// number of edges a band takes, and whether the loops come as an edge list or as runs
// of consecutive points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "import/coverage_raster.h"

namespace {

// Loops as runs of points and the same loops as an edge list.
struct RandomLoops {
  std::vector<double> x, y;
  std::vector<int> first, size, from, to;

  // A star-shaped loop of n points about (cx, cy), counter-clockwise or clockwise.
  void Add(std::mt19937& random, double cx, double cy, double radius, int n, bool clockwise) {
    std::uniform_real_distribution<double> share(0.3, 1.0);
    first.push_back(static_cast<int>(x.size()));
    size.push_back(n);
    for (int k = 0; k < n; ++k) {
      const double a = (clockwise ? -1 : 1) * 2 * M_PI * k / n, r = radius * share(random);
      from.push_back(static_cast<int>(x.size()));
      to.push_back(first.back() + (k + 1) % n);
      x.push_back(cx + r * std::cos(a));
      y.push_back(cy + r * std::sin(a));
    }
  }
};

TEST(CoverageBands, EveryBandSizeAndBothFormsGiveTheSamePixels) {
  constexpr int kWidth = 120, kHeight = 90;
  for (unsigned seed = 1; seed <= 4; ++seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> along(-5, 125), up(-5, 95);
    RandomLoops loops;
    // Pads and pours over each other, some running into the margins, a few holes, and
    // loops of every height, so that edges cross from band to band.
    for (int i = 0; i < 400; ++i) {
      const double radius = i % 40 == 0 ? 40 : i % 7 == 0 ? 6 : 0.4;
      loops.Add(random, along(random), up(random), radius, 3 + static_cast<int>(random() % 20), i % 9 == 0);
    }
    // Pads row by row, as most files give them: whole runs of edges lie in one band.
    for (int row = 0; row < 60; ++row)
      for (int column = 0; column < 50; ++column) loops.Add(random, 2 + column * 2.3, 1 + row * 1.45, 0.6, 8, false);
    // Entries that are no loop at all are passed over in both forms.
    loops.first.push_back(-3), loops.size.push_back(4);
    loops.first.push_back(0), loops.size.push_back(0);
    loops.from.push_back(1 << 30), loops.to.push_back(0);

    std::vector<std::uint8_t> whole;
    CoverageRaster(kWidth, kHeight, 0, 0, kWidth, kHeight, whole)
        .FillLoops(loops.x, loops.y, loops.from, loops.to, 255);
    ASSERT_GT(std::count_if(whole.begin(), whole.end(), [](std::uint8_t v) { return v > 0 && v < 255; }), 1000);
    for (const std::size_t band : {std::size_t{1}, std::size_t{13}, std::size_t{700}, std::size_t{1} << 30}) {
      std::vector<std::uint8_t> edges, points;
      CoverageRaster byEdges(kWidth, kHeight, 0, 0, kWidth, kHeight, edges);
      byEdges.SetEdgesPerBand(band);
      byEdges.FillLoops(loops.x, loops.y, loops.from, loops.to, 255);
      EXPECT_EQ(edges, whole) << "seed " << seed << ", " << band << " edges a band";
      CoverageRaster byPoints(kWidth, kHeight, 0, 0, kWidth, kHeight, points);
      byPoints.SetEdgesPerBand(band);
      byPoints.FillPointLoops(loops.x, loops.y, loops.first, loops.size, 255);
      EXPECT_EQ(points, whole) << "seed " << seed << ", " << band << " edges a band";
    }
  }
}

}  // namespace
