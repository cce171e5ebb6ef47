/*
 * Turns a triangulated shape into a mask of grid cells and then into rectangles. Each triangle is
 * turned so that its long edge runs along a primary axis, x or y; the fill then walks the grid
 * columns along that axis, first from the start to the middle point, then on to the end, and marks
 * the rows between the short and the long edges. The rasteriser rebuilds the mask on every call,
 * and the rectangle cover consumes it, so a caller that still needs the mask must copy it first.
 */
#include "model/polygon_raster.h"

#include <algorithm>
#include <cmath>

namespace {

// In coordinate units. It pulls bounds off the grid lines so that a shape ending exactly on a line
// does not mark the cell beyond, and it is also the narrowest half of a triangle that is still
// filled, which keeps the slope divisions away from zero.
constexpr double kEdgeShift = 1e-6;

struct Span {
  double far;
  double near;
};

// The short edge's far side and the long edge's near side over one primary
// interval, as seen from the side on which the middle point lies.
Span SpanOnSide(int side, double sL, double sR, double lL, double lR) {
  // Picks the outermost heights of both edges, so the span covers all the triangle touches in the
  // column. With the short edge going 1 to 3 and the long edge 0 to 1 on side +1, far is 3 and
  // near is 0.
  if (side > 0) return {std::max(sL, sR), std::min(lL, lR)};
  return {std::min(sL, sR), std::max(lL, lR)};
}

}  // namespace

int FindGridInterval(const std::vector<double>& lines, double v) {
  const int n = static_cast<int>(lines.size());
  if (n == 0 || v < lines[0]) return -1;
  if (v >= lines[n - 1]) return n - 1;
  int lo = 0, hi = n - 1;
  while (hi - lo > 1) {
    const int mid = (hi + lo) / 2;
    if (v < lines[mid]) hi = mid;
    else lo = mid;
  }
  return lo;
}

void FillTriangleCells(std::vector<int>& mask, const std::vector<double>& primary, const std::vector<double>& secondary,
                       AxisPoint start, AxisPoint end, AxisPoint middle, int side, bool swapped) {
  const int primaryCells = static_cast<int>(primary.size()) - 1;
  const int secondaryCells = static_cast<int>(secondary.size()) - 1;
  // The mask's stride is the number of cells along x, whichever axis is primary.
  const int nx1 = swapped ? secondaryCells : primaryCells;
  // Takes rows as the lookup gives them: a low row of -1 starts at 0, and rows past the grid are
  // cut off.
  const auto mark = [&](int c, int lowRow, int highRow) {
    if (c < 0 || c >= primaryCells) return;
    for (int r = std::max(lowRow, 0); r <= highRow && r < secondaryCells; ++r)
      mask[swapped ? r + c * nx1 : c + r * nx1] = 1;
  };

  const double a0 = start.a, b0 = start.b;
  const double a1 = middle.a, b1 = middle.b;
  const double b2 = end.b;
  const double aE = end.a - kEdgeShift;
  // A middle point level with the end is pulled back with it, so the second half has no width and
  // is skipped.
  const double aM = std::min(a1, aE);
  const int cS = FindGridInterval(primary, a0);
  const int cM = FindGridInterval(primary, aM);
  const int cE = FindGridInterval(primary, aE);
  const double kL = (b2 - b0) / (aE - a0);

  if (std::fabs(aM - a0) >= kEdgeShift) {
    const double kS = (b1 - b0) / (aM - a0);
    for (int c = std::max(cS, 0); c <= cM && c < primaryCells; ++c) {
      const double sR = (std::min(aM, primary[c + 1]) - a0) * kS + b0;
      const double sL = (std::max(a0, primary[c]) - a0) * kS + b0;
      // The long edge is clipped to its own end, not to the middle point, so in the middle's
      // column it is read across the rest of the column as well.
      const double lR = (std::min(aE, primary[c + 1]) - a0) * kL + b0;
      const double lL = (std::max(a0, primary[c]) - a0) * kL + b0;
      const Span span = SpanOnSide(side, sL, sR, lL, lR);
      mark(c, FindGridInterval(secondary, std::min(span.far, span.near) + kEdgeShift),
           FindGridInterval(secondary, std::max(span.far, span.near) - kEdgeShift));
    }
  }
  if (std::fabs(aM - aE) >= kEdgeShift) {
    // Heights are now measured back from the end point. The middle's column is visited by both
    // halves, which does no harm since marking just sets 1 again.
    const double kS = (b2 - b1) / (aE - aM);
    for (int c = std::max(cM, 0); c <= cE && c < primaryCells; ++c) {
      const double sR = (std::min(aE, primary[c + 1]) - aE) * kS + b2;
      const double sL = (std::max(aM, primary[c]) - aE) * kS + b2;
      const double lR = (std::min(aE, primary[c + 1]) - aE) * kL + b2;
      const double lL = (std::max(a0, primary[c]) - aE) * kL + b2;
      const Span span = SpanOnSide(side, sL, sR, lL, lR);
      // Unlike the first half, the lower bound is looked up as it is.
      mark(c, FindGridInterval(secondary, std::min(span.far, span.near)),
           FindGridInterval(secondary, std::max(span.far, span.near) - kEdgeShift));
    }
  }
}

void RasterisePolygonSet(const CDivideTria& triangles, const std::vector<double>& xLines,
                         const std::vector<double>& yLines, std::vector<int>& mask) {
  const int nx1 = std::max(static_cast<int>(xLines.size()) - 1, 0);
  const int ny1 = std::max(static_cast<int>(yLines.size()) - 1, 0);
  mask.assign(static_cast<std::size_t>(nx1) * static_cast<std::size_t>(ny1), 0);
  if (mask.empty()) return;

  const auto& nodeX = triangles.NodeX();
  const auto& nodeY = triangles.NodeY();
  const auto& t = triangles.Triangles();
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    const double px[3] = {nodeX[t[i]], nodeX[t[i + 1]], nodeX[t[i + 2]]};
    const double py[3] = {nodeY[t[i]], nodeY[t[i + 1]], nodeY[t[i + 2]]};
    // Edge e runs from vertex e to vertex (e + 1) % 3.
    const auto length = [&](int e) { return std::hypot(px[(e + 1) % 3] - px[e], py[(e + 1) % 3] - py[e]); };
    int longest = 2;
    if (length(0) >= length(1) && length(0) >= length(2)) longest = 0;
    else if (length(1) >= length(2)) longest = 1;
    const int q = (longest + 1) % 3;
    const bool primaryIsX = std::fabs(px[q] - px[longest]) >= std::fabs(py[q] - py[longest]);

    const double* pa = primaryIsX ? px : py;
    const double* pb = primaryIsX ? py : px;
    // The edge with the largest extent along the primary axis becomes the long edge, so the third
    // vertex projects between its ends, as the two-part fill needs. Primary coordinates 0, 4, 2
    // give extents 4, 2, 2 and edge 0, with vertex 2 in the middle.
    const double e12 = std::fabs(pa[1] - pa[0]), e23 = std::fabs(pa[2] - pa[1]), e31 = std::fabs(pa[0] - pa[2]);
    int edge = 2;
    if (e12 >= e23 && e31 <= e12) edge = 0;
    else if (e31 <= e23 && e12 <= e23) edge = 1;
    const int first = edge, second = (edge + 1) % 3, third = (edge + 2) % 3;
    const bool followsOrder = pa[first] <= pa[second];
    const int startIndex = followsOrder ? first : second;
    const int endIndex = followsOrder ? second : first;
    // Assumes counter-clockwise triangles: the third vertex then lies left of the edge, towards
    // larger y when the edge runs to larger x. Left of an edge running to larger y is smaller x,
    // hence the sign change below.
    int side = followsOrder ? 1 : -1;
    if (!primaryIsX) side = -side;

    FillTriangleCells(mask, primaryIsX ? xLines : yLines, primaryIsX ? yLines : xLines,
                      {pa[startIndex], pb[startIndex]}, {pa[endIndex], pb[endIndex]}, {pa[third], pb[third]}, side,
                      !primaryIsX);
  }
}

std::vector<CellRect> CoverMaskWithRects(std::vector<int>& mask, int columns, int rows) {
  std::vector<CellRect> rects;
  if (columns <= 0 || rows <= 0 || mask.size() < static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))
    return rects;
  const auto cell = [&](int i, int j) -> int& { return mask[i + static_cast<std::size_t>(j) * columns]; };
  for (int i = 0; i < columns; ++i) {
    for (int j = 0; j < rows;) {
      if (cell(i, j) != 1) {
        ++j;
        continue;
      }
      int j2 = j;
      while (j2 < rows && cell(i, j2) == 1) ++j2;
      // The ends i2 and j2 are exclusive. A column is added when it is marked over the full height
      // j to j2.
      int i2 = i + 1;
      while (i2 < columns) {
        bool full = true;
        for (int r = j; r < j2 && full; ++r) full = cell(i2, r) == 1;
        if (!full) break;
        ++i2;
      }
      rects.push_back({i, j, i2, j2});
      // Clearing the covered cells keeps later rectangles from overlapping this one.
      for (int c = i; c < i2; ++c)
        for (int r = j; r < j2; ++r) cell(c, r) = 0;
      j = j2;
    }
  }
  return rects;
}
