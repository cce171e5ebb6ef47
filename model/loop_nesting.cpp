#include "model/loop_nesting.h"

#include <algorithm>
#include <cmath>

#include "model/orientation_predicate.h"

namespace {

struct Box {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool Holds(const Box& other) const {
    return other.minX >= minX && other.maxX <= maxX && other.minY >= minY && other.maxY <= maxY;
  }
};

Box BoxOf(const CoordinateArray& x, const CoordinateArray& y) {
  Box box;
  if (x.empty() || y.empty()) return box;
  const auto [minX, maxX] = std::minmax_element(x.begin(), x.end());
  const auto [minY, maxY] = std::minmax_element(y.begin(), y.end());
  return {*minX, *minY, *maxX, *maxY};
}

// +1 inside the loop, -1 outside, 0 on its boundary; by the winding number, with the
// side of every edge taken exactly.
int WhereIs(double px, double py, const CoordinateArray& x, const CoordinateArray& y) {
  const std::size_t n = std::min(x.size(), y.size());
  int winding = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    const int side = Orientation(x[i], y[i], x[j], y[j], px, py);
    if (side == 0 && std::min(x[i], x[j]) <= px && px <= std::max(x[i], x[j]) && std::min(y[i], y[j]) <= py &&
        py <= std::max(y[i], y[j]))
      return 0;
    if (y[i] <= py && y[j] > py && side > 0) ++winding;
    if (y[i] > py && y[j] <= py && side < 0) --winding;
  }
  return winding != 0 ? 1 : -1;
}

// Whether loop `a` lies inside loop `b`.
bool Inside(const CoordinateArray& ax, const CoordinateArray& ay, const CoordinateArray& bx,
            const CoordinateArray& by) {
  for (std::size_t k = 0; k < ax.size() && k < ay.size(); ++k)
    if (const int where = WhereIs(ax[k], ay[k], bx, by); where != 0) return where > 0;
  return false;  // on the other's boundary all round: the same loop drawn twice
}

}  // namespace

std::vector<LoopNesting> NestLoops(const CoordinateSide& xs, const CoordinateSide& ys) {
  const std::size_t loops = std::min(xs.size(), ys.size());
  std::vector<Box> boxes(loops);
  std::vector<double> areas(loops);
  for (std::size_t i = 0; i < loops; ++i) {
    boxes[i] = BoxOf(xs[i], ys[i]);
    areas[i] = std::fabs(PolygonDoubleArea(xs[i], ys[i]));
  }
  std::vector<LoopNesting> nesting(loops);
  for (std::size_t i = 0; i < loops; ++i) {
    if (xs[i].empty()) continue;
    for (std::size_t j = 0; j < loops; ++j) {
      // A loop around another encloses more area (of two equal ones, neither holds the
      // other) and a box around its box.
      if (j == i || !(areas[j] > areas[i]) || !boxes[j].Holds(boxes[i])) continue;
      if (!Inside(xs[i], ys[i], xs[j], ys[j])) continue;
      ++nesting[i].depth;
      if (nesting[i].parent < 0 || areas[j] < areas[nesting[i].parent]) nesting[i].parent = static_cast<int>(j);
    }
  }
  return nesting;
}
