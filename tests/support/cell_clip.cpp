#include "tests/support/cell_clip.h"

#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<double, double>>;

// The part of a loop on one side of a line x = at (axis 0) or y = at (axis 1).
Points ClipToSide(const Points& in, int axis, double at, bool keepAbove) {
  Points out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const auto& a = in[i];
    const auto& b = in[(i + 1) % in.size()];
    const double va = axis ? a.second : a.first, vb = axis ? b.second : b.first;
    const bool inA = keepAbove ? va >= at : va <= at, inB = keepAbove ? vb >= at : vb <= at;
    if (inA) out.push_back(a);
    if (inA != inB) {
      const double t = (at - va) / (vb - va);
      out.push_back({a.first + t * (b.first - a.first), a.second + t * (b.second - a.second)});
    }
  }
  return out;
}

}  // namespace

double LoopAreaInCell(const CoordinateArray& x, const CoordinateArray& y, double x0, double y0, double x1, double y1) {
  Points loop;
  for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) loop.push_back({x[i], y[i]});
  loop = ClipToSide(ClipToSide(ClipToSide(ClipToSide(loop, 0, x0, true), 0, x1, false), 1, y0, true), 1, y1, false);
  double twice = 0;
  for (std::size_t k = 0; k < loop.size(); ++k) {
    const auto& a = loop[k];
    const auto& b = loop[(k + 1) % loop.size()];
    twice += (a.first - x0) * (b.second - y0) - (a.second - y0) * (b.first - x0);
  }
  return twice / 2;
}
