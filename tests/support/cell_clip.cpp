#include "tests/support/cell_clip.h"

#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<double, double>>;

// The part of a loop on one side of a line x = at (axis 0) or y = at (axis 1).
Points ClipToSide(const Points& in, int axis, double at, bool keepAbove) {
  Points out;
  out.reserve(in.size() + 2);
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

Points LoopPoints(const CoordinateArray& x, const CoordinateArray& y) {
  Points loop;
  loop.reserve(x.size());
  for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) loop.push_back({x[i], y[i]});
  return loop;
}

// The part of a loop between x0 and x1.
Points ColumnOf(const Points& loop, double x0, double x1) {
  return ClipToSide(ClipToSide(loop, 0, x0, true), 0, x1, false);
}

// The signed area of the part of a column's loop between y0 and y1.
double AreaInRow(const Points& column, double x0, double y0, double y1) {
  const Points cell = ClipToSide(ClipToSide(column, 1, y0, true), 1, y1, false);
  double twice = 0;
  for (std::size_t k = 0; k < cell.size(); ++k) {
    const auto& a = cell[k];
    const auto& b = cell[(k + 1) % cell.size()];
    twice += (a.first - x0) * (b.second - y0) - (a.second - y0) * (b.first - x0);
  }
  return twice / 2;
}

}  // namespace

double LoopAreaInCell(const CoordinateArray& x, const CoordinateArray& y, double x0, double y0, double x1, double y1) {
  return AreaInRow(ColumnOf(LoopPoints(x, y), x0, x1), x0, y0, y1);
}

std::vector<double> LoopAreasInCells(const CoordinateArray& x, const CoordinateArray& y,
                                     const std::vector<double>& lineX, const std::vector<double>& lineY) {
  const std::size_t nx = lineX.size() < 2 ? 0 : lineX.size() - 1, ny = lineY.size() < 2 ? 0 : lineY.size() - 1;
  std::vector<double> areas(nx * ny, 0);
  const Points loop = LoopPoints(x, y);
  for (std::size_t i = 0; i < nx; ++i) {
    // The same clips, in the same order, as the single cell's: the column's once for all its cells.
    const Points column = ColumnOf(loop, lineX[i], lineX[i + 1]);
    if (column.empty()) continue;
    for (std::size_t j = 0; j < ny; ++j) areas[i + nx * j] = AreaInRow(column, lineX[i], lineY[j], lineY[j + 1]);
  }
  return areas;
}
