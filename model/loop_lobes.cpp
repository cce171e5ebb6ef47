#include "model/loop_lobes.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "model/loop_crossing.h"
#include "model/orientation_predicate.h"

namespace {

// The first crossing of the loop: the first points of its two edges (a < b) and where
// they cross.
bool FindCrossing(const CoordinateArray& x, const CoordinateArray& y, std::size_t& a, std::size_t& b, double& px,
                  double& py) {
  LoopCrossingSearch search;  // edges that cross strictly
  if (!LoopsCross({x}, {y}, search)) return false;
  a = std::min(search.edges[0], search.edges[1]);
  b = std::max(search.edges[0], search.edges[1]);
  const std::size_t n = std::min(x.size(), y.size());
  const std::size_t a1 = (a + 1) % n, b1 = (b + 1) % n;
  const double dx = x[a1] - x[a], dy = y[a1] - y[a], ex = x[b1] - x[b], ey = y[b1] - y[b];
  // Edges that cross strictly are not parallel.
  const double t = ((x[b] - x[a]) * ey - (y[b] - y[a]) * ex) / (dx * ey - dy * ex);
  px = x[a] + t * dx;
  py = y[a] + t * dy;
  return true;
}

}  // namespace

bool LoopCrossingPoint(const CoordinateArray& x, const CoordinateArray& y, double& px, double& py) {
  std::size_t a = 0, b = 0;
  return FindCrossing(x, y, a, b, px, py);
}

PolygonSet LoopLobes(const CoordinateArray& x, const CoordinateArray& y) {
  PolygonSet lobes;
  std::vector<std::pair<CoordinateArray, CoordinateArray>> pending{{x, y}};
  // Every cut takes one crossing away; a crossing point rounded onto another edge could
  // make one more, so the cuts are bounded.
  std::size_t cuts = 0;
  const std::size_t maxCuts = 4 * std::min(x.size(), y.size()) + 64;
  while (!pending.empty()) {
    auto [lx, ly] = std::move(pending.back());
    pending.pop_back();
    const std::size_t n = std::min(lx.size(), ly.size());
    if (n < 3) continue;
    std::size_t a = 0, b = 0;
    double px = 0, py = 0;
    if (cuts >= maxCuts || !FindCrossing(lx, ly, a, b, px, py)) {
      lobes.AddLoop(lx, ly);
      continue;
    }
    ++cuts;
    // From the crossing along the loop back to it, once by edge b and once by edge a.
    CoordinateArray x1{px}, y1{py}, x2{px}, y2{py};
    for (std::size_t i = a + 1; i <= b; ++i) x1.push_back(lx[i]), y1.push_back(ly[i]);
    for (std::size_t i = b + 1; i < n; ++i) x2.push_back(lx[i]), y2.push_back(ly[i]);
    for (std::size_t i = 0; i <= a; ++i) x2.push_back(lx[i]), y2.push_back(ly[i]);
    pending.emplace_back(std::move(x2), std::move(y2));
    pending.emplace_back(std::move(x1), std::move(y1));
  }
  return lobes;
}

bool LoopEnclosesArea(const CoordinateArray& x, const CoordinateArray& y) {
  const std::size_t n = std::min(x.size(), y.size());
  std::size_t second = 1;
  while (second < n && x[second] == x[0] && y[second] == y[0]) ++second;
  for (std::size_t i = second + 1; i < n; ++i)
    if (Orientation(x[0], y[0], x[second], y[second], x[i], y[i]) != 0) return true;
  return false;
}
