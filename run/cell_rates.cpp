#include "run/cell_rates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Index of the value nearest `target`; the first of equally near ones.
int NearestIndex(const std::vector<double>& lines, double target) {
  int best = 0;
  for (int i = 1; i < static_cast<int>(lines.size()); ++i)
    if (std::fabs(lines[i] - target) < std::fabs(lines[best] - target)) best = i;
  return best;
}

// The pixels a cell covers along one axis, each with the share of a pixel's width that
// lies inside the cell: cell k of the board's cells spans (lines[first + k] - start) /
// span x pixels up to the next line's place, so that the cells share every pixel out
// whole and the copper of the bitmap reaches the cells undivided and undoubled. A cell
// of no width reads the pixel it lies in.
struct PixelShare {
  long long pixel;
  double share;
};

std::vector<std::vector<PixelShare>> PixelShares(const std::vector<double>& lines, int first, int count, int pixels) {
  std::vector<std::vector<PixelShare>> cells(static_cast<std::size_t>(count));
  const double start = lines[first], span = lines[first + count] - start;
  const auto place = [&](int k) {
    const double at = (lines[first + k] - start) / span * pixels;
    return at > 0 ? std::min(at, static_cast<double>(pixels)) : 0.0;  // NaN of no span: 0
  };
  double from = place(0);
  for (int k = 0; k < count; ++k) {
    const double to = std::max(place(k + 1), from);
    std::vector<PixelShare>& shares = cells[static_cast<std::size_t>(k)];
    if (to <= from) {
      shares.push_back({std::min(static_cast<long long>(from), static_cast<long long>(pixels) - 1), 1.0});
    } else {
      for (auto p = static_cast<long long>(from); p < pixels && static_cast<double>(p) < to; ++p) {
        const double share = std::min(to, static_cast<double>(p + 1)) - std::max(from, static_cast<double>(p));
        if (share > 0) shares.push_back({p, share});
      }
    }
    from = to;
  }
  return cells;
}

// Calls visit(cell index, mean red 0..1) for every board cell: the mean of the pixels
// it overlaps, each weighted by the part of it inside the cell.
template <typename Visit>
void VisitCellCoverage(const CoverageBitmap& bitmap, const BoardCellRange& range, const std::vector<double>& meshX,
                       const std::vector<double>& meshY, Visit visit) {
  const int nx = range.BoardCellNX, ny = range.BoardCellNY;
  if (range.CellCount() == 0 || !bitmap.Usable()) return;
  const auto cols = PixelShares(meshX, range.BoardCellI0, nx, bitmap.width);
  const auto rows = PixelShares(meshY, range.BoardCellJ0, ny, bitmap.height);
  const long long w = bitmap.width;
  // Per column, over the rows of a band of cells: the rows' shares of red summed, and
  // the least and most red met (a weighted mean lies between them, which keeps a cell
  // wholly covered at exactly 1 whatever the rounding of the shares).
  std::vector<double> rowSums;
  std::vector<std::uint8_t> least, most;
  for (int b = 0; b < ny; ++b) {
    double rowWeight = 0;
    for (const PixelShare& r : rows[b]) rowWeight += r.share;
    rowSums.assign(static_cast<std::size_t>(w), 0.0);
    least.assign(static_cast<std::size_t>(w), 255);
    most.assign(static_cast<std::size_t>(w), 0);
    for (const PixelShare& r : rows[b]) {
      const std::uint8_t* p = bitmap.pixels + r.pixel * w * 4;
      for (std::size_t c = 0; c < static_cast<std::size_t>(w); ++c) {
        const std::uint8_t red = p[c * 4];
        rowSums[c] += r.share * red;
        least[c] = std::min(least[c], red);
        most[c] = std::max(most[c], red);
      }
    }
    for (int a = 0; a < nx; ++a) {
      double sum = 0, weight = 0;
      std::uint8_t lo = 255, hi = 0;
      for (const PixelShare& c : cols[a]) {
        const auto at = static_cast<std::size_t>(c.pixel);
        sum += c.share * rowSums[at];
        weight += c.share;
        lo = std::min(lo, least[at]);
        hi = std::max(hi, most[at]);
      }
      const double mean = weight > 0 && rowWeight > 0 ? sum / (weight * rowWeight) : 0.0;
      visit(static_cast<std::size_t>(b) * nx + a,
            lo <= hi ? std::clamp(mean, static_cast<double>(lo), static_cast<double>(hi)) / 255.0 : 0.0);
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
