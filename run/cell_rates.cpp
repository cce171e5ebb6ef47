#include "run/cell_rates.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Index of the value nearest `target`; the first of equally near ones.
int NearestIndex(const std::vector<double>& lines, double target) {
  int best = 0;
  for (int i = 1; i < static_cast<int>(lines.size()); ++i)
    if (std::fabs(lines[i] - target) < std::fabs(lines[best] - target)) best = i;
  return best;
}

// Pixel edges of the cell borders along one axis: edge k of the board's cells maps to
// trunc(fraction x pixels).
std::vector<long long> PixelEdges(const std::vector<double>& lines, int first, int count, int pixels) {
  std::vector<long long> edges(static_cast<std::size_t>(count) + 1);
  const double start = lines[first], span = lines[first + count] - start;
  for (int k = 0; k <= count; ++k)
    edges[k] = static_cast<long long>(std::trunc((lines[first + k] - start) / span * pixels));
  return edges;
}

// Calls visit(cell index, mean red 0..1) for every board cell with counted pixels.
template <typename Visit>
void VisitCellCoverage(const CoverageBitmap& bitmap, const BoardCellRange& range, const std::vector<double>& meshX,
                       const std::vector<double>& meshY, Visit visit) {
  const int nx = range.BoardCellNX, ny = range.BoardCellNY;
  if (range.CellCount() == 0 || !bitmap.Usable()) return;
  const std::vector<long long> cols = PixelEdges(meshX, range.BoardCellI0, nx, bitmap.width);
  const std::vector<long long> rows = PixelEdges(meshY, range.BoardCellJ0, ny, bitmap.height);
  const long long w = bitmap.width, h = bitmap.height;
  for (int b = 0; b < ny; ++b) {
    const long long r0 = std::max(rows[b], 0LL);
    const long long r1 = std::min(std::max(rows[b + 1], rows[b] + 1), h);
    for (int a = 0; a < nx; ++a) {
      const long long c0 = std::max(cols[a], 0LL);
      const long long c1 = std::min(std::max(cols[a + 1], cols[a] + 1), w);
      if (r0 >= r1 || c0 >= c1) continue;
      long long sum = 0;
      for (long long r = r0; r < r1; ++r) {
        const std::uint8_t* p = bitmap.pixels + (r * w + c0) * 4;
        for (long long c = c0; c < c1; ++c, p += 4) sum += *p;
      }
      const double count = static_cast<double>((r1 - r0) * (c1 - c0));
      visit(static_cast<std::size_t>(b) * nx + a, static_cast<double>(sum) / count / 255.0);
    }
  }
}

}  // namespace

BoardCellRange FindBoardCellRange(const std::vector<double>& meshX, const std::vector<double>& meshY, double boardDX,
                                  double boardDY) {
  BoardCellRange r;
  if (meshX.empty() || meshY.empty()) return r;
  r.BoardCellI0 = NearestIndex(meshX, 0);
  r.BoardCellJ0 = NearestIndex(meshY, 0);
  r.BoardCellNX = std::max(NearestIndex(meshX, boardDX) - r.BoardCellI0, 0);
  r.BoardCellNY = std::max(NearestIndex(meshY, boardDY) - r.BoardCellJ0, 0);
  return r;
}

void CellCoverage(const CoverageBitmap& bitmap, const BoardCellRange& range, const std::vector<double>& meshX,
                  const std::vector<double>& meshY, std::vector<double>& coverage) {
  coverage.assign(range.CellCount(), 0.0);
  VisitCellCoverage(bitmap, range, meshX, meshY, [&](std::size_t cell, double value) { coverage[cell] = value; });
}

double MeanCoverage(const CoverageBitmap& bitmap) {
  if (!bitmap.Usable()) return 0.0;
  const std::size_t count = static_cast<std::size_t>(bitmap.width) * bitmap.height;
  unsigned long long sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += bitmap.pixels[i * 4];
  return static_cast<double>(sum) / static_cast<double>(count) / 255.0;
}

void WiringRatesOf(const ArtworkCoverage& artwork, const BoardCellRange& range, const std::vector<double>& meshX,
                   const std::vector<double>& meshY, std::vector<double>& rates) {
  if (!artwork.hasData) {
    rates.clear();
    return;
  }
  // Artwork without a usable bitmap gives no copper, whichever way it is read.
  if (!artwork.bitmap.Usable()) {
    rates.assign(range.CellCount(), 0.0);
    return;
  }
  if (artwork.ConstCAP) rates.assign(range.CellCount(), MeanCoverage(artwork.bitmap));
  else CellCoverage(artwork.bitmap, range, meshX, meshY, rates);
  if (artwork.IsInverse)
    for (double& v : rates) v = 1 - v;
}

DrillSpan DrillSpanOf(const ArtworkCoverage& drill, int lastLayer) {
  DrillSpan span;
  span.lo = drill.Thu_IVH && drill.HoleF >= 0 ? drill.HoleF : 0;
  span.hi = drill.Thu_IVH && drill.HoleT >= 0 ? drill.HoleT : lastLayer;
  return span;
}

void ViaRatesOf(const std::vector<ArtworkCoverage>& drills, const BoardCellRange& range,
                const std::vector<double>& meshX, const std::vector<double>& meshY,
                std::vector<std::vector<double>>& rates) {
  const int layerCount = static_cast<int>(rates.size());
  const int last = layerCount - 1;
  std::vector<bool> crossed(rates.size(), false);
  for (const ArtworkCoverage& drill : drills) {
    if (!drill.hasData) continue;
    const DrillSpan span = DrillSpanOf(drill, last);
    for (int g = std::max(span.lo, 0); g < std::min(span.hi, last); ++g) crossed[g] = true;
  }
  for (int g = 0; g < layerCount; ++g) {
    if (crossed[g]) rates[g].assign(range.CellCount(), 0.0);
    else rates[g].clear();
  }
  for (const ArtworkCoverage& drill : drills) {
    if (!drill.hasData) continue;
    const DrillSpan span = DrillSpanOf(drill, last);
    const int lo = std::max(span.lo, 0), hi = std::min(span.hi, last);
    VisitCellCoverage(drill.bitmap, range, meshX, meshY, [&](std::size_t cell, double value) {
      for (int g = lo; g < hi; ++g) rates[g][cell] += value;
    });
  }
}
