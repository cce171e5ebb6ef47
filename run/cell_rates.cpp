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
std::vector<long long> PixelEdges(const std::vector<double>& lines, int first, int count,
                                  int pixels) {
  std::vector<long long> edges(static_cast<std::size_t>(count) + 1);
  const double start = lines[first], span = lines[first + count] - start;
  for (int k = 0; k <= count; ++k)
    edges[k] = static_cast<long long>(std::trunc((lines[first + k] - start) / span * pixels));
  return edges;
}

}  // namespace

BoardCellRange FindBoardCellRange(const std::vector<double>& meshX,
                                  const std::vector<double>& meshY, double boardDX,
                                  double boardDY) {
  BoardCellRange r;
  if (meshX.empty() || meshY.empty()) return r;
  r.BoardCellI0 = NearestIndex(meshX, 0);
  r.BoardCellJ0 = NearestIndex(meshY, 0);
  r.BoardCellNX = std::max(NearestIndex(meshX, boardDX) - r.BoardCellI0, 0);
  r.BoardCellNY = std::max(NearestIndex(meshY, boardDY) - r.BoardCellJ0, 0);
  return r;
}

std::vector<double> CellCoverage(const CoverageBitmap& bitmap, const BoardCellRange& range,
                                 const std::vector<double>& meshX,
                                 const std::vector<double>& meshY) {
  const int nx = range.BoardCellNX, ny = range.BoardCellNY;
  std::vector<double> rates(range.CellCount(), 0.0);
  if (rates.empty() || !bitmap.Usable()) return rates;
  const std::vector<long long> cols = PixelEdges(meshX, range.BoardCellI0, nx, bitmap.width);
  const std::vector<long long> rows = PixelEdges(meshY, range.BoardCellJ0, ny, bitmap.height);
  const long long w = bitmap.width, h = bitmap.height;
  for (int b = 0; b < ny; ++b) {
    const long long r0 = std::max(rows[b], 0LL);
    const long long r1 = std::min(std::max(rows[b + 1], rows[b] + 1), h);
    for (int a = 0; a < nx; ++a) {
      const long long c0 = std::max(cols[a], 0LL);
      const long long c1 = std::min(std::max(cols[a + 1], cols[a] + 1), w);
      long long sum = 0, count = 0;
      for (long long r = r0; r < r1; ++r) {
        const std::uint8_t* p = bitmap.pixels + (r * w + c0) * 4;
        for (long long c = c0; c < c1; ++c, p += 4) sum += *p;
        count += std::max(c1 - c0, 0LL);
      }
      if (count > 0)
        rates[static_cast<std::size_t>(b) * nx + a] = static_cast<double>(sum) / count / 255.0;
    }
  }
  return rates;
}

double MeanCoverage(const CoverageBitmap& bitmap) {
  if (!bitmap.Usable()) return 0.0;
  const std::size_t count = static_cast<std::size_t>(bitmap.width) * bitmap.height;
  unsigned long long sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += bitmap.pixels[i * 4];
  return static_cast<double>(sum) / static_cast<double>(count) / 255.0;
}

std::vector<double> WiringRatesOf(const ArtworkCoverage& artwork, const BoardCellRange& range,
                                  const std::vector<double>& meshX,
                                  const std::vector<double>& meshY) {
  if (!artwork.hasData) return {};
  if (!artwork.bitmap.Usable()) return std::vector<double>(range.CellCount(), 0.0);
  std::vector<double> rates;
  if (artwork.ConstCAP)
    rates.assign(range.CellCount(), MeanCoverage(artwork.bitmap));
  else
    rates = CellCoverage(artwork.bitmap, range, meshX, meshY);
  if (artwork.IsInverse)
    for (double& v : rates) v = 1 - v;
  return rates;
}

DrillSpan DrillSpanOf(const ArtworkCoverage& drill, int lastLayer) {
  DrillSpan span;
  span.lo = drill.Thu_IVH && drill.HoleF >= 0 ? drill.HoleF : 0;
  span.hi = drill.Thu_IVH && drill.HoleT >= 0 ? drill.HoleT : lastLayer;
  return span;
}

std::vector<std::vector<double>> ViaRatesOf(const std::vector<ArtworkCoverage>& drills,
                                            int layerCount, const BoardCellRange& range,
                                            const std::vector<double>& meshX,
                                            const std::vector<double>& meshY) {
  std::vector<std::vector<double>> rates(static_cast<std::size_t>(std::max(layerCount, 0)));
  const int last = layerCount - 1;
  for (const ArtworkCoverage& drill : drills) {
    if (!drill.hasData) continue;
    const DrillSpan span = DrillSpanOf(drill, last);
    for (int g = std::max(span.lo, 0); g < std::min(span.hi, last); ++g)
      rates[g].assign(range.CellCount(), 0.0);
  }
  for (const ArtworkCoverage& drill : drills) {
    if (!drill.hasData || !drill.bitmap.Usable()) continue;
    const DrillSpan span = DrillSpanOf(drill, last);
    const std::vector<double> coverage = CellCoverage(drill.bitmap, range, meshX, meshY);
    for (int g = std::max(span.lo, 0); g < std::min(span.hi, last); ++g)
      for (std::size_t i = 0; i < coverage.size(); ++i) rates[g][i] += coverage[i];
  }
  return rates;
}
