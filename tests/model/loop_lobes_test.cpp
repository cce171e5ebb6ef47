// A loop drawn across itself is cut at its crossings into the lobes the view fills, and
// a loop encloses area unless its points lie on one line.
#include "model/loop_lobes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

double Area(const CoordinateArray& x, const CoordinateArray& y) { return PolygonDoubleArea(x, y) / 2; }

}  // namespace

TEST(LoopLobes, CutsALoopAtItsCrossings) {
  struct Case {
    const char* what;
    CoordinateArray x, y;
    std::vector<double> areas;  // of the lobes, each taken positive, smallest first
    double crossX, crossY;      // where it first crosses; NaN where it does not
  };
  const double none = std::nan("");
  const Case cases[] = {
      {"a square", {0, 4, 4, 0}, {0, 0, 4, 4}, {16}, none, none},
      {"a bow-tie", {0, 4, 4, 0}, {0, 4, 0, 4}, {4, 4}, 2, 2},
      {"a loop pinched at one point", {0, 2, 4, 4, 2, 0}, {0, 2, 0, 4, 2, 4}, {8}, none, none},
      {"a chain of three lobes", {0, 4, 8, 8, 4, 0}, {0, 2, 0, 2, 0, 2}, {2, 2, 4}, none, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PolygonSet lobes = LoopLobes(c.x, c.y);
    std::vector<double> areas;
    double signedSum = 0;
    for (std::size_t i = 0; i < lobes.LoopCount(); ++i) {
      areas.push_back(std::fabs(Area(lobes.x[i], lobes.y[i])));
      signedSum += Area(lobes.x[i], lobes.y[i]);
    }
    std::sort(areas.begin(), areas.end());
    EXPECT_EQ(areas, c.areas);
    EXPECT_DOUBLE_EQ(signedSum, Area(c.x, c.y));
    double x = 0, y = 0;
    const bool crosses = LoopCrossingPoint(c.x, c.y, x, y);
    EXPECT_EQ(crosses, lobes.LoopCount() > 1);
    if (crosses && !std::isnan(c.crossX)) {
      EXPECT_EQ(x, c.crossX);
      EXPECT_EQ(y, c.crossY);
    }
  }
}

// Loops of random points on a coarse grid cross themselves often and in every way: each
// is cut into lobes of three points or more that do not cross themselves, and whose
// signed areas add up to the loop's (a cut divides the area between its two loops).
TEST(LoopLobes, RandomLoopsKeepTheirAreaInLobesThatDoNotCross) {
  std::mt19937 random(1031);
  std::uniform_int_distribution<int> coordinate(0, 12), count(4, 14);
  int crossing = 0;
  for (int loop = 0; loop < 500; ++loop) {
    CoordinateArray x, y;
    for (int n = count(random); n > 0; --n) x.push_back(coordinate(random)), y.push_back(coordinate(random));
    const PolygonSet lobes = LoopLobes(x, y);
    double px = 0, py = 0;
    crossing += LoopCrossingPoint(x, y, px, py);
    double signedSum = 0;
    for (std::size_t i = 0; i < lobes.LoopCount(); ++i) {
      EXPECT_GE(lobes.x[i].size(), 3u) << "loop " << loop;
      EXPECT_FALSE(LoopCrossingPoint(lobes.x[i], lobes.y[i], px, py)) << "loop " << loop << ", lobe " << i;
      signedSum += Area(lobes.x[i], lobes.y[i]);
    }
    EXPECT_NEAR(signedSum, Area(x, y), 1e-9) << "loop " << loop;
  }
  EXPECT_GT(crossing, 250) << "most random loops cross themselves";
}

TEST(LoopLobes, ALoopEnclosesAreaUnlessItsPointsLieOnOneLine) {
  struct Case {
    const char* what;
    CoordinateArray x, y;
    bool area;
  };
  const Case cases[] = {
      {"a triangle", {0, 4, 0}, {0, 0, 3}, true},
      {"a bow-tie, whose lobes' areas cancel", {0, 4, 4, 0}, {0, 4, 0, 4}, true},
      {"points on one line", {5, 25, 45}, {5, 20, 35}, false},
      {"points on one line, the first repeated", {5, 5, 25, 45}, {5, 5, 20, 35}, false},
      {"a line there and back", {0, 10, 0}, {0, 0, 0}, false},
      {"two points", {0, 1}, {0, 1}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(LoopEnclosesArea(c.x, c.y), c.area) << c.what;
}
